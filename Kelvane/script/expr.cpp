// Expressions: operands are literals, bare words, "$" variables, "@" system values and groups;
// every operator has the same precedence and is applied as soon as its right operand is closed.
#include "script/expr.h"

#include "script/system_values.h"

namespace {

enum RefKind { REF_NONE, REF_VAR, REF_SYSTEM };

// The text is read with every "%%" standing for one "%".
struct ExprReader {
  const WCHAR* p;
  const WCHAR* end;
};

// The current character (or -1 at the end) and how many code units it takes.
int Peek(const ExprReader* r, int* width) {
  if (r->p >= r->end) {
    *width = 0;
    return -1;
  }
  *width = (r->p[0] == TEXT('%') && r->p + 1 < r->end && r->p[1] == TEXT('%')) ? 2 : 1;
  return r->p[0];
}
int PeekNext(const ExprReader* r, int width) {
  ExprReader next = {r->p + width, r->end};
  int w;
  return Peek(&next, &w);
}

bool IsBlank(int c) { return c == 9 || c == 10 || c == 13 || c == 32; }

// Operator codes: the character, or one of these for the two-character forms.
const int OP_NONE = 0;
const int OP_NE = 0x10000;
const int OP_LE = 0x10001;
const int OP_GE = 0x10002;

bool TextEquals(const ScriptValue* a, const ScriptValue* b) {
  if (a->len != b->len) return false;
  for (int i = 0; i < a->len; ++i)
    if (a->text[i] != b->text[i]) return false;
  return true;
}

// left := left op right. An absent operand has been made the empty text by the caller.
void Apply(int op, ScriptValue* left, const ScriptValue* right) {
  if (op == TEXT('.')) {
    AppendValueText(left, right->text, right->len);
    return;
  }
  if (op == TEXT('=') || op == OP_NE) {
    bool same = TextEquals(left, right);
    SetValueInt(left, (op == TEXT('=')) == same ? 1 : 0);
    return;
  }
  if (op == TEXT('&') || op == TEXT('|') || op == TEXT('^')) {
    bool a = IsTrue(left->text, left->len), b = IsTrue(right->text, right->len);
    bool r = op == TEXT('&') ? (a && b) : op == TEXT('|') ? (a || b) : (a != b);
    SetValueInt(left, r ? 1 : 0);
    return;
  }
  int a = StrToInt(left->text, left->len), b = StrToInt(right->text, right->len);
  DWORD ua = static_cast<DWORD>(a), ub = static_cast<DWORD>(b);
  int r = 0;
  switch (op) {
    case TEXT('+'): r = static_cast<int>(ua + ub); break;
    case TEXT('-'): r = static_cast<int>(ua - ub); break;
    case TEXT('*'): r = static_cast<int>(ua * ub); break;
    // The one quotient that does not fit wraps, as the handset's division does.
    case TEXT('/'): r = b == 0 ? 0 : b == -1 ? static_cast<int>(0u - ua) : a / b; break;
    case TEXT('%'): r = (b == 0 || b == -1) ? 0 : a % b; break;
    case TEXT('<'): r = a < b; break;
    case TEXT('>'): r = a > b; break;
    case OP_LE: r = a <= b; break;
    case OP_GE: r = a >= b; break;
  }
  SetValueInt(left, r);
}

struct Level {
  ScriptValue* left;
  bool leftPresent;
  int op;
  bool operandPresent;
  RefKind ref;
  bool negate;
};

// Turns the collected operand into its value and folds it into the left value.
void CloseOperand(PluginPage* page, Level* lv, int nextOp) {
  ScriptValue* operand = &page->exprOperand;
  if (lv->operandPresent && lv->ref == REF_VAR) {
    ScriptValue* name = &page->exprName;
    SetValueText(name, TEXT("$"), 1);
    AppendValueText(name, operand->text, operand->len);
    int n = 0;
    const WCHAR* value = GetVar(&page->vars, name->text, name->len, &n);
    SetValueText(operand, value ? value : TEXT(""), n);
  } else if (lv->operandPresent && lv->ref == REF_SYSTEM) {
    page->workMicros += SCRIPT_SYSTEM_VALUE_COST_US;
    GetSystemValue(page, operand->text, operand->len, operand);
  }
  if (lv->operandPresent) {
    if (operand->len == 4 && wcsncmp(operand->text, TEXT("true"), 4) == 0) SetValueText(operand, TEXT("1"), 1);
    else if (operand->len == 5 && wcsncmp(operand->text, TEXT("false"), 5) == 0) SetValueText(operand, TEXT("0"), 1);
  }
  if (lv->negate) {
    bool t = lv->operandPresent && IsTrue(operand->text, operand->len);
    SetValueText(operand, t ? TEXT("0") : TEXT("1"), 1);
    lv->operandPresent = true;
  }
  if (!lv->operandPresent) operand->len = 0, operand->text[0] = 0;
  if (lv->op != OP_NONE) {
    if (!lv->leftPresent) lv->left->len = 0, lv->left->text[0] = 0;
    Apply(lv->op, lv->left, operand);
    lv->leftPresent = true;
  } else {
    SetValueText(lv->left, operand->text, operand->len);
    lv->leftPresent = lv->operandPresent;
  }
  lv->op = nextOp;
  lv->operandPresent = false;
  lv->ref = REF_NONE;
  lv->negate = false;
  operand->len = 0;
  operand->text[0] = 0;
}

// Reads a string literal after its opening quote into the operand.
void ReadLiteral(ExprReader* r, ScriptValue* operand) {
  operand->len = 0;
  operand->text[0] = 0;
  int width;
  for (int c = Peek(r, &width); c >= 0; c = Peek(r, &width)) {
    if (c == TEXT('\\') && PeekNext(r, width) == TEXT('"')) {
      r->p += width;
      Peek(r, &width);
      WCHAR q = TEXT('"');
      AppendValueText(operand, &q, 1);
      r->p += width;
      continue;
    }
    r->p += width;
    if (c == TEXT('"')) return;
    WCHAR ch = static_cast<WCHAR>(c);
    AppendValueText(operand, &ch, 1);
  }
}

// Passes over a group nested too deeply, up to its matching ")".
void SkipGroup(ExprReader* r) {
  int depth = 1;
  bool inString = false;
  int width;
  for (int c = Peek(r, &width); c >= 0; c = Peek(r, &width)) {
    r->p += width;
    if (inString) {
      if (c == TEXT('\\') && PeekNext(r, 0) == TEXT('"')) Peek(r, &width), r->p += width;
      else if (c == TEXT('"')) inString = false;
    } else if (c == TEXT('"')) {
      inString = true;
    } else if (c == TEXT('(')) {
      ++depth;
    } else if (c == TEXT(')') && --depth == 0) {
      return;
    }
  }
}

// Evaluates up to a ")" (consumed) or the end into left.
void EvalLevel(PluginPage* page, ExprReader* r, ScriptValue* left, int depth) {
  Level lv = {left, false, OP_NONE, false, REF_NONE, false};
  ScriptValue* operand = &page->exprOperand;
  operand->len = 0;
  operand->text[0] = 0;
  int width;
  for (;;) {
    int c = Peek(r, &width);
    if (c < 0) break;
    if (IsBlank(c)) {
      r->p += width;
      continue;
    }
    if (c == TEXT('"')) {
      r->p += width;
      ReadLiteral(r, operand);
      lv.operandPresent = true;
      continue;
    }
    if (c == TEXT('$') || c == TEXT('@')) {
      r->p += width;
      operand->len = 0;
      operand->text[0] = 0;
      lv.operandPresent = false;
      lv.ref = c == TEXT('$') ? REF_VAR : REF_SYSTEM;
      continue;
    }
    if (c == TEXT('(')) {
      r->p += width;
      if (depth >= EXPR_MAX_DEPTH) {
        SkipGroup(r);
        operand->len = 0;
        operand->text[0] = 0;
      } else {
        ScriptValue* inner = &page->exprLeft[depth + 1];
        EvalLevel(page, r, inner, depth + 1);
        SetValueText(operand, inner->text, inner->len);
      }
      lv.operandPresent = true;
      continue;
    }
    if (c == TEXT(')')) {
      r->p += width;
      break;
    }
    int next = PeekNext(r, width);
    if (c == TEXT('!') && next != TEXT('=')) {
      r->p += width;
      operand->len = 0;
      operand->text[0] = 0;
      lv.operandPresent = false;
      lv.negate = true;
      continue;
    }
    int op = OP_NONE;
    int take = width;
    int nextWidth = 0;
    if (next >= 0) {
      ExprReader after = {r->p + width, r->end};
      Peek(&after, &nextWidth);
    }
    switch (c) {
      case TEXT('+'): case TEXT('-'): case TEXT('*'): case TEXT('/'): case TEXT('%'): case TEXT('.'): case TEXT('^'):
        op = c;
        break;
      case TEXT('='):
        op = TEXT('=');
        if (next == TEXT('=')) take += nextWidth;
        break;
      case TEXT('!'):  // "!=" (a lone "!" was handled above)
        op = OP_NE;
        take += nextWidth;
        break;
      case TEXT('<'):
      case TEXT('>'):
        op = next == TEXT('=') ? (c == TEXT('<') ? OP_LE : OP_GE) : c;
        if (next == TEXT('=')) take += nextWidth;
        break;
      case TEXT('&'):
      case TEXT('|'):
        op = c;
        if (next == c) take += nextWidth;
        break;
    }
    if (op != OP_NONE) {
      r->p += take;
      CloseOperand(page, &lv, op);
      continue;
    }
    r->p += width;
    WCHAR ch = static_cast<WCHAR>(c);
    AppendValueText(operand, &ch, 1);
    lv.operandPresent = true;
  }
  CloseOperand(page, &lv, OP_NONE);
  if (!lv.leftPresent) left->len = 0, left->text[0] = 0;
}

}  // namespace

void EvalExpr(PluginPage* page, const WCHAR* text, int len, ScriptValue* out) {
  ExprReader r = {text, text + (len > 0 ? len : 0)};
  ScriptValue* top = &page->exprLeft[0];
  EvalLevel(page, &r, top, 0);
  if (out != top) SetValueText(out, top->text, top->len);
}

void EvalTagArg(PluginPage* page, const ScriptTag* tag, int k, ScriptValue* out) {
  EvalExpr(page, page->script + tag->argStart[k], tag->argEnd[k] - tag->argStart[k], out);
}

const WCHAR* RawTagArg(const PluginPage* page, const ScriptTag* tag, int k, int* len) {
  *len = tag->argEnd[k] - tag->argStart[k];
  return page->script + tag->argStart[k];
}

// Expressions: operands are literals, bare words, "$" variables, "@" system values and groups;
// every operator has the same precedence and is applied as soon as its right operand is closed.
#include "script/expr.h"

#include "script/system_values.h"

namespace {

// Evaluates one script expression against a page's variables and system values. EvalExpr starts
// EvalLevel, which gathers one operand at a time in page->exprOperand; at an operator or the end
// of the level, CloseOperand looks up the operand's value and lets Apply fold it into the level's
// left value. A group calls EvalLevel again with its own slot of page->exprLeft. exprOperand and
// exprName are shared by all levels, so a result must be copied out before the next operand
// starts, and a page can evaluate one expression at a time.
enum RefKind { REF_NONE, REF_VAR, REF_SYSTEM };

// The text is read with every "%%" standing for one "%". An evaluation that cannot go on (a
// value too long, parentheses too deep) sets the page's error and stops.
struct ExprReader {
  const WCHAR* p;
  const WCHAR* end;
  PluginPage* page;
  bool failed;
};

// The first error of a page is the one it reports.
void Fail(ExprReader* r, BYTE code) {
  if (!r->failed && !r->page->errorCode) r->page->errorCode = code;
  r->failed = true;
}
// A value that could not take its text stops the evaluation.
void Check(ExprReader* r, BOOL ok) {
  if (!ok) Fail(r, SCRIPT_ERR_VALUE_TOO_LONG);
}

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
  ExprReader next = {r->p + width, r->end, r->page, false};
  int w;
  return Peek(&next, &w);
}

bool IsBlank(int c) { return c == 9 || c == 10 || c == 13 || c == 32; }

// Operator codes: the character, or one of these for the two-character forms.
const int OP_NONE = 0;
// These values lie above 0xFFFF, so they cannot equal a UTF-16 code unit serving as its own
// operator code.
const int OP_NE = 0x10000;
const int OP_LE = 0x10001;
const int OP_GE = 0x10002;

// Equality compares text, not numbers: 1 = 01 gives 0.
bool TextEquals(const ScriptValue* a, const ScriptValue* b) {
  if (a->len != b->len) return false;
  for (int i = 0; i < a->len; ++i)
    if (a->text[i] != b->text[i]) return false;
  return true;
}

// left := left op right. An absent operand has been made the empty text by the caller.
BOOL Apply(int op, ScriptValue* left, const ScriptValue* right) {
  if (op == TEXT('.')) return AppendValueText(left, right->text, right->len);
  if (op == TEXT('=') || op == OP_NE) {
    bool same = TextEquals(left, right);
    return SetValueInt(left, (op == TEXT('=')) == same ? 1 : 0);
  }
  if (op == TEXT('&') || op == TEXT('|') || op == TEXT('^')) {
    bool a = IsTrue(left->text, left->len), b = IsTrue(right->text, right->len);
    bool r = op == TEXT('&') ? (a && b) : op == TEXT('|') ? (a || b) : (a != b);
    return SetValueInt(left, r ? 1 : 0);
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
  return SetValueInt(left, r);
}

struct Level {
  ScriptValue* left;
  bool leftPresent;
  int op;
  // Keeps an absent operand apart from a present but empty one, such as the literal "".
  bool operandPresent;
  RefKind ref;
  bool negate;
};

// Turns the collected operand into its value and folds it into the left value.
void CloseOperand(ExprReader* r, Level* lv, int nextOp) {
  PluginPage* page = r->page;
  ScriptValue* operand = &page->exprOperand;
  if (lv->operandPresent && lv->ref == REF_VAR) {
    ScriptValue* name = &page->exprName;
    Check(r, SetValueText(name, TEXT("$"), 1) && AppendValueText(name, operand->text, operand->len));
    int n = 0;
    const WCHAR* value = r->failed ? nullptr : GetVar(&page->vars, name->text, name->len, &n);
    Check(r, SetValueText(operand, value ? value : TEXT(""), n));
  } else if (lv->operandPresent && lv->ref == REF_SYSTEM) {
    page->workMicros += SCRIPT_SYSTEM_VALUE_COST_US;
    Check(r, GetSystemValue(page, operand->text, operand->len, operand));
  }
  if (r->failed) return;
  if (lv->operandPresent) {
    // The buffer holds these names already: the digit takes no more room.
    if (operand->len == 4 && wcsncmp(operand->text, TEXT("true"), 4) == 0) SetValueText(operand, TEXT("1"), 1);
    else if (operand->len == 5 && wcsncmp(operand->text, TEXT("false"), 5) == 0) SetValueText(operand, TEXT("0"), 1);
  }
  if (lv->negate) {
    bool t = lv->operandPresent && IsTrue(operand->text, operand->len);
    Check(r, SetValueText(operand, t ? TEXT("0") : TEXT("1"), 1));
    lv->operandPresent = true;
  }
  if (!lv->operandPresent) ClearValue(operand);
  if (lv->op != OP_NONE) {
    if (!lv->leftPresent) ClearValue(lv->left);
    Check(r, Apply(lv->op, lv->left, operand));
    lv->leftPresent = true;
  } else {
    Check(r, SetValueText(lv->left, operand->text, operand->len));
    lv->leftPresent = lv->operandPresent;
  }
  lv->op = nextOp;
  lv->operandPresent = false;
  lv->ref = REF_NONE;
  lv->negate = false;
  ClearValue(operand);
}

// Reads a string literal after its opening quote into the operand.
void ReadLiteral(ExprReader* r, ScriptValue* operand) {
  ClearValue(operand);
  int width;
  for (int c = Peek(r, &width); c >= 0 && !r->failed; c = Peek(r, &width)) {
    if (c == TEXT('\\') && PeekNext(r, width) == TEXT('"')) {
      r->p += width;
      Peek(r, &width);
      WCHAR q = TEXT('"');
      Check(r, AppendValueText(operand, &q, 1));
      r->p += width;
      continue;
    }
    r->p += width;
    if (c == TEXT('"')) return;
    WCHAR ch = static_cast<WCHAR>(c);
    Check(r, AppendValueText(operand, &ch, 1));
  }
}

// Evaluates up to a ")" (consumed) or the end into left.
void EvalLevel(ExprReader* r, ScriptValue* left, int depth) {
  PluginPage* page = r->page;
  Level lv = {left, false, OP_NONE, false, REF_NONE, false};
  ScriptValue* operand = &page->exprOperand;
  ClearValue(operand);
  int width;
  for (;;) {
    if (r->failed) return;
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
      ClearValue(operand);
      lv.operandPresent = false;
      lv.ref = c == TEXT('$') ? REF_VAR : REF_SYSTEM;
      continue;
    }
    if (c == TEXT('(')) {
      r->p += width;
      if (depth >= EXPR_MAX_DEPTH) return Fail(r, SCRIPT_ERR_TOO_DEEP);
      ScriptValue* inner = &page->exprLeft[depth + 1];
      EvalLevel(r, inner, depth + 1);
      if (r->failed) return;
      Check(r, SetValueText(operand, inner->text, inner->len));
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
      ClearValue(operand);
      lv.operandPresent = false;
      lv.negate = true;
      continue;
    }
    int op = OP_NONE;
    int take = width;
    int nextWidth = 0;
    if (next >= 0) {
      ExprReader after = {r->p + width, r->end, page, false};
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
      CloseOperand(r, &lv, op);
      continue;
    }
    r->p += width;
    WCHAR ch = static_cast<WCHAR>(c);
    Check(r, AppendValueText(operand, &ch, 1));
    lv.operandPresent = true;
  }
  CloseOperand(r, &lv, OP_NONE);
  if (!lv.leftPresent) ClearValue(left);
}

}  // namespace

BOOL EvalExpr(PluginPage* page, const WCHAR* text, int len, ScriptValue* out) {
  ExprReader r = {text, text + (len > 0 ? len : 0), page, false};
  ScriptValue* top = &page->exprLeft[0];
  EvalLevel(&r, top, 0);
  if (!r.failed && out != top) Check(&r, SetValueText(out, top->text, top->len));
  // A value that was not computed reads as empty, never as a part of itself.
  if (r.failed) ClearValue(out);
  return !r.failed;
}

BOOL EvalTagArg(PluginPage* page, const ScriptTag* tag, int k, ScriptValue* out) {
  return EvalExpr(page, page->script + tag->argStart[k], tag->argEnd[k] - tag->argStart[k], out);
}

const WCHAR* RawTagArg(const PluginPage* page, const ScriptTag* tag, int k, int* len) {
  *len = tag->argEnd[k] - tag->argStart[k];
  return page->script + tag->argStart[k];
}

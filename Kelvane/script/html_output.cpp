// The pieces of HTML that a page is made of, sent to the HTML control one message each.
#include "script/html_output.h"

#include <htmlctrl.h>
#include <strsafe.h>

#include "appearance/drawing.h"
#include "appearance/skin.h"
#include "core/app_state.h"
#include "core/paths.h"
#include "script/expr.h"
#include "script/script_tags.h"

// Turns the output tags of a plugin page into HTML for the control. BeginPage sends the style
// sheets and leaves a div with a span open, EmitTag adds the pieces of one tag, and EndPage closes
// that div and span. The running style is kept in textColor, bgColor and fontSize of the page, and
// RestartSpan writes it into a new span when it changes or when a block had to close the old one.
// Tags evaluate arguments into the shared slots page->args, so a value lasts only until its slot
// is used again.
static const COLORREF kWhite = 0xFFFFFF;
static const COLORREF kBlack = 0x000000;

LRESULT SendToHtmlControl(PluginPage* page, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (page->sink) return page->sink(page->sinkContext, msg, wParam, lParam);
  return SendMessageW(page->htmlWnd, msg, wParam, lParam);
}

// Multiplies before dividing, so the fraction is cut only once: size 11 with 24-pixel small icons
// gives 264 / 16 = 16.
int FontPixels(int n) { return n * GetSystemMetrics(SM_CYSMICON) / 16; }

void ColorText(COLORREF color, WCHAR (&text)[8]) {
  // COLORREF keeps red in the low byte, so the bytes are taken from the bottom up: 0x000080FF
  // becomes #FF8000. The text fills all 8 characters, counting the final zero.
  StringCchPrintfW(text, ARRAYSIZE(text), TEXT("#%02X%02X%02X"), color & 255, (color >> 8) & 255, (color >> 16) & 255);
}

void AddHtml(PluginPage* page, const WCHAR* text, BOOL plain) {
  SendToHtmlControl(page, DTM_ADDTEXTW, plain ? 1 : 0, reinterpret_cast<LPARAM>(text));
}

static void AddStyle(PluginPage* page, const WCHAR* style) {
  SendToHtmlControl(page, DTM_ADDSTYLE, 0, reinterpret_cast<LPARAM>(style));
}

void BeginPage(PluginPage* page) {
  SendToHtmlControl(page, DTM_ENABLESCRIPTING, 0, 0);
  SendToHtmlControl(page, DTM_ENABLECLEARTYPE, 0, 1);
  SendToHtmlControl(page, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(TEXT("")));
  // These values are only stored here: the first span below has no style of its own, so they reach
  // the page with the first RestartSpan.
  StringCchCopyW(page->textColor, ARRAYSIZE(page->textColor), TEXT("#000000"));
  StringCchCopyW(page->bgColor, ARRAYSIZE(page->bgColor), TEXT("#ffffff"));
  page->fontSize = 11;
  page->linkOpen = FALSE;

  WCHAR c1[8], c2[8], style[400];
  StringCchPrintfW(style, ARRAYSIZE(style), TEXT("body{font-size:%ipx}"), FontPixels(10));
  AddStyle(page, style);
  StringCchPrintfW(style, ARRAYSIZE(style), TEXT("input{font-weight:bold;font-size:%ipx}"), FontPixels(10));
  AddStyle(page, style);
  StringCchPrintfW(style, ARRAYSIZE(style), TEXT("body{font-size:%ipx}"), FontPixels(12));
  AddStyle(page, style);
  AddStyle(page, TEXT(".vbar{border:1px solid #000000;width:100%;overflow:hidden;background:#EEE}")
                 TEXT(".vbari{overflow:hidden;margin:1px}"));
  AddStyle(page, TEXT("a,a:visited{text-decoration:none;}"));
  ColorText(BlendColor(GetSkinColor(SKIN_HIGHLIGHT), kBlack, 70), c1);
  StringCchPrintfW(style, ARRAYSIZE(style), TEXT("a:focus{color:%s}"), c1);
  AddStyle(page, style);
  ColorText(GetSkinColor(SKIN_HIGHLIGHT_TEXT), c1);
  ColorText(GetSkinColor(SKIN_HIGHLIGHT), c2);
  StringCchPrintfW(style, ARRAYSIZE(style), TEXT("a:focus input {color:%s;background:%s}"), c1, c2);
  AddStyle(page, style);
  AddStyle(page, TEXT(".list,.list:visited{display:block;clear:both;padding:2px;border-bottom:1px solid #eeeeee;}"));
  // c1 and c2 still hold the highlight text and highlight colours from the rule above, so this
  // must stay ahead of the next ColorText calls.
  StringCchPrintfW(style, ARRAYSIZE(style), TEXT(".list:focus{color:%s;background:%s;}"), c1, c2);
  AddStyle(page, style);
  ColorText(BlendColor(GetSkinColor(SKIN_BASE), kBlack, 100), c1);
  ColorText(GetSkinColor(SKIN_BOX_TEXT), c2);
  StringCchPrintfW(style, ARRAYSIZE(style),
                   TEXT(".title,.title:visited{display:block;clear:both;padding:2px;border-bottom:1px solid #888888;")
                       TEXT("border-top:1px solid #dddddd;background:%s;color:%s}"),
                   c1, c2);
  AddStyle(page, style);
  ColorText(GetSkinColor(SKIN_BOX_TEXT), c1);
  ColorText(GetSkinColor(SKIN_BASE), c2);
  StringCchPrintfW(style, ARRAYSIZE(style), TEXT(".title:focus{color:%s;background:%s}"), c1, c2);
  AddStyle(page, style);
  AddStyle(page, TEXT(".sections,.sections:visited{display:block;clear:both;padding:2px;border-left:5px solid #bbbbbb;")
                 TEXT("background:#eeeeee;color:#000000;border-bottom:1px solid #ffffff;}"));
  AddStyle(page, TEXT(".sections:focus{color:#000000;background:#cccccc;}"));
  // The div and the unstyled span stay open for the tags. Whatever replaces the span closes it
  // first, and EndPage closes the div and span that are open by then.
  AddHtml(page, TEXT("<html><head></head><body><div><span>"));
}

void RestartSpan(PluginPage* page, BOOL closeFirst) {
  // Callers that have already closed the span with a block pass FALSE, since a second end tag
  // would have no span to match.
  if (closeFirst) AddHtml(page, TEXT("</span>"));
  AddHtml(page, TEXT("<span style=\"background:"));
  AddHtml(page, page->bgColor, TRUE);
  AddHtml(page, TEXT(";color:"));
  AddHtml(page, page->textColor, TRUE);
  WCHAR size[40];
  StringCchPrintfW(size, ARRAYSIZE(size), TEXT(";font-size:%ipx\">"), FontPixels(page->fontSize));
  AddHtml(page, size);
}

void EndPage(PluginPage* page) {
  // Matches the markup BeginPage opened, and also the error page, which opens a div and a span of
  // its own for this.
  AddHtml(page, TEXT("</span></div></body></html>"));
  SendToHtmlControl(page, DTM_ENDOFSOURCE, 0, 0);
}

// --- output tags ----------------------------------------------------------------------------

// The first error stops the build: a later one does not replace it.
static void SetError(PluginPage* page, BYTE code) {
  if (!page->errorCode) page->errorCode = code;
}

// "<b>" or `<b class="...">`, and the same for em and u.
static void OpenStyled(PluginPage* page, const ScriptTag* tag, const WCHAR* element) {
  WCHAR open[16];
  if (tag->argCount == 0) {
    StringCchPrintfW(open, ARRAYSIZE(open), TEXT("<%s>"), element);
    AddHtml(page, open);
    return;
  }
  ScriptValue* cls = &page->args[0];
  EvalTagArg(page, tag, 0, cls);
  StringCchPrintfW(open, ARRAYSIZE(open), TEXT("<%s class=\""), element);
  AddHtml(page, open);
  AddHtml(page, cls->text, TRUE);
  AddHtml(page, TEXT("\">"));
}

// Always evaluates into args[0], so a caller must be finished with whatever it kept there. A
// failed evaluation leaves its error in the page, and the build stops after the tag.
static int ArgInt(PluginPage* page, const ScriptTag* tag, int k) {
  ScriptValue* v = &page->args[0];
  EvalTagArg(page, tag, k, v);
  return StrToInt(v->text, v->len);
}

static void ValueBar(PluginPage* page, const ScriptTag* tag) {
  // Two arguments give the value, three add the maximum and six add red, green and blue; argument
  // 0 is the kind that EmitTag has matched.
  if (tag->argCount != 2 && tag->argCount != 3 && tag->argCount != 6) return SetError(page, SCRIPT_ERR_ARG_COUNT);
  int value = ArgInt(page, tag, 1);
  int maximum = 100;
  if (tag->argCount >= 3) {
    maximum = ArgInt(page, tag, 2);
    // The maximum is a divisor below, so 0 is replaced by the default of 100.
    if (maximum == 0) maximum = 100;
  }
  COLORREF color = GetSkinColor(SKIN_BASE);
  if (tag->argCount == 6)
    color = RGB(ArgInt(page, tag, 3) & 255, ArgInt(page, tag, 4) & 255, ArgInt(page, tag, 5) & 255);
  // The upper limit goes first, so a negative maximum ends as value 0: value 5 with maximum -10
  // becomes -10, then 0.
  if (value > maximum) value = maximum;
  if (value < 0) value = 0;
  // Adding 0 turns the -0 of a negative maximum into 0.
  float percent = (100.0f / static_cast<float>(maximum)) * static_cast<float>(value) + 0.0f;
  WCHAR piece[80];
  AddHtml(page, TEXT("</span><div class=\"vbar\"><div class=\"vbari\" style=\"width:"));
  // Rounded to a whole percentage: value 1 of maximum 3 gives 33.33 and is written as 33.
  StringCchPrintfW(piece, ARRAYSIZE(piece), TEXT("%01.0f"), percent);
  AddHtml(page, piece);
  AddHtml(page, TEXT("%\">"));
  int b = GetAppState()->rowH;
  int n = b / 2, step = 150 / (n + 1), t = b / 7;
  for (int k = 0; k < n; ++k) {
    int a = k * step;
    COLORREF line = k <= t ? BlendColor(kWhite, color, a + 80) : BlendColor(color, kWhite, a);
    WCHAR hex[8];
    ColorText(line, hex);
    StringCchPrintfW(piece, ARRAYSIZE(piece), TEXT("<div style=\"border-top:1px solid %s\"></div>"), hex);
    AddHtml(page, piece);
  }
  AddHtml(page, TEXT("</div></div>"));
  RestartSpan(page, FALSE);
}

static void Image(PluginPage* page, const ScriptTag* tag) {
  if (tag->argCount != 3 && tag->argCount != 4) return SetError(page, SCRIPT_ERR_ARG_COUNT);
  int width = ArgInt(page, tag, 1);
  int height = ArgInt(page, tag, 2);
  const WCHAR* align = TEXT("");
  if (tag->argCount == 4) {
    ScriptValue* v = &page->args[0];
    EvalTagArg(page, tag, 3, v);
    if (wcscmp(v->text, TEXT("left")) == 0) align = TEXT(" align=\"left\" ");
    else if (wcscmp(v->text, TEXT("right")) == 0) align = TEXT(" align=\"right\" ");
  }
  ScriptValue* file = &page->args[1];
  EvalTagArg(page, tag, 0, file);
  WCHAR folder[MAX_PATH];
  FolderOfPath(page->path, folder, MAX_PATH);
  ScriptValue* src = &page->args[2];
  if (!SetValueText(src, TEXT("file://"), 7) || !AppendValueText(src, folder, lstrlenW(folder)) ||
      !AppendValueText(src, TEXT("/"), 1) || !AppendValueText(src, file->text, file->len))
    return SetError(page, SCRIPT_ERR_VALUE_TOO_LONG);
  AddHtml(page, TEXT("<img src=\""));
  AddHtml(page, src->text, TRUE);
  AddHtml(page, TEXT("\" alt=\"\" "));
  AddHtml(page, align);
  WCHAR size[60];
  StringCchPrintfW(size, ARRAYSIZE(size), TEXT(" width=\"%i\" height=\"%i\" />"), width, height);
  AddHtml(page, size);
}

static void Align(PluginPage* page, const ScriptTag* tag) {
  if (tag->argCount != 1) return SetError(page, SCRIPT_ERR_ARG_COUNT);
  // Align closes and reopens blocks, which would cut an open link apart, so it is refused inside
  // one.
  if (page->linkOpen) return SetError(page, SCRIPT_ERR_IN_LINK);
  ScriptValue* v = &page->args[0];
  EvalTagArg(page, tag, 0, v);
  static const WCHAR* const kAligns[] = {TEXT("left"), TEXT("right"), TEXT("center"), TEXT("justify")};
  for (const WCHAR* align : kAligns) {
    if (_wcsicmp(v->text, align) == 0) {
      // The text's span is closed with its block and opened again in the new one: an end of
      // the block inside the span would close the span too, and what follows would lose its
      // colours and size.
      WCHAR piece[60];
      StringCchPrintfW(piece, ARRAYSIZE(piece), TEXT("</span></div><div style=\"text-align:%s\">"), align);
      AddHtml(page, piece);
      RestartSpan(page, FALSE);
      return;
    }
  }
  SetError(page, SCRIPT_ERR_PARAM_VALUE);
}

// The text colour and background colour tags.
static void SetColor(PluginPage* page, const ScriptTag* tag, WCHAR (&color)[128]) {
  if (tag->argCount != 1) return SetError(page, SCRIPT_ERR_ARG_COUNT);
  ScriptValue* v = &page->args[0];
  EvalTagArg(page, tag, 0, v);
  // Text beyond the 127 characters that fit is cut off. The new colour shows only in the span
  // RestartSpan opens, so text already sent keeps the old one.
  StringCchCopyNW(color, ARRAYSIZE(color), v->text, static_cast<size_t>(v->len));
  RestartSpan(page, TRUE);
}

// Wrong counts and misplaced links are refused before the first piece is sent. A failed evaluation
// does not stop the tag: the rest is written with an empty value, and BuildPage then ends the walk
// and puts the error page in its place.
void EmitTag(PluginPage* page, const ScriptTag* tag) {
  int n = tag->argCount;
  switch (tag->code) {
    case TAG_ECHO:
    case TAG_PRINT: {
      if (n != 1) return SetError(page, SCRIPT_ERR_ARG_COUNT);
      ScriptValue* v = &page->args[0];
      EvalTagArg(page, tag, 0, v);
      AddHtml(page, v->text, TRUE);
      return;
    }
    case TAG_BUTTON: {
      if (n != 2) return SetError(page, SCRIPT_ERR_ARG_COUNT);
      // A button is written as a link around an input, and links must not nest.
      if (page->linkOpen) return SetError(page, SCRIPT_ERR_IN_LINK);
      ScriptValue* target = &page->args[0];
      ScriptValue* label = &page->args[1];
      EvalTagArg(page, tag, 0, target);
      EvalTagArg(page, tag, 1, label);
      AddHtml(page, TEXT("<a href=\""));
      AddHtml(page, target->text, TRUE);
      AddHtml(page, TEXT("\"><input type=\"button\" value=\""));
      AddHtml(page, label->text, TRUE);
      AddHtml(page, TEXT("\" /></a>"));
      return;
    }
    case TAG_LINK: {
      if (n != 1 && n != 2) return SetError(page, SCRIPT_ERR_ARG_COUNT);
      if (page->linkOpen) return SetError(page, SCRIPT_ERR_MULTIPLE_LINK);
      ScriptValue* v = &page->args[0];
      EvalTagArg(page, tag, 0, v);
      AddHtml(page, TEXT("<a href=\""));
      AddHtml(page, v->text, TRUE);
      if (n == 2) {
        EvalTagArg(page, tag, 1, v);
        AddHtml(page, TEXT("\" class=\""));
        AddHtml(page, v->text, TRUE);
      }
      AddHtml(page, TEXT("\">"));
      // Until the end tag clears it, this refuses a second link, a button and a change of
      // alignment.
      page->linkOpen = TRUE;
      return;
    }
    case TAG_END_LINK:
      if (!page->linkOpen) return SetError(page, SCRIPT_ERR_COMMAND_SECTION);
      AddHtml(page, TEXT("</a>"));
      page->linkOpen = FALSE;
      return;
    case TAG_B:
    case TAG_I:
    case TAG_U:
      if (n > 1) return SetError(page, SCRIPT_ERR_ARG_COUNT);
      OpenStyled(page, tag, tag->code == TAG_B ? TEXT("b") : tag->code == TAG_I ? TEXT("em") : TEXT("u"));
      return;
    case TAG_END_B:
    case TAG_END_I:
    case TAG_END_U:
    case TAG_HR:
    case TAG_BR: {
      if (n != 0) return SetError(page, SCRIPT_ERR_ARG_COUNT);
      static const WCHAR* const kPieces[] = {TEXT("</b>"), TEXT("</em>"), TEXT("</u>"), TEXT("<hr />"), TEXT("<br />")};
      int which = tag->code == TAG_END_B ? 0 : tag->code == TAG_END_I ? 1 : tag->code == TAG_END_U ? 2
                : tag->code == TAG_HR ? 3 : 4;
      AddHtml(page, kPieces[which]);
      return;
    }
    case TAG_FONTSIZE: {
      if (n != 1) return SetError(page, SCRIPT_ERR_ARG_COUNT);
      int size = ArgInt(page, tag, 0);
      // Held to 8 to 60 before scaling to pixels: 5 becomes 8 and 100 becomes 60.
      page->fontSize = size < 8 ? 8 : size > 60 ? 60 : size;
      RestartSpan(page, TRUE);
      return;
    }
    case TAG_TEXTCOLOR: return SetColor(page, tag, page->textColor);
    case TAG_BGCOLOR: return SetColor(page, tag, page->bgColor);
    case TAG_ALIGN: return Align(page, tag);
    case TAG_IMG: return Image(page, tag);
    case TAG_DRAW: {
      if (n < 1) return SetError(page, SCRIPT_ERR_ARG_COUNT);
      ScriptValue* kind = &page->args[0];
      EvalTagArg(page, tag, 0, kind);
      // Other kinds draw nothing and raise no error. The kind is compared before ValueBar runs,
      // since its number arguments overwrite args[0].
      if (_wcsicmp(kind->text, TEXT("valuebar")) == 0) ValueBar(page, tag);
      return;
    }
  }
}

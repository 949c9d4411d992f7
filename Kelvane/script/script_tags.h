// The tags of the plugin language: the list the splitter reads names from and their codes.
#pragma once

// A tag's code is the 1-based position of its name in this list.
#define SCRIPT_TAG_LIST                                                                          \
  TEXT(":kelplugin:/kelplugin:if:/if:else:while:/while:set:string:header:action:/action:main:/main:") \
  TEXT("getparam:reg_get:reg_set:echo:print:button:link:/link:b:/b:i:/i:u:/u:hr:br:fontsize:")        \
  TEXT("textcolor:bgcolor:align:img:draw:go:exec:system:sendmessage:close:stringres:")

enum ScriptTagCode {
  TAG_KELPLUGIN = 1, TAG_END_KELPLUGIN, TAG_IF, TAG_END_IF, TAG_ELSE, TAG_WHILE, TAG_END_WHILE,
  TAG_SET, TAG_STRING, TAG_HEADER, TAG_ACTION, TAG_END_ACTION, TAG_MAIN, TAG_END_MAIN,
  TAG_GETPARAM, TAG_REG_GET, TAG_REG_SET, TAG_ECHO, TAG_PRINT, TAG_BUTTON, TAG_LINK, TAG_END_LINK,
  TAG_B, TAG_END_B, TAG_I, TAG_END_I, TAG_U, TAG_END_U, TAG_HR, TAG_BR, TAG_FONTSIZE,
  TAG_TEXTCOLOR, TAG_BGCOLOR, TAG_ALIGN, TAG_IMG, TAG_DRAW, TAG_GO, TAG_EXEC, TAG_SYSTEM,
  TAG_SENDMESSAGE, TAG_CLOSE, TAG_STRINGRES
};
// Output tags run through EmitTag.
#define TAG_FIRST_OUTPUT TAG_ECHO
#define TAG_LAST_OUTPUT TAG_DRAW

/*
 * Formats fixed sentences and the homepage into the caller's buffer.
 */
#include "setup_texts.h"

void FormatFinalizeText(WCHAR* text, int size) {
  // size counts WCHARs, terminating null included, not bytes; longer text is cut.
  wnsprintfW(text, size, u"%s\r\n%s\r\n\r\n%s",
             u"Thank You for using Kelvane (1.0.0RC08). For more info and update, please visit our homepage:",
             u"" KEL_SETUP_HOMEPAGE, u"Do you want to start the Kelvane now?");
}

void FormatRemovedText(WCHAR* text, int size) {
  // The empty u"" joins the macro, which must be a string literal, and makes an unprefixed one
  // UTF-16.
  wnsprintfW(text, size, u"%s\r\n\r\n%s\r\n%s", u"Kelvane 1.0.0RC08 has been deleted from your phone.",
             u"For more info about new versions and lastest updates, please visit our homepage:",
             u"" KEL_SETUP_HOMEPAGE);
}

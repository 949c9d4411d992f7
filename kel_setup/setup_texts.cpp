#include "setup_texts.h"

#include <strsafe.h>

void FormatFinalizeText(WCHAR* text, int size) {
  StringCchPrintfW(
      text, size, TEXT("%s\r\n%s\r\n\r\n%s"),
      TEXT("Thank You for using Kelvane (1.0.0RC08). For more info and update, please visit our homepage:"),
      TEXT("") KEL_SETUP_HOMEPAGE, TEXT("Do you want to start the Kelvane now?"));
}

void FormatRemovedText(WCHAR* text, int size) {
  StringCchPrintfW(text, size, TEXT("%s\r\n\r\n%s\r\n%s"), TEXT("Kelvane 1.0.0RC08 has been deleted from your phone."),
                   TEXT("For more info about new versions and lastest updates, please visit our homepage:"),
                   TEXT("") KEL_SETUP_HOMEPAGE);
}

// Reading the settings of the start-up into AppState. Each value starts at its default; a
// missing or unreadable value keeps it, and no default is ever written back.
#include <shlobj.h>

#include "core/app_state.h"
#include "core/settings.h"

// A number setting, read into a field of its own over its default.
static DWORD ReadNumber(LPCWSTR name, DWORD fallback) {
  DWORD value = fallback;
  ReadSetting(name, REG_DWORD, &value, 0);
  return value;
}

void ReadStartupSettings() {
  AppState* app = GetAppState();

  DWORD lock = ReadNumber(TEXT("autokeylock"), 0);
  app->lockIdleSeconds = static_cast<WORD>(lock & 0xFFFF);
  app->lockHomeOnly = (lock >> 16) & 1;
  app->lockNotOnPower = (lock >> 17) & 1;
  // One screen saver kind: blank wins over the digital clock, which wins over the analog one.
  app->saverKind = (lock & (1u << 18)) ? 1 : (lock & (1u << 19)) ? 2 : (lock & (1u << 20)) ? 3 : 0;
  app->saverShowTray = (lock >> 21) & 1;
  app->saverNetworkInfo = (lock >> 24) & 1;
  app->saverGradient = (lock >> 22) & 1;
  app->saverImage = (lock >> 23) & 1;

  // Earlier versions stored other bytes above these small numbers: only the low byte counts.
  app->animation = static_cast<BYTE>(ReadNumber(TEXT("animation"), 2));
  app->fade = app->animation == 2;
  app->autohide = ReadNumber(TEXT("autohide"), 8);
  app->takeoverMode = static_cast<BYTE>(ReadNumber(TEXT("on_homescreen"), 1));
  BYTE fontSize = static_cast<BYTE>(ReadNumber(TEXT("fontsize"), 0));
  app->fontSize = fontSize > 2 ? 2 : fontSize;

  app->documentsFolder[0] = 0;
  SHGetSpecialFolderPath(HWND(), app->documentsFolder, CSIDL_PERSONAL, FALSE);
  ReadSetting(TEXT("my_documents"), REG_SZ, app->documentsFolder, MAX_PATH);

  app->entryMode = ReadNumber(TEXT("epmode"), 0);
  // The name fields hold 31 characters and the zero; a longer name is not read at all.
  app->skinName[0] = 0;
  ReadSetting(TEXT("skin"), REG_SZ, app->skinName, ARRAYSIZE(app->skinName) - 1);
  app->langId[0] = 0;
  ReadSetting(TEXT("lang_id"), REG_SZ, app->langId, ARRAYSIZE(app->langId) - 1);
  app->iconSetName[0] = 0;
  ReadSetting(TEXT("icon_set"), REG_SZ, app->iconSetName, ARRAYSIZE(app->iconSetName) - 1);
  app->generalSettings = ReadNumber(TEXT("general_settings"), GS_DEFAULT);
  app->deskbarBehavior = ReadNumber(TEXT("deskbar_behavior"), DESKBAR_BEHAVIOR_DEFAULT);
  // The language table's character-set choice.
  app->charsetSetting = ReadNumber(TEXT("charset"), 0);
}

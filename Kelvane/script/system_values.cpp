// System values: four lists of names, searched in order; the first list holding ":name:"
// decides where the value comes from.
#include "script/system_values.h"

#include <string.h>
#include <strsafe.h>

#include "core/app_state.h"
#include "core/version.h"

namespace {

const WCHAR kConstants[] = TEXT(":true:false:APP_VER:APP_BUILD:APP_COPY:APP_COMPANY:APP_NAME:APP_LANG:");
const WCHAR kMemoryPower[] =
    TEXT(":Mem_TotalPhys:Mem_AvailPhys:Mem_MemoryLoad:ACLineStatus:BatteryFlag:BatteryLifePercent:")
    TEXT("BatteryLifeTime:BatteryFullLifeTime:BackupBatteryFlag:BackupBatteryLifePercent:")
    TEXT("BackupBatteryLifeTime:BackupBatteryFullLifeTime:BatteryVoltage:BatteryCurrent:")
    TEXT("BatteryAverageCurrent:BatteryAverageInterval:BatterymAHourConsumed:BatteryTemperature:")
    TEXT("BackupBatteryVoltage:BatteryChemistry:");
const WCHAR kScreen[] =
    TEXT(":Screen_Width:Screen_Height:Screen_ClientWidth:Screen_ClientHeight:Screen_BarHeight:")
    TEXT("Screen_SmallIconWidth:Screen_SmallIconHeight:Screen_BigIconWidth:Screen_BigIconHeight:")
    TEXT("Screen_PluginWidth:Screen_PluginHeight:Screen_ScrollbarHSize:Screen_ScrollbarVSize:");
const WCHAR kTime[] =
    TEXT(":SysYear:SysMonth:SysDayOfWeek:SysDay:SysHour:SysMinute:SysSecond:SysMilliseconds:")
    TEXT("LocalYear:LocalMonth:LocalDayOfWeek:LocalDay:LocalHour:LocalMinute:LocalSecond:")
    TEXT("LocalMilliseconds:");

}  // namespace

const WCHAR* const g_systemValueGroups[SYSTEM_VALUE_GROUPS] = {kConstants, kMemoryPower, kScreen, kTime};

namespace {

// The longest name of the lists is far below this; longer names match nothing.
const int kNameMax = 64;

// The 0-based index of ":name:" in list, or -1. A name holding ":" would span two entries and
// names none.
int IndexInList(const WCHAR* list, const WCHAR* name) {
  if (wcschr(name, TEXT(':'))) return -1;
  WCHAR pattern[kNameMax + 3];
  StringCchPrintfW(pattern, ARRAYSIZE(pattern), TEXT(":%s:"), name);
  const WCHAR* at = wcsstr(list, pattern);
  if (!at) return -1;
  int index = 0;
  for (const WCHAR* p = list + 1; p <= at; ++p)
    if (*p == TEXT(':')) ++index;
  return index;
}

BOOL SetText(ScriptValue* out, const WCHAR* text) { return SetValueText(out, text, static_cast<int>(wcslen(text))); }

BOOL Constant(int index, ScriptValue* out) {
  const AppState* app = GetAppState();
  switch (index) {
    case 0: return SetText(out, TEXT("1"));
    case 1: return SetText(out, TEXT("0"));
    case 2: return SetText(out, APP_VER_TEXT);
    case 3: return SetText(out, APP_BUILD_TEXT);
    case 4: return SetText(out, APP_COPY_TEXT);
    case 5: return SetText(out, APP_COMPANY_TEXT);
    case 6: return SetText(out, APP_NAME_TEXT);
    default: return SetText(out, app->langId[0] ? app->langId : TEXT("default"));
  }
}

BOOL MemoryPower(int index, ScriptValue* out) {
  if (index < 3) {
    MEMORYSTATUS memory = {};
    memory.dwLength = 32;
    GlobalMemoryStatus(&memory);
    DWORD values[3] = {memory.dwTotalPhys, memory.dwAvailPhys, memory.dwMemoryLoad};
    return SetValueInt(out, static_cast<int>(values[index]));
  }
  SYSTEM_POWER_STATUS_EX2 p;
  memset(&p, 0, sizeof(p));
  GetSystemPowerStatusEx2(&p, sizeof(p), TRUE);
  const DWORD values[] = {
      p.ACLineStatus, p.BatteryFlag, p.BatteryLifePercent, p.BatteryLifeTime, p.BatteryFullLifeTime,
      p.BackupBatteryFlag, p.BackupBatteryLifePercent, p.BackupBatteryLifeTime,
      p.BackupBatteryFullLifeTime, p.BatteryVoltage, p.BatteryCurrent, p.BatteryAverageCurrent,
      p.BatteryAverageInterval, p.BatterymAHourConsumed, p.BatteryTemperature, p.BackupBatteryVoltage,
      p.BatteryChemistry};
  return SetValueInt(out, static_cast<int>(values[index - 3]));
}

BOOL Screen(PluginPage* page, int index, ScriptValue* out) {
  const AppState* app = GetAppState();
  RECT client = {};
  if ((index == 9 || index == 10) && page && page->htmlWnd) GetClientRect(page->htmlWnd, &client);
  int value = 0;
  switch (index) {
    case 0: value = app->screenW; break;
    case 1: value = app->screenH; break;
    case 2: value = app->screenW; break;
    case 3: value = app->screenH - 2 * app->rowH; break;
    case 4: value = app->rowH; break;
    case 5: value = GetSystemMetrics(SM_CXSMICON); break;
    case 6: value = GetSystemMetrics(SM_CYSMICON); break;
    case 7: value = GetSystemMetrics(SM_CXICON); break;
    case 8: value = GetSystemMetrics(SM_CYICON); break;
    case 9: value = client.right - client.left; break;
    case 10: value = client.bottom - client.top; break;
    case 11: value = GetSystemMetrics(SM_CYHSCROLL); break;
    default: value = GetSystemMetrics(SM_CXVSCROLL); break;
  }
  return SetValueInt(out, value);
}

BOOL Time(int index, ScriptValue* out) {
  SYSTEMTIME t;
  if (index < 8) GetSystemTime(&t);
  else GetLocalTime(&t);
  const WORD fields[8] = {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
  return SetValueInt(out, fields[index % 8]);
}

}  // namespace

BOOL GetSystemValue(PluginPage* page, const WCHAR* name, int len, ScriptValue* out) {
  WCHAR key[kNameMax + 1];
  if (len <= 0 || len > kNameMax || wcsnlen(name, static_cast<size_t>(len)) != static_cast<size_t>(len))
    return SetValueText(out, TEXT(""), 0);
  memcpy(key, name, static_cast<size_t>(len) * sizeof(WCHAR));
  key[len] = 0;
  int index;
  if ((index = IndexInList(kConstants, key)) >= 0) return Constant(index, out);
  if ((index = IndexInList(kMemoryPower, key)) >= 0) return MemoryPower(index, out);
  if ((index = IndexInList(kScreen, key)) >= 0) return Screen(page, index, out);
  if ((index = IndexInList(kTime, key)) >= 0) return Time(index, out);
  return SetValueText(out, TEXT(""), 0);
}

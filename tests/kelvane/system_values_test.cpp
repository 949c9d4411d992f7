// System values: the program's constants and what the phone reports, read at every reference.
#include <gtest/gtest.h>

#include <string>

#include "core/app_state.h"
#include "device_test.h"
#include "page_recorder.h"
#include "script/system_values.h"

namespace kel::test {
namespace {

class SystemValuesTest : public DeviceTest {
 protected:
  void Configure(DeviceOptions& options) override {
    options.condition.batteryPercent = 63;
    options.condition.charger = true;
    options.condition.timeZoneBiasMinutes = -60;  // local time is UTC + 1 h
  }
  void TearDown() override {
    GetAppState()->langId[0] = 0;
    DeviceTest::TearDown();
  }
  std::string Value(const std::u16string& name) {
    std::string v;
    OnPhone([&] {
      RecordedPage page;
      ScriptValue out = {};
      GetSystemValue(page.get(), name.c_str(), static_cast<int>(name.size()), &out);
      v = ToUtf8(std::u16string(out.text, static_cast<size_t>(out.len)));
      FreeValue(&out);
    });
    return v;
  }
};

TEST_F(SystemValuesTest, ConstantsAndUnknownNames) {
  EXPECT_EQ(Value(u"true"), "1");
  EXPECT_EQ(Value(u"false"), "0");
  EXPECT_EQ(Value(u"APP_NAME"), "Kelvane");
  EXPECT_EQ(Value(u"APP_VER"), "1.0.0-RC9");
  EXPECT_EQ(Value(u"APP_BUILD"), "CORE-1.0712.13");
  EXPECT_EQ(Value(u"APP_COMPANY"), "Orvenna Technology");
  EXPECT_NE(Value(u"APP_COPY").find("Orvenna Technology"), std::string::npos);
  EXPECT_EQ(Value(u"APP_LANG"), "default");
  wcscpy(GetAppState()->langId, u"Deutsch.lang");
  EXPECT_EQ(Value(u"APP_LANG"), "Deutsch.lang");
  // Names match whole and by case: "TRUE", the bare prefix "APP" and two names joined by a colon
  // all give empty text.
  for (const char16_t* name : {u"screen_width", u"TRUE", u"", u"APP", u"Mem_MemoryLoad:ACLineStatus", u"P_VER"})
    EXPECT_EQ(Value(name), "") << ToUtf8(name);
  EXPECT_EQ(Value(std::u16string(2000, u'a')), "");
}

TEST_F(SystemValuesTest, MemoryAndPowerAreReadFresh) {
  EXPECT_EQ(Value(u"BatteryLifePercent"), "63");
  EXPECT_EQ(Value(u"ACLineStatus"), "1");
  EXPECT_EQ(Value(u"BatteryLifeTime"), "-1");  // unknown while charging
  EXPECT_EQ(Value(u"BatteryTemperature"), "275");
  EXPECT_EQ(Value(u"BatteryChemistry"), "5");
  EXPECT_EQ(Value(u"BackupBatteryLifePercent"), "100");
  EXPECT_EQ(Value(u"Mem_TotalPhys"), std::to_string(64u << 20));
  Phone().MutableOptions().condition.batteryPercent = 12;
  Phone().MutableOptions().condition.charger = false;
  EXPECT_EQ(Value(u"BatteryLifePercent"), "12");
  EXPECT_EQ(Value(u"ACLineStatus"), "0");
  EXPECT_EQ(Value(u"BatteryLifeTime"), std::to_string(12 * 360));
  OnPhone([&] {
    MEMORYSTATUS m = {};
    GlobalMemoryStatus(&m);
    RecordedPage page;
    ScriptValue out = {};
    GetSystemValue(page.get(), u"Mem_MemoryLoad", 14, &out);
    EXPECT_EQ(StrToInt(out.text), static_cast<int>(m.dwMemoryLoad));
    FreeValue(&out);
  });
}

TEST_F(SystemValuesTest, ScreenFromTheLastLayoutAndTheMetrics) {
  AppState* app = GetAppState();
  app->screenW = 240;
  app->screenH = 320;
  app->rowH = 26;
  EXPECT_EQ(Value(u"Screen_Width"), "240");
  EXPECT_EQ(Value(u"Screen_Height"), "320");
  EXPECT_EQ(Value(u"Screen_ClientWidth"), "240");
  // Two rows of 26 less than the screen: 320 - 2 * 26 = 268.
  EXPECT_EQ(Value(u"Screen_ClientHeight"), "268");
  EXPECT_EQ(Value(u"Screen_BarHeight"), "26");
  EXPECT_EQ(Value(u"Screen_SmallIconHeight"), "22");
  EXPECT_EQ(Value(u"Screen_BigIconWidth"), "44");
  // The client area of the page's HTML control.
  EXPECT_EQ(Value(u"Screen_PluginWidth"), std::to_string(RecordedPage::kWidth));
  EXPECT_EQ(Value(u"Screen_PluginHeight"), std::to_string(RecordedPage::kHeight));
  int scroll = 0;
  OnPhone([&] { scroll = GetSystemMetrics(SM_CXVSCROLL); });
  // Without this check, a metric of 0 would let the comparison below pass on "0".
  EXPECT_GT(scroll, 0);
  EXPECT_EQ(Value(u"Screen_ScrollbarVSize"), std::to_string(scroll));
}

TEST_F(SystemValuesTest, SystemAndLocalTime) {
  SYSTEMTIME sunday = {2024, 3, 0, 17, 10, 5, 9, 0};  // Sunday 17 March 2024, 10:05:09 local
  Phone().SetClock(sunday);
  EXPECT_EQ(Value(u"LocalDayOfWeek"), "0");
  EXPECT_EQ(Value(u"LocalYear"), "2024");
  EXPECT_EQ(Value(u"LocalMonth"), "3");
  EXPECT_EQ(Value(u"LocalDay"), "17");
  EXPECT_EQ(Value(u"LocalHour"), "10");
  EXPECT_EQ(Value(u"LocalMinute"), "5");
  EXPECT_EQ(Value(u"SysHour"), "9");
  EXPECT_EQ(Value(u"SysDay"), "17");
  OnPhone([] {
    // Every reference reads the clock again.
    RecordedPage page;
    ScriptValue a = {}, b = {};
    GetSystemValue(page.get(), u"LocalSecond", 11, &a);
    Sleep(2000);
    GetSystemValue(page.get(), u"LocalSecond", 11, &b);
    EXPECT_EQ(StrToInt(b.text) - StrToInt(a.text), 2);
    FreeValue(&a);
    FreeValue(&b);
  });
}

}  // namespace
}  // namespace kel::test

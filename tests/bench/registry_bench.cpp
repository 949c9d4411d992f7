// What a settings read costs: one value of an open key, and a whole read by path as the
// settings layer does it (open, query, close).
#include <benchmark/benchmark.h>

#include <memory>

#include "device_test.h"
#include <windows.h>

namespace {

// A phone for one case, switched on for as long as it runs (one phone is on at a time), holding
// a 32-character "skin" value.
class SettingsPhone {
 public:
  SettingsPhone() {
    kel::DeviceOptions options;
    options.stateDir = dir_.Path();
    options.moduleDir = KEL_MODULE_DIR;
    device_ = std::make_unique<kel::Device>(options);
    if (!device_->PowerOn()) std::abort();
    HKEY key;
    RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Orvenna\\Kelvane", 0, nullptr, 0, 0, nullptr, &key, nullptr);
    const std::u16string skin(32, u's');
    RegSetValueExW(key, u"skin", 0, REG_SZ, reinterpret_cast<const BYTE*>(skin.data()), 64);
    // Neighbours, so that the lookup has something to pass over.
    const DWORD one = 1;
    for (const char16_t* name : {u"animation", u"autohide", u"fontsize", u"general_settings", u"startup_wait"})
      RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
    RegCloseKey(key);
  }

 private:
  kel::test::TempDir dir_;
  std::unique_ptr<kel::Device> device_;
};

void BM_RegQueryValueOpenKey(benchmark::State& state) {
  SettingsPhone phone;
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Orvenna\\Kelvane", 0, KEY_READ, &key) != ERROR_SUCCESS) {
    state.SkipWithError("the key is missing");
    return;
  }
  WCHAR buffer[33];
  for (auto _ : state) {
    DWORD type, size = 32 * 2;
    LONG r = RegQueryValueExW(key, u"skin", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(buffer);
  }
  RegCloseKey(key);
}
BENCHMARK(BM_RegQueryValueOpenKey);

void BM_RegOpenQueryClose(benchmark::State& state) {
  SettingsPhone phone;
  WCHAR buffer[33];
  for (auto _ : state) {
    HKEY key;
    LONG r = RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Orvenna\\Kelvane", 0, KEY_READ, &key);
    DWORD type, size = 32 * 2;
    r |= RegQueryValueExW(key, u"skin", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    r |= RegCloseKey(key);
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_RegOpenQueryClose);

}  // namespace

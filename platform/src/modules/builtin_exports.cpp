// The modules built into the platform and the entry points that programs look up in them at
// run time with GetProcAddressW. A device setting can hide any of them, as on phones without it.
#include "modules/module_table.h"

#include "core/device_core.h"
#include "gdi/blit.h"
#include <aygshell.h>
#include <gx.h>
#include <htmlctrl.h>
#include <tlhelp32.h>
#include <windows.h>

namespace kel {

namespace {

// Gives functions of different signatures one type for the tables; a caller must cast back to the
// real signature before calling.
template <class F>
FARPROC Entry(F* f) {
  return reinterpret_cast<FARPROC>(f);
}

// Built on the first call and kept for the life of the process, so pointers to it stay valid. Keys
// match exactly, case included, and a function missing here cannot be found by name.
const std::map<std::string, FARPROC>& Coredll() {
  static const std::map<std::string, FARPROC> table = {
      {"GetTickCount", Entry(&GetTickCount)},
      {"Sleep", Entry(&Sleep)},
      {"GetSystemPowerStatusEx2", Entry(&GetSystemPowerStatusEx2)},
      {"GlobalMemoryStatus", Entry(&GlobalMemoryStatus)},
      {"SetSystemPowerState", Entry(&SetSystemPowerState)},
      {"AlphaBlend", Entry(&AlphaBlendEntry)},
      {"GradientFill", Entry(&GradientFill)},
      {"TransparentImage", Entry(&TransparentImage)},
  };
  return table;
}

const std::map<std::string, FARPROC>& Aygshell() {
  static const std::map<std::string, FARPROC> table = {
      {"ExitWindowsEx", Entry(&ExitWindowsEx)},
  };
  return table;
}

const std::map<std::string, FARPROC>& Gx() {
  static const std::map<std::string, FARPROC> table = {
      {"GXOpenInput", Entry(&GXOpenInput)},
      {"GXCloseInput", Entry(&GXCloseInput)},
  };
  return table;
}

const std::map<std::string, FARPROC>& Htmlview() {
  static const std::map<std::string, FARPROC> table = {
      {"InitHTMLControl", Entry(&InitHTMLControl)},
  };
  return table;
}

const std::map<std::string, FARPROC>& Toolhelp() {
  static const std::map<std::string, FARPROC> table = {
      {"CreateToolhelp32Snapshot", Entry(&CreateToolhelp32Snapshot)},
      {"CloseToolhelp32Snapshot", Entry(&CloseToolhelp32Snapshot)},
      {"Heap32ListFirst", Entry(&Heap32ListFirst)},
      {"Heap32ListNext", Entry(&Heap32ListNext)},
      {"Heap32First", Entry(&Heap32First)},
      {"Heap32Next", Entry(&Heap32Next)},
  };
  return table;
}

// Holds a function instead of the table itself, so each table is built only when first asked for.
struct BuiltinModule {
  const char16_t* name;
  const std::map<std::string, FARPROC>& (*exports)();
};

// ModuleTable registers the modules in this order, which fixes their handles: coredll.dll gets
// 0x10000, aygshell.dll 0x11000, and so on to gx.dll at 0x14000.
const BuiltinModule kModules[] = {
    {u"coredll.dll", &Coredll}, {u"aygshell.dll", &Aygshell}, {u"htmlview.dll", &Htmlview},
    {u"toolhelp.dll", &Toolhelp}, {u"gx.dll", &Gx},
};

}  // namespace

// Module names, unlike entry names, match with case folded. Null means the name is not built in;
// otherwise the result points at a static table, which Module::exports can keep without owning it.
const std::map<std::string, FARPROC>* BuiltinExports(std::u16string_view moduleName) {
  for (const BuiltinModule& m : kModules)
    if (FoldCase(m.name) == FoldCase(moduleName)) return &m.exports();
  return nullptr;
}

std::vector<std::u16string> BuiltinModuleNames() {
  std::vector<std::u16string> names;
  for (const BuiltinModule& m : kModules) names.emplace_back(m.name);
  return names;
}

}  // namespace kel

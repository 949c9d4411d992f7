// Feeds arbitrary scripts through the splitter and the page build, into a recording output:
// every page ends, with an error code the language knows and, for an error, a line. Then every
// action block of the page runs as its link would run it.
#include <cstdlib>
#include <cstring>
#include <string>

#include "phone_fuzz_harness.h"

#include <htmlctrl.h>
#include "script/actions.h"
#include "script/expr.h"
#include "script/interpreter.h"
#include "script/script_tags.h"

namespace {

struct Output {
  size_t pieces = 0;
  size_t ends = 0;
};

LRESULT Record(void* context, UINT msg, WPARAM, LPARAM lParam) {
  auto* out = static_cast<Output*>(context);
  ++out->pieces;
  if (msg == DTM_ENDOFSOURCE) ++out->ends;
  if ((msg == DTM_ADDTEXTW || msg == DTM_ADDSTYLE) && !lParam) std::abort();
  // No piece is longer than a value (a path is shorter still).
  if (msg == DTM_ADDTEXTW && wcslen(reinterpret_cast<const WCHAR*>(lParam)) > SCRIPT_VALUE_MAX) std::abort();
  return 1;
}

}  // namespace

// The first byte chooses how the rest is read: as UTF-16LE code units (odd) or as UTF-8 text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static kel::fuzz::PhoneHarness harness;
  // The power words of an action would take the fuzzing phone down: it has no power entries.
  static const bool powerless = [] {
    harness.Phone().HideEntryPoint(u"aygshell.dll", "ExitWindowsEx");
    harness.Phone().HideEntryPoint(u"coredll.dll", "SetSystemPowerState");
    return true;
  }();
  static PluginPage page;
  (void)powerless;
  if (size == 0) return 0;
  std::u16string script;
  if (data[0] & 1) {
    for (size_t i = 1; i + 1 < size; i += 2) script.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  } else {
    script = kel::ToUtf16(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  }
  harness.Run([&] {
    Output out;
    page.sink = Record;
    page.sinkContext = &out;
    page.kind = PAGE_KIND_FILE;
    wcscpy(page.path, u"\\Fuzz\\plugins\\fuzz\\index.plug");
    page.script = script.c_str();
    page.scriptLen = static_cast<int>(script.size());
    page.errorCode = 0;
    page.errorLine = 0;
    SplitScript(&page);
    BuildPage(&page);
    if (page.errorCode > SCRIPT_ERR_LAST || (page.errorCode && page.errorLine == 0) || out.ends < 1 || out.ends > 2)
      std::abort();
    // Every action block runs as its link runs it: "#" and the block's evaluated name.
    ScriptValue name = {};
    for (int i = 0; i < page.tags.count && !page.errorCode; ++i) {
      if (page.tags.items[i].code != TAG_ACTION || page.tags.items[i].argCount != 1) continue;
      if (!EvalTagArg(&page, &page.tags.items[i], 0, &name)) break;
      const std::u16string target = u"#" + std::u16string(name.text, static_cast<size_t>(name.len));
      RunLinkTarget(&page, target.c_str());
    }
    FreeValue(&name);
    page.script = nullptr;
    FreePageScript(&page);
    ClearVarTable(&page.params);
  });
  return 0;
}

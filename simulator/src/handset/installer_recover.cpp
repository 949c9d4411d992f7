// Taking back the installations that a power cut interrupted: their records name everything
// they were about to make, so what of it is there goes, and nothing stays without an owner.
#include "handset/handset_internal.h"
#include "handset/installer.h"

namespace kel::sim {

void RollBackInterruptedInstalls() {
  bool any = false;
  for (const std::u16string& name : InstalledProgramNames()) {
    InstalledProgram p;
    if (!ReadInstalledProgram(name, &p) || !p.underWay) continue;
    for (const std::u16string& file : p.files) DeleteFileW(file.c_str());
    for (const std::u16string& link : p.shortcuts) DeleteFileW(link.c_str());
    for (const std::u16string& folder : p.folders) RemoveDirectoryW(folder.c_str());  // only when empty
    DeleteInstalledProgram(name);
    JournalLine("install-rolled-back " + Utf8(name.c_str()));
    any = true;
  }
  if (any) FlushInstalledPrograms();
}

}  // namespace kel::sim

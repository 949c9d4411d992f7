// The resource table of each of the handset's programs (made by the build from handset.krc):
// its own icon and the handset's soft-key bars.
#include <string>

#include "handset/handset_internal.h"

// The build defines these at global scope, so they are declared before kel::sim opens; declared
// inside it they would name other functions and fail to link. A new program needs a declaration
// here and a row in kTables.
const KelResourceTable* KelHandsetResources_shell32();
const KelResourceTable* KelHandsetResources_home();
const KelResourceTable* KelHandsetResources_appman();
const KelResourceTable* KelHandsetResources_cprog();
const KelResourceTable* KelHandsetResources_poutlook();
const KelResourceTable* KelHandsetResources_tmail();
const KelResourceTable* KelHandsetResources_iexplore();
const KelResourceTable* KelHandsetResources_profiles();
const KelResourceTable* KelHandsetResources_pimg();
const KelResourceTable* KelHandsetResources_sndmgr();
const KelResourceTable* KelHandsetResources_notes();
const KelResourceTable* KelHandsetResources_settings();
const KelResourceTable* KelHandsetResources_sync();
const KelResourceTable* KelHandsetResources_calendar();
const KelResourceTable* KelHandsetResources_calc();
const KelResourceTable* KelHandsetResources_marbles();
const KelResourceTable* KelHandsetResources_wceload();

namespace kel::sim {

namespace {

// Holds the function rather than its table, so a table is fetched only for the program that was
// asked for.
struct ProgramResources {
  const char16_t* file;
  const KelResourceTable* (*table)();
};

// Searched from the top with an exact comparison, so each name is the bare file name in lower
// case.
constexpr ProgramResources kTables[] = {
    {u"shell32.exe", KelHandsetResources_shell32},   {u"home.exe", KelHandsetResources_home},
    {u"appman.exe", KelHandsetResources_appman},     {u"cprog.exe", KelHandsetResources_cprog},
    {u"poutlook.exe", KelHandsetResources_poutlook}, {u"tmail.exe", KelHandsetResources_tmail},
    {u"iexplore.exe", KelHandsetResources_iexplore}, {u"profiles.exe", KelHandsetResources_profiles},
    {u"pimg.exe", KelHandsetResources_pimg},         {u"sndmgr.exe", KelHandsetResources_sndmgr},
    {u"notes.exe", KelHandsetResources_notes},       {u"settings.exe", KelHandsetResources_settings},
    {u"sync.exe", KelHandsetResources_sync},         {u"calendar.exe", KelHandsetResources_calendar},
    {u"calc.exe", KelHandsetResources_calc},         {u"marbles.exe", KelHandsetResources_marbles},
    {u"wceload.exe", KelHandsetResources_wceload},
};

}  // namespace

// "\Windows\calc.exe" is looked up as "calc.exe". Without a backslash find_last_of gives npos, and
// npos + 1 wraps to 0, so the whole string is the name. Case counts: "Calc.exe" finds nothing.
const KelResourceTable* HandsetResources(std::u16string_view programPath) {
  const std::u16string_view file = programPath.substr(programPath.find_last_of(u'\\') + 1);
  for (const ProgramResources& p : kTables)
    if (file == p.file) return p.table();
  // Null means the path names none of the handset's programs.
  return nullptr;
}

}  // namespace kel::sim

// "Resources Info" and "About", the reference pages of the plugin language.
#include "script/builtin_scripts.h"

#include "core/version.h"
#include "script/plugin_page.h"

// Battery and memory state with value bars in green, yellow or red.
static const WCHAR kInfoScript[] =
    TEXT("<kelplugin>\n")
    TEXT("<stringres:$sr,143>\n")
    TEXT("<header:\"Title\",$sr>\n")
    TEXT("<main>\n")
    TEXT("<fontsize:11>\n")
    TEXT("<! the bar colour: green above 75 %, yellow between 25 and 75, red below 25 >\n")
    TEXT("<set:$r,0><set:$g,80><set:$b,0>\n")
    TEXT("<set:$btp,@BatteryLifePercent>\n")
    TEXT("<if:($btp>=0)&($btp<=100)>\n")
    TEXT("  <if:($btp>75)><set:$r,0><set:$g,80><set:$b,0></if>\n")
    TEXT("  <if:($btp>25)&($btp<75)><set:$r,100><set:$g,100><set:$b,0></if>\n")
    TEXT("  <if:($btp<25)><set:$r,90><set:$g,0><set:$b,0></if>\n")
    TEXT("</if>\n")
    TEXT("<b><echo:\"Main Battery: \"></b>\n")
    TEXT("<textcolor:\"#006600\"><b><echo:$btp.\"%%\"></b><br>\n")
    TEXT("<draw:valuebar,$btp,100,$r,$g,$b>\n")
    TEXT("<textcolor:\"#000000\"><align:center><fontsize:10>\n")
    TEXT("<set:$ac,@ACLineStatus>\n")
    TEXT("<set:$act,\"Unknown\">\n")
    TEXT("<if:$ac=0><set:$act,\"Not Present\"></if>\n")
    TEXT("<if:$ac=1><set:$act,\"Charging\"></if>\n")
    TEXT("<if:$ac=2><set:$act,\"Backup Power\"></if>\n")
    TEXT("<echo:\"AC: \"><b><echo:$act></b>\n")
    TEXT("<set:$tc,@BatteryTemperature/10>\n")
    TEXT("<echo:\" - Temp: \"><b><echo:$tc.\"\u00B0C / \".(($tc*9/5)+32).\"\u00B0F\"></b>\n")
    TEXT("<! the memory colour, from what is free of the total >\n")
    TEXT("<set:$total,@Mem_TotalPhys><set:$avail,@Mem_AvailPhys>\n")
    TEXT("<if:($avail>(($total/4)+($total/2)))><set:$r,0><set:$g,80><set:$b,0></if>\n")
    TEXT("<if:($avail>($total/4))&($avail<(($total/4)+($total/2)))><set:$r,100><set:$g,100><set:$b,0></if>\n")
    TEXT("<if:($avail<($total/4))><set:$r,90><set:$g,0><set:$b,0></if>\n")
    TEXT("<align:left><fontsize:11>\n")
    TEXT("<b><echo:\"Main Memory: \"></b>\n")
    TEXT("<textcolor:\"#006600\"><b><echo:(100-((100*($avail/100))/($total/100))).\"%% \"></b><echo:\"used\"><br>\n")
    TEXT("<draw:valuebar,$total-$avail,$total,$r,$g,$b>\n")
    TEXT("<align:center><textcolor:\"#000000\"><fontsize:10>\n")
    TEXT("<echo:\"Free \"><b><echo:$avail></b><echo:\" bytes of \"><b><echo:$total></b><echo:\" bytes\">\n")
    TEXT("</main>\n")
    TEXT("</kelplugin>\n");

// The program's name, version and terms of use, with a button that opens the maker's site.
static const WCHAR kAboutScript[] =
    TEXT("<kelplugin>\n")
    TEXT("<stringres:$sr,144>\n")
    TEXT("<header:\"Title\",$sr>\n")
    TEXT("<action:visit_website>\n")
    TEXT("<exec:\"iexplore.exe\",\"") APP_WEBSITE_TEXT TEXT("\">\n")
    TEXT("<close>\n")
    TEXT("</action>\n")
    TEXT("<main>\n")
    TEXT("<align:center>\n")
    TEXT("<textcolor:maroon><fontsize:22><b><echo:@APP_NAME></b><br>\n")
    TEXT("<textcolor:black><fontsize:12><echo:\"Version. \"><b><echo:@APP_VER></b><br>\n")
    TEXT("<echo:\"BUILD.\"><echo:@APP_BUILD><br>\n")
    TEXT("<echo:@APP_COPY><br><br>\n")
    TEXT("<button:\"#visit_website\",\"Visit our website for more info\">\n")
    TEXT("<hr>\n")
    TEXT("<fontsize:11><b><echo:\"Terms of use\"></b><br>\n")
    TEXT("<align:justify><fontsize:10>\n")
    TEXT("<echo:\"This program is provided as it is, without any warranty. The maker is not liable for \"\n")
    TEXT("      .\"any loss of data, damage or other harm that comes from using it.\"><br><br>\n")
    TEXT("<echo:\"You may use and pass on copies of this program free of charge, as long as every \"\n")
    TEXT("      .\"copy is complete and unchanged and this notice stays with it.\"><br><br>\n")
    TEXT("<echo:\"Plugins, skins and language files made by others are their makers' own work; \"\n")
    TEXT("      .\"the maker of this program gives no promise for them.\"><br><br>\n")
    TEXT("<align:center><fontsize:11>\n")
    TEXT("<echo:\"Thank you for using \".@APP_NAME.\"!\">\n")
    TEXT("</main>\n")
    TEXT("</kelplugin>\n");

// Picks the page source by kind. The result points to constant text that lasts as long as the
// program, so the caller neither frees nor changes it.
const WCHAR* GetBuiltinScript(int kind) {
  // The script's order of arithmetic matters. Used memory divides by 100 before it multiplies,
  // which keeps the product no larger than the free byte count: 32,000,000 free of 64,000,000
  // gives 320,000 * 100 / 640,000 = 50, so 50 % used. The temperature comes in tenths of a degree:
  // 250 becomes 25, then 25 * 9 / 5 + 32 = 77. A battery value outside 0 to 100 skips the colour
  // tests and keeps the first green.
  if (kind == PAGE_KIND_INFO) return kInfoScript;
  // The button's target and the action block must carry the same name, case included, since
  // RunLinkTarget compares the text after the "#" exactly. In the block, exec has to stand before
  // close: exec lets the run go on, while close ends it and posts the viewer's close message. The
  // site address is joined in as an adjacent literal, so APP_WEBSITE_TEXT must stay a string
  // literal macro.
  if (kind == PAGE_KIND_ABOUT) return kAboutScript;
  // Null means the kind has no built-in text, as with PAGE_KIND_FILE, whose page is named by a
  // path.
  return nullptr;
}

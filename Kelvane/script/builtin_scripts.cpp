// "Resources Info" and "About", the reference pages of the plugin language.
#include "script/builtin_scripts.h"

#include "core/version.h"
#include "script/plugin_page.h"

// Battery and memory state with value bars in green, yellow or red.
static const WCHAR kInfoScript[] =
    u"<kelplugin>\n"
    u"<stringres:$sr,143>\n"
    u"<header:\"Title\",$sr>\n"
    u"<main>\n"
    u"<fontsize:11>\n"
    u"<! the bar colour: green above 75 %, yellow between 25 and 75, red below 25 >\n"
    u"<set:$r,0><set:$g,80><set:$b,0>\n"
    u"<set:$btp,@BatteryLifePercent>\n"
    u"<if:($btp>=0)&($btp<=100)>\n"
    u"  <if:($btp>75)><set:$r,0><set:$g,80><set:$b,0></if>\n"
    u"  <if:($btp>25)&($btp<75)><set:$r,100><set:$g,100><set:$b,0></if>\n"
    u"  <if:($btp<25)><set:$r,90><set:$g,0><set:$b,0></if>\n"
    u"</if>\n"
    u"<b><echo:\"Main Battery: \"></b>\n"
    u"<textcolor:\"#006600\"><b><echo:$btp.\"%%\"></b><br>\n"
    u"<draw:valuebar,$btp,100,$r,$g,$b>\n"
    u"<textcolor:\"#000000\"><align:center><fontsize:10>\n"
    u"<set:$ac,@ACLineStatus>\n"
    u"<set:$act,\"Unknown\">\n"
    u"<if:$ac=0><set:$act,\"Not Present\"></if>\n"
    u"<if:$ac=1><set:$act,\"Charging\"></if>\n"
    u"<if:$ac=2><set:$act,\"Backup Power\"></if>\n"
    u"<echo:\"AC: \"><b><echo:$act></b>\n"
    u"<set:$tc,@BatteryTemperature/10>\n"
    u"<echo:\" - Temp: \"><b><echo:$tc.\"\u00B0C / \".(($tc*9/5)+32).\"\u00B0F\"></b>\n"
    u"<! the memory colour, from what is free of the total >\n"
    u"<set:$total,@Mem_TotalPhys><set:$avail,@Mem_AvailPhys>\n"
    u"<if:($avail>(($total/4)+($total/2)))><set:$r,0><set:$g,80><set:$b,0></if>\n"
    u"<if:($avail>($total/4))&($avail<(($total/4)+($total/2)))><set:$r,100><set:$g,100><set:$b,0></if>\n"
    u"<if:($avail<($total/4))><set:$r,90><set:$g,0><set:$b,0></if>\n"
    u"<align:left><fontsize:11>\n"
    u"<b><echo:\"Main Memory: \"></b>\n"
    u"<textcolor:\"#006600\"><b><echo:(100-((100*($avail/100))/($total/100))).\"%% \"></b><echo:\"used\"><br>\n"
    u"<draw:valuebar,$total-$avail,$total,$r,$g,$b>\n"
    u"<align:center><textcolor:\"#000000\"><fontsize:10>\n"
    u"<echo:\"Free \"><b><echo:$avail></b><echo:\" bytes of \"><b><echo:$total></b><echo:\" bytes\">\n"
    u"</main>\n"
    u"</kelplugin>\n";

// The program's name, version and terms of use, with a button that opens the maker's site.
static const WCHAR kAboutScript[] =
    u"<kelplugin>\n"
    u"<stringres:$sr,144>\n"
    u"<header:\"Title\",$sr>\n"
    u"<action:visit_website>\n"
    u"<exec:\"iexplore.exe\",\"" APP_WEBSITE_TEXT u"\">\n"
    u"<close>\n"
    u"</action>\n"
    u"<main>\n"
    u"<align:center>\n"
    u"<textcolor:maroon><fontsize:22><b><echo:@APP_NAME></b><br>\n"
    u"<textcolor:black><fontsize:12><echo:\"Version. \"><b><echo:@APP_VER></b><br>\n"
    u"<echo:\"BUILD.\"><echo:@APP_BUILD><br>\n"
    u"<echo:@APP_COPY><br><br>\n"
    u"<button:\"#visit_website\",\"Visit our website for more info\">\n"
    u"<hr>\n"
    u"<fontsize:11><b><echo:\"Terms of use\"></b><br>\n"
    u"<align:justify><fontsize:10>\n"
    u"<echo:\"This program is provided as it is, without any warranty. The maker is not liable for \"\n"
    u"      .\"any loss of data, damage or other harm that comes from using it.\"><br><br>\n"
    u"<echo:\"You may use and pass on copies of this program free of charge, as long as every \"\n"
    u"      .\"copy is complete and unchanged and this notice stays with it.\"><br><br>\n"
    u"<echo:\"Plugins, skins and language files made by others are their makers' own work; \"\n"
    u"      .\"the maker of this program gives no promise for them.\"><br><br>\n"
    u"<align:center><fontsize:11>\n"
    u"<echo:\"Thank you for using \".@APP_NAME.\"!\">\n"
    u"</main>\n"
    u"</kelplugin>\n";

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

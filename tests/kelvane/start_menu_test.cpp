// The Start menu on a running Kelvane: My Documents opens the folder that "my_documents" names,
// and none when that name is too long for a path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "kelvane_phone.h"

namespace kel::test {
namespace {

class StartMenuTest : public KelvanePhone {
 protected:
  // Whether activating My Documents in the Start menu opened a list (its title on the taskbar).
  bool MyDocumentsOpensAList() {
    Press(VK_THOME);   // the taskbar
    Press(VK_TSOFT1);  // the Start menu
    Press(VK_RIGHT);   // its right column, on System Power
    Press(VK_DOWN);    // My Documents
    const std::vector<uint32_t> before = TitleArea();
    Press(VK_RETURN);
    const bool opened = TitleArea() != before;
    Press(VK_TEND);
    return opened;
  }
};

// "my_documents" keeps up to 260 characters, one more than a path: such a folder opens nothing,
// never the folder that its first 259 characters name.
TEST_F(StartMenuTest, MyDocumentsTooLongForAPathOpensNothing) {
  const std::u16string cut = u"\\" + std::u16string(MAX_PATH - 2, u'd');
  OnPhone([&] { CreateDirectoryW(cut.c_str(), nullptr); });
  for (const std::u16string& stored : {std::u16string(u"\\My Documents"), cut + u"x"}) {
    OnPhone([&] { WriteRegValue(HKEY_CURRENT_USER, KEL_SETTINGS_KEY, u"my_documents", REG_SZ, stored.c_str()); });
    PostToKelvane(WM_KEL_RESTART);
    EXPECT_EQ(MyDocumentsOpensAList(), stored.size() < MAX_PATH) << stored.size() << " characters";
  }
}

}  // namespace
}  // namespace kel::test

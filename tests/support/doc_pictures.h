// Pictures that tests make of what they drew: always into the test's own folder, and also into
// the folder KEL_DOCS_DIR names when it is set, which is how the documentation's pictures are
// refreshed (for example KEL_DOCS_DIR=docs/look build/bin/kelvane_tests --gtest_filter=...).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <kel/screenshot.h>

namespace kel::test {

template <class Picture>  // a Surface or an HDC, as kel::SaveScreenshot takes them
bool SavePicture(const Picture& picture, const std::filesystem::path& testDir, const std::string& name) {
  bool saved = SaveScreenshot(picture, testDir / name);
  if (const char* docs = std::getenv("KEL_DOCS_DIR")) saved = SaveScreenshot(picture, std::filesystem::path(docs) / name) && saved;
  return saved;
}

}  // namespace kel::test

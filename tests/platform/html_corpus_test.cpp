// Malformed pages: every document of the html5lib tree-construction data, each as one page of a
// control. None may crash, hang or get past the page's bounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device_test.h"
#include "html/clean_markup.h"
#include "html/page_source.h"
#include "html_test_util.h"

namespace kel::test {
namespace {

// The "#data" sections of a .dat file: the lines after "#data" up to the next "#errors".
std::vector<std::string> DataSections(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> docs;
  std::string line, doc;
  bool inData = false;
  while (std::getline(in, line)) {
    if (line == "#data") {
      inData = true;
      doc.clear();
    } else if (inData && (line == "#errors" || line.rfind("#new-errors", 0) == 0 || line == "#document")) {
      inData = false;
      if (!doc.empty() && doc.back() == '\n') doc.pop_back();
      docs.push_back(doc);
    } else if (inData) {
      doc += line + "\n";
    }
  }
  return docs;
}

class HtmlCorpusTest : public DeviceTest {};

TEST_F(HtmlCorpusTest, EveryTreeConstructionCaseLaysOutWithinBounds) {
  const std::filesystem::path dir = std::filesystem::path(KEL_CORPUS_DIR) / "html5lib" / "tree-construction";
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no html5lib corpus at " << dir;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".dat") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  size_t pages = 0;
  OnPhone([&] {
    HtmlPage page;
    for (const auto& file : files) {
      for (const std::string& doc : DataSections(file)) {
        page.Clear();
        size_t before = page.Probe().measures;
        page.Load(doc);
        page.Key(VK_DOWN);
        page.Key(VK_RETURN);
        HtmlControlProbe p = page.Probe();
        ASSERT_TRUE(p.laidOut) << file.filename() << ": " << doc;
        EXPECT_LE(p.scanDepth, html::kMaxScanDepth + 2) << doc;
        EXPECT_LE(p.treeDepth, html::kMaxTreeDepth) << doc;
        EXPECT_LE(p.elements, html::kMaxElements) << doc;
        // The layout's work stays in proportion to the page: a few measurements per byte.
        EXPECT_LE(p.measures - before, 64 * (doc.size() + 16)) << doc;
        ++pages;
      }
    }
  });
  EXPECT_GT(pages, 1000u);
  RecordProperty("pages", static_cast<int>(pages));
}

}  // namespace
}  // namespace kel::test

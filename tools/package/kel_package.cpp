// kel-package: makes a program's package for the phone's installer from a list of what goes in.
//
//   kel-package LIST OUT.kpk
//
// The list has one statement per line; '#' starts a comment outside quotes; texts are in double
// quotes, taken as written (UTF-8; backslashes are plain characters):
//   name "<program name>"                    the name the phone lists it by
//   folder "<phone folder>"                  where it installs, below "\Program Files"
//   setup "<path in the package>"            its setup library, one of its files
//   file "<host file>" "<path>"              a file, which must exist
//   optional "<host file>" "<path>"          a file that joins once the build makes it
//   tree "<host folder>" "<path prefix>"     every file below a folder, in name order
//   shortcut startup|programs|startmenu "<name.lnk>" "<target path>" "<parameters>"
// Paths in the package use backslashes. The package is checked as the phone's installer checks
// it before it is written; any error is reported as LIST:LINE: message and nothing is written.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "package_format.h"

namespace {

namespace fs = std::filesystem;
using kel::package::Contents;

struct ListError {
  std::string message;
};

std::u16string Utf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int follow = b < 0x80 ? 0 : b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : -1;
    if (follow < 0 || i + static_cast<size_t>(follow) >= s.size()) throw ListError{"invalid UTF-8 text"};
    char32_t cp = follow == 0 ? b : b & (0x3F >> follow);
    for (int k = 1; k <= follow; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) throw ListError{"invalid UTF-8 text"};
      cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[follow] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) throw ListError{"invalid UTF-8 text"};
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += static_cast<size_t>(follow) + 1;
  }
  return out;
}

// The words and quoted texts of a line; texts are marked by a leading '"' in the token.
std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  for (size_t i = 0; i < line.size();) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
    } else if (line[i] == '#') {
      break;
    } else if (line[i] == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string::npos) throw ListError{"a text in double quotes is not closed"};
      tokens.push_back(line.substr(i, close - i));
      i = close + 1;
    } else {
      const size_t end = std::min(line.find_first_of(" \t\r#", i), line.size());
      tokens.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return tokens;
}

std::string Text(const std::vector<std::string>& t, size_t i) {
  if (i >= t.size() || t[i].empty() || t[i][0] != '"') throw ListError{"a text in double quotes is expected"};
  return t[i].substr(1);
}

void Expect(const std::vector<std::string>& t, size_t count) {
  if (t.size() != count) throw ListError{"\"" + t[0] + "\" takes " + std::to_string(count - 1) + " arguments"};
}

std::string ReadHostFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ListError{"cannot read " + file.string()};
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::u16string JoinPath(const std::u16string& prefix, const std::u16string& rest) {
  return prefix.empty() ? rest : prefix + u"\\" + rest;
}

void AddTree(Contents* c, const fs::path& folder, const std::u16string& prefix) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw ListError{"no folder " + folder.string()};
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec) && !it->is_symlink(ec)) files.push_back(it->path());
  if (ec) throw ListError{"cannot list " + folder.string()};
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::u16string relative;
    for (const fs::path& part : file.lexically_relative(folder)) relative = JoinPath(relative, Utf16(part.string()));
    c->files.push_back({JoinPath(prefix, relative), ReadHostFile(file)});
  }
}

void Statement(Contents* c, const std::vector<std::string>& t) {
  const std::string& word = t[0];
  if (word == "name" || word == "folder" || word == "setup") {
    Expect(t, 2);
    (word == "name" ? c->name : word == "folder" ? c->folder : c->setup) = Utf16(Text(t, 1));
  } else if (word == "file" || word == "optional") {
    Expect(t, 3);
    const fs::path host = Text(t, 1);
    std::error_code ec;
    if (word == "optional" && !fs::exists(host, ec)) return;
    c->files.push_back({Utf16(Text(t, 2)), ReadHostFile(host)});
  } else if (word == "tree") {
    Expect(t, 3);
    AddTree(c, Text(t, 1), Utf16(Text(t, 2)));
  } else if (word == "shortcut") {
    Expect(t, 5);
    kel::package::Shortcut s;
    if (t[1] == "startup") s.folder = kel::package::kFolderStartUp;
    else if (t[1] == "programs") s.folder = kel::package::kFolderPrograms;
    else if (t[1] == "startmenu") s.folder = kel::package::kFolderStartMenu;
    else throw ListError{"a shortcut goes to startup, programs or startmenu"};
    s.name = Utf16(Text(t, 2));
    s.target = Utf16(Text(t, 3));
    s.parameters = Utf16(Text(t, 4));
    c->shortcuts.push_back(std::move(s));
  } else {
    throw ListError{"unknown statement \"" + word + "\""};
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kel-package LIST OUT.kpk\n");
    return 2;
  }
  const std::string listFile = argv[1];
  const fs::path out = argv[2];
  std::ifstream in(listFile);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", listFile.c_str());
    return 1;
  }
  Contents contents;
  std::string line;
  int number = 0;
  try {
    while (std::getline(in, line)) {
      ++number;
      const std::vector<std::string> tokens = Tokens(line);
      if (!tokens.empty()) Statement(&contents, tokens);
    }
  } catch (const ListError& e) {
    std::fprintf(stderr, "%s:%d: %s\n", listFile.c_str(), number, e.message.c_str());
    return 1;
  }
  const std::string bytes = kel::package::WritePackage(contents);
  kel::package::Package check;
  if (const kel::package::Error e = kel::package::ReadPackage(bytes, &check); e != kel::package::Error::None) {
    std::string why;
    for (const char16_t* p = kel::package::ErrorText(e); *p; ++p) why += static_cast<char>(*p < 0x80 ? *p : '?');
    std::fprintf(stderr, "%s: the phone would refuse this package: %s\n", listFile.c_str(), why.c_str());
    return 1;
  }
  // Written whole under another name first, so a failed build never leaves half a package.
  const fs::path partial = out.string() + ".partial";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) {
      std::fprintf(stderr, "%s: cannot be written\n", partial.c_str());
      return 1;
    }
  }
  std::error_code ec;
  fs::rename(partial, out, ec);
  if (ec) {
    std::fprintf(stderr, "%s: cannot be written\n", out.string().c_str());
    return 1;
  }
  return 0;
}

// Power cuts. A phone whose power is cut as it starts any write of its first boot, or of a
// package's installation, comes back whole at its next boot: the first boot is finished, and an
// installation is either complete with its record or has left nothing behind. Each cut is made
// in a child process that ends at once at the chosen write, as a phone loses its power.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <kel/screen.h>
#include <kel/sim/handset.h>
#include <kel/sim/install.h>
#include <kel/sim/install_kelvane.h>

#include "core/device_core.h"
#include "device_test.h"
#include "handset/installer.h"

namespace kel::test {
namespace {

namespace fs = std::filesystem;

DeviceOptions Options(const fs::path& state, uint64_t cutAt = 0) {
  DeviceOptions o;
  o.stateDir = state;
  o.moduleDir = KEL_MODULE_DIR;
  o.cutPowerAtWrite = cutAt;
  return o;
}

// What the phone does on its way: boots (installing Kelvane at its first boot unless bare),
// then whatever `then` does on it.
struct Course {
  bool bare = false;
  std::function<void(Device&)> then;

  void On(Device& phone) const {
    sim::SetUpHandset(phone, sim::HandsetOptions{.installKelvane = !bare});
    if (phone.PowerOn() && then) then(phone);
  }
  // The writes the whole course makes on a copy of the state.
  uint64_t Writes(const fs::path& state) const {
    TempDir copy;
    fs::copy(state, copy.Path(), fs::copy_options::recursive);
    Device phone(Options(copy.Path()));
    On(phone);
    return phone.IsOn() ? phone.Core().storageWrites : 0;
  }
  // The course in a child process whose power is cut at the given write; false when the run
  // ended before it.
  bool CutAt(const fs::path& state, uint64_t write) const {
    const pid_t child = fork();
    if (child == 0) {
      Device phone(Options(state, write));
      On(phone);
      std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == kPowerCutStatus;
  }
};

// Where to cut: the first writes, then evenly over the rest of the run.
std::set<uint64_t> CutPoints(uint64_t first, uint64_t total, int count) {
  std::set<uint64_t> points;
  for (uint64_t w = first; w < first + 3 && w <= total; ++w) points.insert(w);
  for (int i = 1; i <= count; ++i) points.insert(first + (total - first) * i / (count + 1));
  return points;
}

std::vector<std::u16string> FilesBelow(const std::u16string& folder) {
  std::vector<std::u16string> found;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + u"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return found;
  do {
    const std::u16string path = folder + u"\\" + data.cFileName;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      for (const std::u16string& below : FilesBelow(path)) found.push_back(below);
    } else {
      found.push_back(path);
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return found;
}

// Kelvane's files on the phone: all of them named by its finished record, or none at all.
// Returns the record's state: 1 installed, 0 nothing there, -1 files without an owner.
int KelvaneState(Device& phone) {
  int state = -1;
  phone.RunOnThread([&] {
    std::vector<std::u16string> files = FilesBelow(sim::kKelvaneFolder);
    sim::InstalledProgram record;
    if (!sim::ReadInstalledProgram(sim::kKelvaneAppName, &record)) {
      state = files.empty() ? 0 : -1;
      return DWORD{0};
    }
    std::vector<std::u16string> listed = record.files;
    auto folded = [](std::vector<std::u16string>& v) {
      for (auto& s : v) s = FoldCase(s);
      std::sort(v.begin(), v.end());
    };
    folded(files);
    folded(listed);
    state = !record.underWay && files == listed ? 1 : -1;
    return DWORD{0};
  });
  return state;
}

// A first boot cut short at any write is finished by the next one: the phone is provisioned and
// Kelvane installed and running.
TEST(PowerCut, TheFirstBootFinishesAtTheNextBoot) {
  const Course firstBoot;
  TempDir measure;
  const uint64_t total = firstBoot.Writes(measure.Path());
  ASSERT_GT(total, 20u);
  for (uint64_t write : CutPoints(1, total, 6)) {
    SCOPED_TRACE("power cut at write " + std::to_string(write) + " of " + std::to_string(total));
    TempDir state;
    ASSERT_TRUE(firstBoot.CutAt(state.Path(), write));
    Device phone(Options(state.Path()));
    sim::SetUpHandset(phone);
    ASSERT_TRUE(phone.PowerOn());
    EXPECT_EQ(KelvaneState(phone), 1);
    bool running = false;
    for (const WindowInfo& w : TopLevelWindows(phone)) running = running || w.className == u"ORVENNA_KELVANE";
    EXPECT_TRUE(running);
    EXPECT_FALSE(fs::exists(state.Path() / "first-boot-under-way"));
    DWORD owner = 0;
    phone.RunOnThread([&] {
      WCHAR name[32] = {};
      DWORD size = sizeof(name);
      HKEY key;
      if (RegOpenKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Owner", 0, KEY_READ, &key) == ERROR_SUCCESS) {
        owner = RegQueryValueExW(key, u"Name", nullptr, nullptr, reinterpret_cast<LPBYTE>(name), &size) == ERROR_SUCCESS;
        RegCloseKey(key);
      }
      return DWORD{0};
    });
    EXPECT_EQ(owner, 1u) << "the first boot's settings are missing";
  }
}

// Every file of the phone's storage with its bytes, read on the host.
std::map<std::string, std::string> Storage(const fs::path& state) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(state / "root")) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    files[fs::relative(e.path(), state).string()] = bytes.str();
  }
  return files;
}

// A first boot cut short at any write leaves, once the next boot has finished it, the storage
// that a first boot never cut lays out: no document or shortcut stays empty or half written.
TEST(PowerCut, WhatTheFirstBootWritesIsWholeOnceTheNextBootFinishesIt) {
  Course firstBoot;
  firstBoot.bare = true;
  TempDir reference;
  uint64_t total = 0;
  {
    Device phone(Options(reference.Path()));
    firstBoot.On(phone);
    ASSERT_TRUE(phone.IsOn());
    total = phone.Core().storageWrites;
  }
  const std::map<std::string, std::string> whole = Storage(reference.Path());
  ASSERT_GT(whole.size(), 10u);
  for (uint64_t write = 1; write <= total; ++write) {
    SCOPED_TRACE("power cut at write " + std::to_string(write) + " of " + std::to_string(total));
    TempDir state;
    ASSERT_TRUE(firstBoot.CutAt(state.Path(), write));
    {
      Device phone(Options(state.Path()));
      firstBoot.On(phone);
      ASSERT_TRUE(phone.IsOn());
    }
    const std::map<std::string, std::string> after = Storage(state.Path());
    for (const auto& [file, bytes] : whole) {
      auto found = after.find(file);
      EXPECT_TRUE(found != after.end() && found->second == bytes)
          << file << (found == after.end() ? " is missing" : " holds " + std::to_string(found->second.size()) +
                                                                  " bytes of " + std::to_string(bytes.size()));
    }
    EXPECT_EQ(after.size(), whole.size());
  }
}

// An installation cut short at any write leaves either the finished installation or nothing:
// the next boot takes back what it had put in place, and it can be installed again.
TEST(PowerCut, AnInstallationIsCompleteOrTakenBack) {
  TempDir state;
  {
    Device phone(Options(state.Path()));
    sim::SetUpHandset(phone, sim::HandsetOptions{.installKelvane = false});
    ASSERT_TRUE(phone.PowerOn());
    ASSERT_TRUE(sim::InstallFile(phone, "Kelvane.kpk", sim::kKelvanePackage));
  }
  Course install;
  install.bare = true;
  install.then = [](Device& phone) {
    phone.StartProcess(sim::kInstallerProgram, std::u16string(u"/yes \"") + sim::kKelvanePackage + u"\"");
    phone.RunUntilIdle();
  };
  Course boot;
  boot.bare = true;
  const uint64_t booting = boot.Writes(state.Path());
  const uint64_t total = install.Writes(state.Path());
  ASSERT_GT(total, booting + 20);
  for (uint64_t write : CutPoints(booting + 1, total, 6)) {
    SCOPED_TRACE("power cut at write " + std::to_string(write) + " of " + std::to_string(total));
    TempDir cut;
    fs::copy(state.Path(), cut.Path(), fs::copy_options::recursive);
    ASSERT_TRUE(install.CutAt(cut.Path(), write));
    Device phone(Options(cut.Path()));
    sim::SetUpHandset(phone, sim::HandsetOptions{.installKelvane = false});
    ASSERT_TRUE(phone.PowerOn());
    const int after = KelvaneState(phone);
    EXPECT_NE(after, -1) << "files without an owner";
    if (after == 0) {
      install.then(phone);
      EXPECT_EQ(KelvaneState(phone), 1);
    }
  }
}

}  // namespace
}  // namespace kel::test

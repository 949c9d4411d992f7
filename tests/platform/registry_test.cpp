// The registry through its platform calls: the byte rules its readers rely on, names and paths,
// enumeration, deletion, and the file that keeps it across reboots and crashes.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "device_test.h"
#include "core/device_core.h"
#include "registry/registry_file.h"
#include "registry/registry_store.h"
#include <windows.h>

namespace kel::test {
namespace {

using Bytes = std::vector<BYTE>;

// Splits each UTF-16 code unit into low byte then high byte, so u"ab" gives 61 00 62 00. No
// terminator is added; a test that wants one stored must put it in the text and pass the length
// itself, since a view made from a bare literal stops at the first NUL.
Bytes TextBytes(std::u16string_view text) {
  Bytes b;
  for (char16_t c : text) {
    b.push_back(static_cast<BYTE>(c & 0xFF));
    b.push_back(static_cast<BYTE>(c >> 8));
  }
  return b;
}

// Least significant byte first, the order in which the registry hands a number back: 0x00420041
// gives 41 00 42 00.
Bytes DwordBytes(DWORD v) { return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}; }

struct Stored {
  LONG result;
  DWORD type;
  Bytes data;
};

// Reads a value the way careful callers do: ask the size, then read exactly that much.
Stored Query(HKEY key, const WCHAR* name) {
  // The type starts as a value that no test stores, so a query that failed to fill it in cannot
  // pass for REG_NONE, which is 0.
  Stored s{0, 0xDEAD, {}};
  DWORD size = 0;
  s.result = RegQueryValueExW(key, name, nullptr, &s.type, nullptr, &size);
  // On failure the data stays empty and the error code is kept; tests of missing or deleted keys
  // look only at the result.
  if (s.result != ERROR_SUCCESS) return s;
  // For an empty value the vector's data() may be null, which turns the second call into another
  // size query. The outcome is the same: success and no bytes.
  s.data.resize(size);
  s.result = RegQueryValueExW(key, name, nullptr, &s.type, s.data.data(), &size);
  s.data.resize(size);
  return s;
}

// Empty data may arrive here as a null pointer with size 0, and the registry has to accept that as
// an empty value.
LONG Set(HKEY key, const WCHAR* name, DWORD type, const Bytes& data) {
  return RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
}

// Binary mode keeps line ends as they are on disk, so texts can be compared byte for byte. A file
// that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // boot or a read can look at the file.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class RegistryTest : public DeviceTest {
 protected:
  // Creates the key or opens an existing one; the caller closes the handle. The check is an EXPECT
  // because ASSERT can only be used in functions that return void.
  HKEY Create(const WCHAR* path, HKEY root = HKEY_CURRENT_USER) {
    HKEY key;
    EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
    return key;
  }
  // Returns the raw result instead of checking it, because several tests expect the open to fail.
  // Only a successful open gives a handle to close.
  LONG Open(const WCHAR* path, HKEY* key, HKEY root = HKEY_CURRENT_USER) {
    return RegOpenKeyExW(root, path, 0, KEY_READ, key);
  }
  std::filesystem::path File() { return Phone().RegistryFile(); }
  // Switches the phone off, lays a registry file in its place and switches it on again; returns
  // what the phone journalled while it booted.
  std::vector<std::string> BootWithFile(const std::string& text) {
    // The phone goes off before the file is written, so whatever it saves up to that moment is
    // overwritten by the test's text and not the other way round.
    Phone().PowerOff();
    WriteFile(File(), text);
    // Counted after the power-off, so lines journalled while shutting down are left out. If there
    // are 40 lines here and 43 after the boot, the last three are returned.
    size_t before = Phone().JournalLines().size();
    EXPECT_TRUE(Phone().PowerOn());
    const auto& lines = Phone().JournalLines();
    return {lines.begin() + static_cast<long>(before), lines.end()};
  }
};

// Looks for a part of a line, not a whole one, so a damage report still matches when the journal
// adds more after it, such as the name of the kept copy.
bool Contains(const std::vector<std::string>& lines, std::string_view text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(RegistryTest, TextTooLongForTheBufferFailsAndLeavesItUntouched) {
  // An ASSERT that fails inside the lambda leaves only the lambda; the test body goes on after
  // OnPhone.
  OnPhone([] {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Orvenna\\Kelvane", 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    const std::u16string skin(40, u's');
    ASSERT_EQ(Set(key, u"skin", REG_SZ, TextBytes(skin)), ERROR_SUCCESS);  // 80 bytes, no terminator

    // One unit more than the size passed to the call, so a write past the stated end would show in
    // the last element.
    WCHAR buffer[33];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // Sizes are in bytes, not characters: 32 units make 64 bytes, 16 fewer than the 80 stored. The
    // failing call must still report the 80 that are needed.
    DWORD type = 0, size = 32 * 2;
    EXPECT_EQ(RegQueryValueExW(key, u"skin", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 80u);
    EXPECT_EQ(std::u16string(buffer, 33), std::u16string(33, u'#'));

    // With no data pointer the call only asks for the size, so it succeeds even though the size
    // passed in is 0.
    size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"skin", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 80u);

    // Exactly the stored bytes come back; no terminator is added after them.
    WCHAR exact[41];
    std::fill(std::begin(exact), std::end(exact), u'#');
    size = 80;
    EXPECT_EQ(RegQueryValueExW(key, u"skin", nullptr, &type, reinterpret_cast<BYTE*>(exact), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_EQ(std::u16string(exact, 40), skin);
    // The unit after the 40 stored ones keeps its filler. A reader that needs terminated text has
    // to add the terminator itself.
    EXPECT_EQ(exact[40], u'#');
    RegCloseKey(key);
  });
}

TEST_F(RegistryTest, NumberReadIntoATextBufferFillsTwoCodeUnits) {
  HKEY key = Create(u"SOFTWARE\\Orvenna\\Kelvane");
  // The number is chosen so that its bytes 41 00 42 00 read as the two code units 'A' and 'B' in a
  // text buffer.
  ASSERT_EQ(Set(key, u"lang_id", REG_DWORD, DwordBytes(0x00420041)), ERROR_SUCCESS);
  WCHAR buffer[33];
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  DWORD type = 0, size = 32 * 2;
  ASSERT_EQ(RegQueryValueExW(key, u"lang_id", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD(REG_DWORD));  // the type stored decides
  EXPECT_EQ(size, 4u);
  // Four bytes fill two units; the third still holds the filler, so nothing was written beyond the
  // reported size.
  EXPECT_EQ(std::u16string(buffer, 3), u"AB#");
  RegCloseKey(key);
}

TEST_F(RegistryTest, SetStoresExactlyTheBytesGivenAndRefusesBadData) {
  HKEY key = Create(u"Test");
  // The data deliberately does not suit its type: a number of two bytes, a text of three. The
  // registry must neither refuse, pad nor trim it. Texts with inner NULs are built with an
  // explicit length, as the literal alone would be cut at the first one.
  struct Case {
    const WCHAR* name;
    DWORD type;
    Bytes data;
  } cases[] = {
      {u"short dword", REG_DWORD, {1, 2}},
      {u"odd text", REG_SZ, {'a', 0, 'b'}},
      {u"with terminator", REG_SZ, TextBytes(std::u16string(u"ab\0", 3))},
      {u"empty", REG_BINARY, {}},
      {nullptr, REG_MULTI_SZ, TextBytes(std::u16string(u"a\0b\0\0", 5))},  // the default value
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Set(key, c.name, c.type, c.data), ERROR_SUCCESS);
    Stored s = Query(key, c.name);
    EXPECT_EQ(s.result, ERROR_SUCCESS);
    EXPECT_EQ(s.type, c.type);
    EXPECT_EQ(s.data, c.data);
  }
  EXPECT_EQ(Query(key, u"").data, cases[4].data);  // "" and null name the same value
  EXPECT_EQ(RegSetValueExW(key, u"v", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);

  // One byte more than 1 MiB, that is 1,048,577 bytes, is refused.
  Bytes big((1u << 20) + 1);
  EXPECT_EQ(Set(key, u"v", REG_BINARY, big), ERROR_INVALID_PARAMETER);
  // A null pointer was accepted above with size 0; with a size of 4 there is nothing to read those
  // bytes from, so the call is refused.
  EXPECT_EQ(RegSetValueExW(key, u"v", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(Set(key, u"v", 11, {1}), ERROR_INVALID_PARAMETER);
  // The limit on a value name lies between these two calls: 16384 characters are refused, 16383
  // are stored.
  EXPECT_EQ(Set(key, std::u16string(16384, u'n').c_str(), REG_DWORD, DwordBytes(1)),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(Set(key, std::u16string(16383, u'n').c_str(), REG_DWORD, DwordBytes(1)), ERROR_SUCCESS);
  EXPECT_EQ(Query(key, u"missing").result, ERROR_FILE_NOT_FOUND);
  // The variable only serves as a four-byte target here. Asking for data without passing a size is
  // refused, since the call could not tell how much room there is.
  DWORD size = 4;
  EXPECT_EQ(RegQueryValueExW(key, u"short dword", nullptr, nullptr, reinterpret_cast<BYTE*>(&size), nullptr),
            ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

TEST_F(RegistryTest, NamesIgnoreCaseKeepTheirFirstCaseAndPathsTolerateBackslashes) {
  HKEY key = Create(u"Software\\Orvenna\\Kelvane");
  ASSERT_EQ(Set(key, u"Skin", REG_SZ, TextBytes(u"blue")), ERROR_SUCCESS);
  // The second write finds the value made by the first: the data becomes "red" while the name
  // stays "Skin", which the enumeration below confirms.
  ASSERT_EQ(Set(key, u"SKIN", REG_SZ, TextBytes(u"red")), ERROR_SUCCESS);

  // The three spellings differ from the created path in case, in a leading backslash, and in a
  // doubled and a trailing backslash; all must reach the same key.
  for (const WCHAR* path : {u"SOFTWARE\\orvenna\\KELVANE", u"\\Software\\Orvenna\\Kelvane", u"Software\\\\Orvenna\\Kelvane\\"}) {
    HKEY same;
    ASSERT_EQ(Open(path, &same), ERROR_SUCCESS) << ToUtf8(path);
    EXPECT_EQ(Query(same, u"sKiN").data, TextBytes(u"red"));
    RegCloseKey(same);
  }
  HKEY itself;
  // A null path opens the key itself again under a second handle. Closing that handle must leave
  // the first one usable, as the calls below depend on it.
  ASSERT_EQ(RegOpenKeyExW(key, nullptr, 0, 0, &itself), ERROR_SUCCESS);
  EXPECT_EQ(Query(itself, u"skin").data, TextBytes(u"red"));
  RegCloseKey(itself);

  DWORD values = 0;
  ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                             nullptr, nullptr),
            ERROR_SUCCESS);
  // Both writes went to one value; a second one here would mean that names were compared by case.
  EXPECT_EQ(values, 1u);
  WCHAR name[16];
  // On input the size counts characters with the terminator, on output without it, so it is set
  // again before the next enumeration call.
  DWORD nameSize = 16;
  ASSERT_EQ(RegEnumValueW(key, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"Skin");
  HKEY parent;
  ASSERT_EQ(Open(u"SOFTWARE", &parent), ERROR_SUCCESS);
  nameSize = 16;
  // Index 0 is "Orvenna" only while nothing that sorts before it exists under this root's SOFTWARE
  // key. A default key added there would change what this call returns.
  ASSERT_EQ(RegEnumKeyExW(parent, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"Orvenna");

  HKEY k;
  EXPECT_EQ(Open(u"Software\\Nowhere", &k), ERROR_FILE_NOT_FOUND);
  // The variable was not initialised, so this shows that a failed open itself sets the handle to
  // null.
  EXPECT_EQ(k, HKEY());
  // A single path component of 256 characters is too long for opening as well as for creating.
  EXPECT_EQ(Open(std::u16string(256, u'k').c_str(), &k), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, std::u16string(256, u'k').c_str(), 0, nullptr, 0, 0,
                            nullptr, &k, nullptr),
            ERROR_INVALID_PARAMETER);
  RegCloseKey(parent);
  RegCloseKey(key);
}

TEST_F(RegistryTest, CreateMakesMissingParentsAndTellsNewFromExisting) {
  HKEY key;
  DWORD disposition = 0;
  // One call makes A, A\B and A\B\C; the disposition speaks of the last of them.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"\\A\\B\\C", 0, nullptr, 0, 0, nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
  RegCloseKey(key);
  // A\B was only made on the way to C, and is named in other case here, yet it counts as an
  // existing key.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"a\\b", 0, nullptr, 0, 0, nullptr, &key, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
  RegCloseKey(key);
  EXPECT_EQ(Open(u"A\\B\\C", &key, HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(Open(u"A", &key), ERROR_FILE_NOT_FOUND);  // the roots are separate trees
}

TEST_F(RegistryTest, EnumerationIsSortedWithoutRegardToCaseAndReportsShortBuffers) {
  HKEY key = Create(u"ControlPanel\\Profiles");
  // The subkeys are made out of order and in mixed case. A plain comparison of code units would
  // put "normal" last, after "Silent", while the list expected below has it second.
  for (const WCHAR* sub : {u"Silent", u"normal", u"Meeting", u"Outdoor"}) RegCloseKey(Create(sub, key));
  ASSERT_EQ(Set(key, u"ActiveProfile", REG_SZ, TextBytes(u"Normal")), ERROR_SUCCESS);
  ASSERT_EQ(Set(key, u"count", REG_DWORD, DwordBytes(4)), ERROR_SUCCESS);

  std::vector<std::u16string> names;
  WCHAR name[32];
  // The loop ends at ERROR_NO_MORE_ITEMS; the ASSERT stops it on any other failure, which might
  // otherwise repeat without end. The size is declared inside because each call overwrites it with
  // the length of the name.
  for (DWORD i = 0;; ++i) {
    DWORD size = 32;
    LONG r = RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(r, ERROR_SUCCESS);
    EXPECT_EQ(size, std::char_traits<char16_t>::length(name));
    names.emplace_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Meeting", u"normal", u"Outdoor", u"Silent"}));

  std::fill(std::begin(name), std::end(name), u'#');
  DWORD size = 7;  // "Meeting" needs 8 with its terminator
  EXPECT_EQ(RegEnumKeyExW(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  // The name is either delivered whole or not at all: a short buffer gets no cut-off part.
  EXPECT_EQ(name[0], u'#');

  // "Normal" is six units, 12 bytes, so four bytes are too few. The name would fit, but it too
  // must stay unwritten when the data does not.
  DWORD type = 0, dataSize = 4;
  BYTE data[12] = {};
  size = 32;
  EXPECT_EQ(RegEnumValueW(key, 0, name, &size, nullptr, &type, data, &dataSize), ERROR_MORE_DATA);
  EXPECT_EQ(dataSize, 12u);
  EXPECT_EQ(name[0], u'#');
  // Only the data size is set again. The name size is passed on as the failed call left it, so
  // that call must not have reduced it below the 14 characters that "ActiveProfile" needs with its
  // terminator.
  dataSize = 12;
  ASSERT_EQ(RegEnumValueW(key, 0, name, &size, nullptr, &type, data, &dataSize), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"ActiveProfile");
  EXPECT_EQ(Bytes(data, data + dataSize), TextBytes(u"Normal"));
  size = 32;
  // Without a data pointer the name and type can be read alone.
  ASSERT_EQ(RegEnumValueW(key, 1, name, &size, nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"count");
  EXPECT_EQ(type, DWORD(REG_DWORD));
  size = 32;
  EXPECT_EQ(RegEnumValueW(key, 2, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

  DWORD subKeys, maxSubKey, maxClass, values, maxName, maxData;
  ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, &maxClass, &values, &maxName,
                             &maxData, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 4u);
  EXPECT_EQ(maxSubKey, 7u);  // characters, without the terminator
  // The keys were all created without a class name.
  EXPECT_EQ(maxClass, 0u);
  EXPECT_EQ(values, 2u);
  // "ActiveProfile" has 13 characters, again without the terminator.
  EXPECT_EQ(maxName, 13u);
  EXPECT_EQ(maxData, 12u);  // bytes
  RegCloseKey(key);
}

TEST_F(RegistryTest, DeletingAKeyTakesItsSubkeysAndItsOpenHandlesFail) {
  // This handle is to a key two levels below the one deleted later, so the deletion has to reach
  // it through the tree.
  HKEY gadgets = Create(u"SOFTWARE\\Orvenna\\Kelvane\\Gadgets\\1");
  ASSERT_EQ(Set(gadgets, u"name", REG_SZ, TextBytes(u"Tockavel.dll")), ERROR_SUCCESS);
  HKEY parent = Create(u"SOFTWARE\\Orvenna");

  EXPECT_EQ(RegDeleteKeyW(parent, u"Missing"), ERROR_FILE_NOT_FOUND);
  // A path made only of backslashes names no subkey, so it is refused and does not delete the
  // parent itself.
  EXPECT_EQ(RegDeleteKeyW(parent, u"\\"), ERROR_INVALID_PARAMETER);
  ASSERT_EQ(RegDeleteKeyW(parent, u"KELVANE"), ERROR_SUCCESS);

  HKEY k;
  EXPECT_EQ(Open(u"SOFTWARE\\Orvenna\\Kelvane\\Gadgets\\1", &k), ERROR_FILE_NOT_FOUND);
  // A path to a deleted key is simply not found, but a handle opened before is told that its key
  // is gone. Reading, writing and creating below it all give that same error.
  EXPECT_EQ(Query(gadgets, u"name").result, ERROR_KEY_DELETED);
  EXPECT_EQ(Set(gadgets, u"name", REG_SZ, TextBytes(u"x")), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCreateKeyExW(gadgets, u"sub", 0, nullptr, 0, 0, nullptr, &k, nullptr), ERROR_KEY_DELETED);

  // A key made again under the same name is a new key: the old handle stays dead.
  RegCloseKey(Create(u"SOFTWARE\\Orvenna\\Kelvane\\Gadgets\\1"));
  EXPECT_EQ(Query(gadgets, u"name").result, ERROR_KEY_DELETED);
  // The handle outlives its key and still has to be closed. The first close succeeds; the second
  // finds the handle no longer valid.
  EXPECT_EQ(RegCloseKey(gadgets), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(gadgets), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY(0x12345678u)), ERROR_INVALID_HANDLE);
  EXPECT_EQ(Query(HKEY(0x80000004u), u"x").result, ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);  // roots are never closed
  RegCloseKey(parent);
}

// Values with every kind of content the file must carry: names and texts that need escaping,
// every byte value, data of lengths that do not suit their type.
struct Sample {
  const WCHAR* name;
  DWORD type;
  Bytes data;
};

// Called once to write the values and once to compare them after the reboot, so it must return the
// same list each time.
std::vector<Sample> Samples() {
  Bytes everyByte;
  // The counter is an int because a BYTE would wrap from 255 to 0 and the loop would not end. The
  // 256 bytes are also stored as text, where they make 128 code units.
  for (int b = 0; b < 256; ++b) everyByte.push_back(static_cast<BYTE>(b));
  // 0xD800 and 0xDC00 stand alone here and have no valid UTF-8 form, while 0xD83D 0xDE00 is a
  // proper pair. The array is passed on with its size, so the 0 in the middle does not cut it.
  const char16_t tricky[] = {u'"', u'%', u'\n', u'\r', u'\t', 0, 0xD800, u'x', 0xDC00, 0xD83D, 0xDE00, u'\\', 0x7F};
  return {
      {u"binary", REG_BINARY, everyByte},
      {u"binary as text", REG_SZ, everyByte},
      {u"tricky", REG_SZ, TextBytes(std::u16string_view(tricky, std::size(tricky)))},
      {u"table", REG_SZ, TextBytes(u"1,0x5B,1,0,\n2,0x70,2,500,\n")},
      {u"path", REG_SZ, TextBytes(u"\\Program Files\\Kelvane\\Kelvane.exe")},
      {u"odd", REG_SZ, {'a', 0, 'b'}},
      {u"number", REG_DWORD, DwordBytes(0xFFFFFFFFu)},
      {u"short number", REG_DWORD, {7}},
      {u"list", REG_MULTI_SZ, TextBytes(std::u16string(u"one\0two\0\0", 9))},
      {u"expand", REG_EXPAND_SZ, TextBytes(u"%windir%")},
      {u"none", REG_NONE, {}},
      {u"", REG_SZ, TextBytes(u"default")},
      {u"name \"with\" %25 and\nline", REG_DWORD, DwordBytes(1)},
  };
}

TEST_F(RegistryTest, ValuesSurviveARebootByteForByte) {
  OnPhone([] {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Test\\Ключ \"%\"\\\x263A", 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The test does not call RegFlushKey, so the values reach the file only if the phone saves
    // them by itself before or during the reboot.
    for (const Sample& s : Samples()) ASSERT_EQ(Set(key, s.name, s.type, s.data), ERROR_SUCCESS);
    RegCloseKey(key);
  });
  HKEY machine = Create(u"SOFTWARE\\Microsoft\\Shell\\Rai\\:MSStart", HKEY_LOCAL_MACHINE);
  ASSERT_EQ(Set(machine, u"1", REG_SZ, TextBytes(u"appman.exe -s BootApps :MSStart tpcutil.dll AMStart")),
            ERROR_SUCCESS);
  // A key without values must be written in its own right, since no value line would bring it
  // back.
  RegCloseKey(Create(u"Empty\\Leaf"));
  ASSERT_EQ(Set(HKEY_CURRENT_USER, u"on the root", REG_DWORD, DwordBytes(5)), ERROR_SUCCESS);

  Reboot();
  // Values that were written wrongly would show up as damage while loading, before any comparison
  // below.
  EXPECT_FALSE(Phone().JournalContains("registry-damaged"));
  HKEY key;
  // Opened with a small Cyrillic letter where the key was made with a capital, so ignoring case
  // must also work beyond ASCII and after a reload.
  ASSERT_EQ(Open(u"test\\ключ \"%\"\\\x263A", &key), ERROR_SUCCESS);
  for (const Sample& s : Samples()) {
    Stored got = Query(key, s.name);
    EXPECT_EQ(got.result, ERROR_SUCCESS) << ToUtf8(s.name);
    EXPECT_EQ(got.type, s.type) << ToUtf8(s.name);
    EXPECT_EQ(got.data, s.data) << ToUtf8(s.name);
  }
  RegCloseKey(key);
  ASSERT_EQ(Open(u"SOFTWARE\\Microsoft\\Shell\\Rai\\:MSStart", &key, HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  EXPECT_EQ(Query(key, u"1").data, TextBytes(u"appman.exe -s BootApps :MSStart tpcutil.dll AMStart"));
  RegCloseKey(key);
  EXPECT_EQ(Open(u"Empty\\Leaf", &key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(Query(HKEY_CURRENT_USER, u"on the root").data, DwordBytes(5));

  // The file is meant to be read by people.
  std::string file = ReadFile(File());
  // The expected lines fix parts of the format: keys with their full root name, backslashes in
  // texts as they are, numbers in unsigned decimal.
  EXPECT_NE(file.find("key HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shell\\Rai\\:MSStart\n"), std::string::npos);
  EXPECT_NE(file.find("\"path\" sz \"\\Program Files\\Kelvane\\Kelvane.exe\"\n"), std::string::npos);
  EXPECT_NE(file.find("\"number\" dword 4294967295\n"), std::string::npos);
}

// A write of what a value already holds leaves nothing to save; any other change is saved.
TEST_F(RegistryTest, OnlyAChangedValueIsSaved) {
  HKEY key = Create(u"SOFTWARE\\Orvenna\\Kelvane");
  ASSERT_EQ(Set(key, u"Skin", REG_SZ, TextBytes(u"Blue")), ERROR_SUCCESS);
  // Flushing here gives a clean registry and a known file, the starting point that each case below
  // is compared with and returned to.
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  const std::string saved = ReadFile(File());
  struct Case {
    const char* what;
    const WCHAR* name;
    DWORD type;
    Bytes data;
    bool changes;
  };
  const Case cases[] = {
      {"the same", u"Skin", REG_SZ, TextBytes(u"Blue"), false},
      {"the same, the name in other case", u"SKIN", REG_SZ, TextBytes(u"Blue"), false},
      {"other data", u"Skin", REG_SZ, TextBytes(u"Blun"), true},
      {"longer data", u"Skin", REG_SZ, TextBytes(u"Blue2"), true},
      {"another type, the same bytes", u"Skin", REG_EXPAND_SZ, TextBytes(u"Blue"), true},
      {"a new value", u"Other", REG_SZ, TextBytes(u"Blue"), true},
      {"a new empty value", u"Empty", REG_BINARY, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Set(key, c.name, c.type, c.data), ERROR_SUCCESS);
    // Asked straight after the write, before the phone's threads run and save the change, which
    // would clear the mark.
    EXPECT_EQ(Phone().Core().registry->Dirty(), c.changes);
    const Stored got = Query(key, c.name);
    EXPECT_EQ(got.type, c.type);
    EXPECT_EQ(got.data, c.data);
    // The phone writes what changed once its threads have run, and nothing when nothing did.
    const uint64_t writes = Phone().Core().storageWrites;
    Phone().RunUntilIdle();
    EXPECT_EQ(Phone().Core().storageWrites, writes + (c.changes ? 1 : 0));
    EXPECT_EQ(ReadFile(File()) != saved, c.changes);
    // Undoes the case so that the next one starts from the same state. Most cases made no "Other"
    // or "Empty" value, so the results of the deletes are not checked.
    ASSERT_EQ(Set(key, u"Skin", REG_SZ, TextBytes(u"Blue")), ERROR_SUCCESS);
    RegDeleteValueW(key, u"Other");
    RegDeleteValueW(key, u"Empty");
    ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    // The restored registry must give the same file byte for byte, whatever was done in between.
    // This is an ASSERT because a wrong starting point would falsify the cases that follow.
    ASSERT_EQ(ReadFile(File()), saved);
  }
  RegCloseKey(key);
}

TEST_F(RegistryTest, ASaveCutShortAtAnyStepLeavesTheOldOrTheNewRegistry) {
  HKEY key = Create(u"SOFTWARE\\Orvenna\\Kelvane");
  ASSERT_EQ(Set(key, u"state", REG_SZ, TextBytes(u"old")), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  // Both texts are taken from real saves, so each is a complete file that the phone can boot with.
  const std::string oldText = ReadFile(File());
  ASSERT_EQ(Set(key, u"state", REG_SZ, TextBytes(u"new")), ERROR_SUCCESS);
  // Makes the new file much longer than the old one and gives it a second value, whose presence
  // later tells which registry was loaded.
  ASSERT_EQ(Set(key, u"padding", REG_BINARY, Bytes(4096, 0x5A)), ERROR_SUCCESS);
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  const std::string newText = ReadFile(File());
  RegCloseKey(key);
  ASSERT_NE(oldText, newText);

  const SaveStep steps[] = {SaveStep::HalfWritten, SaveStep::Written, SaveStep::Flushed, SaveStep::Renamed,
                            SaveStep::Complete};
  // Each round starts again from the old file with the phone off, then stops a save of the new
  // text after the given step, as if power were lost there.
  for (SaveStep step : steps) {
    SCOPED_TRACE(static_cast<int>(step));
    Phone().PowerOff();
    WriteFile(File(), oldText);
    EXPECT_TRUE(SaveRegistryFile(File(), newText, step));
    // Relies on the steps being declared in the order they happen. Up to Flushed the new text is
    // only in the temporary file; from Renamed on it has taken the old one's place.
    const bool replaced = step >= SaveStep::Renamed;
    ASSERT_TRUE(Phone().PowerOn());
    EXPECT_FALSE(Phone().JournalContains("registry-damaged"));
    // Whatever the cut-off save left behind must be gone after the boot, or it would lie about
    // until some later save.
    EXPECT_FALSE(std::filesystem::exists(RegistryTempFile(File())));
    EXPECT_EQ(ReadFile(File()), replaced ? newText : oldText);
    ASSERT_EQ(Open(u"SOFTWARE\\Orvenna\\Kelvane", &key), ERROR_SUCCESS);
    EXPECT_EQ(Query(key, u"state").data, TextBytes(replaced ? u"new" : u"old"));
    // The padding exists only in the new registry, so the old state must come without it and no
    // mixture of both can pass.
    EXPECT_EQ(Query(key, u"padding").result, replaced ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
  }
}

TEST_F(RegistryTest, ADamagedFileIsReportedAndTheReadableRestKept) {
  const std::string head = "kelvane-registry 1\nkey HKEY_CURRENT_USER\\Test\n  \"before\" dword 1\n";
  const std::string tail = "  \"after\" dword 2\nend\n";
  // A bad value line costs only itself, but a bad key line also costs the values below it, as
  // their key is unknown. A last value with its line end is kept though "end" is missing; without
  // the line end it is dropped, since its number might be cut short. substr(19) takes off the
  // first line, "kelvane-registry 1" and its line end.
  struct Case {
    std::string file;
    std::string report;  // the journal line
    bool afterKept;
  } cases[] = {
      {head + "  \"bad\" sz \"a%zz\"\n" + tail, "registry-damaged 4 bad escape", true},
      {head + "  \"bad\" qword 5\n" + tail, "registry-damaged 4 unknown type", true},
      {head + "  \"bad\" dword 12a\n" + tail, "registry-damaged 4 bad number", true},
      {head + "  \"bad\" dword 4294967296\n" + tail, "registry-damaged 4 bad number", true},
      {head + "  \"bad\" binary hex:0\n" + tail, "registry-damaged 4 bad hex data", true},
      {head + "  \"bad\" sz \"open\n" + tail, "registry-damaged 4 unterminated text", true},
      {head + "  \"bad\" sz \"\xC3\x28\"\n" + tail, "registry-damaged 4 bad UTF-8 text", true},
      {head + "  \"bad\" sz \"x\" extra\n" + tail, "registry-damaged 4 unexpected text after the data", true},
      {head + "garbage\n" + tail, "registry-damaged 4 unknown line", true},
      {head + "key HKEY_NOWHERE\\Test\n" + tail, "registry-damaged 4 unknown root", false},
      {head + "key HKEY_CURRENT_USER\\\\Test\n" + tail, "registry-damaged 4 empty key name", false},
      {head + "  \"after\" dword 2\n", "registry-damaged 5 truncated file", true},
      {head + "  \"after\" dword 2", "registry-damaged 4 truncated file", false},
      {"kelvane-registry 1\n  \"after\" dword 2\n" + head.substr(19) + "end\n", "registry-damaged 2 value before any key",
       false},
      {"kelvane-registry 9\n" + head.substr(19) + tail, "registry-damaged 1 not a registry file", true},
      {head + tail + "more\n", "registry-damaged 6 text after the end line", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    std::vector<std::string> journal = BootWithFile(c.file);
    EXPECT_TRUE(Contains(journal, c.report));
    // Damage must not keep the phone from starting, whichever line is hit.
    ASSERT_TRUE(Phone().IsOn());
    HKEY key;
    ASSERT_EQ(Open(u"Test", &key), ERROR_SUCCESS);
    EXPECT_EQ(Query(key, u"before").data, DwordBytes(1));
    EXPECT_EQ(Query(key, u"after").result, c.afterKept ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Query(key, u"bad").result, ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
  }
}

// A damaged file is kept beside the registry, as it was, before the next save rewrites the
// registry with what could be read; every damaged boot keeps a copy of its own.
TEST_F(RegistryTest, ADamagedFileIsKeptAsANumberedCopyBeforeItIsRewritten) {
  const std::string damaged = "kelvane-registry 1\nkey HKEY_CURRENT_USER\\Test\n  \"bad\" qword 5\nend\n";
  // The same damaged text is booted twice, so the second round shows that a new number is taken
  // even when an identical copy already exists.
  for (int n = 1; n <= 2; ++n) {
    std::vector<std::string> journal = BootWithFile(damaged);
    const std::string copy = "registry.txt.damaged-" + std::to_string(n);
    EXPECT_TRUE(Contains(journal, "registry-damaged 3 unknown type; kept as " + copy));
    // Checked before anything is saved: the copy must exist by the end of the boot, while the
    // damaged text can still be had.
    ASSERT_EQ(ReadFile(StateDir() / copy), damaged);
    // A new key gives the flush something to write. It is new in the second round too, because the
    // boot file laid down again does not contain it.
    RegCloseKey(Create(u"Test\\Saved"));
    ASSERT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    EXPECT_NE(ReadFile(File()), damaged);
    EXPECT_EQ(ReadFile(StateDir() / copy), damaged);
  }
}

}  // namespace
}  // namespace kel::test

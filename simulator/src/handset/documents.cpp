// The documents a new phone holds: a few in "\My Documents" (texts, pictures, sounds, folders)
// and some on the storage card, among them names with blanks, '%', '&' and quotes.
#include <string>
#include <string_view>

#include <windows.h>

#include "handset/provision.h"

namespace kel::sim {

namespace {

using namespace std::string_view_literals;

// The start of a picture file, enough for the shell and the picture viewer to tell its kind.
// Binary contents are string_view literals (sv), which keep their zero bytes.
constexpr std::string_view kJpegStart = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xFF\xD9"sv;

struct Document {
  const char16_t* path;
  std::string_view content;
};
constexpr Document kDocuments[] = {
    {u"\\My Documents\\Shopping list.txt", "Milk\r\nBread\r\nCoffee\r\n"},
    {u"\\My Documents\\Notes.txt", "Call the garage on Monday.\r\n"},
    {u"\\My Documents\\Welcome.htm", "<html><body><h3>Welcome</h3><p>Your new phone.</p></body></html>"},
    {u"\\My Documents\\My Pictures\\Beach.jpg", kJpegStart},
    {u"\\My Documents\\My Pictures\\Birthday 2026.jpg", kJpegStart},
    {u"\\My Documents\\My Pictures\\Family\\Grandma & Grandpa.jpg", kJpegStart},
    {u"\\My Documents\\My Ringtones\\Chime.wav", "RIFF\x24\x00\x00\x00WAVEfmt "sv},
    {u"\\My Documents\\Templates\\Reply.txt", "Sorry, I can't talk now.\r\n"},
    {u"\\Storage Card\\Budget 100%.txt", "Rent 40%\r\nFood 25%\r\n"},
    {u"\\Storage Card\\Tom & Jerry.txt", "A cat and a mouse.\r\n"},
    {u"\\Storage Card\\Rock 'n' Roll.mp3", "ID3\x03\x00\x00\x00\x00\x00\x00"sv},
    {u"\\Storage Card\\Photos\\Mountains.jpg", kJpegStart},
    {u"\\Storage Card\\Photos\\River.jpg", kJpegStart},
};

// Creates every folder on the way to the file.
void MakeFoldersFor(const std::u16string& path) {
  for (size_t slash = path.find(u'\\', 1); slash != std::u16string::npos; slash = path.find(u'\\', slash + 1))
    CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
}

}  // namespace

void ProvisionDocuments() {
  for (const Document& d : kDocuments) {
    const std::u16string path = d.path;
    MakeFoldersFor(path);
    // Written afresh: this runs again when a power cut stopped the first boot, which may have
    // left a document made but not yet written.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, HANDLE());
    if (file == INVALID_HANDLE_VALUE) continue;
    DWORD written = 0;
    WriteFile(file, d.content.data(), static_cast<DWORD>(d.content.size()), &written, nullptr);
    CloseHandle(file);
  }
}

}  // namespace kel::sim

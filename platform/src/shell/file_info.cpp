// SHGetFileInfo: the name, kind and icon the shell shows for a file or folder.
#include <algorithm>

#include "core/device_core.h"
#include "files/api_support.h"
#include "gdi/icons.h"
#include "shell/command_line.h"
#include "shell/file_icons.h"
#include "shell/module_icons.h"
#include "shell/resolve.h"
#include "shell/shortcut_file.h"
#include <plat/files.h>
#include <plat/kernel.h>
#include <plat/registry.h>
#include <plat/shell.h>
#include <plat/text.h>

using namespace kel;

namespace {

constexpr int kMaxShortcutHops = 8;  // a shortcut to a shortcut to ...: a loop ends here

struct Look {
  ShellPicture kind = ShellPicture::Document;
  bool module = false;       // it shows the own icon of this module file; else the shell's picture of the kind
  std::u16string modulePath;
  struct stat moduleFile {};
};

// What a path names on the phone; a path that is none names nothing there.
HostEntry Resolved(const std::u16string& path) {
  HostEntry file;
  DWORD error = 0;
  if (!Files().Resolve(path, &file, &error)) {
    file = HostEntry{};
    file.phone = path;
  }
  return file;
}

// What a file looks like; it need not exist. (Taken whole: a program's path moves into its look.)
Look LookOf(HostEntry file, int hops) {
  Look look;
  if (file.IsDirectory()) {  // a shortcut's target may be a folder
    look.kind = ShellPicture::Folder;
    return look;
  }
  const std::u16string& path = file.phone;
  const std::u16string ext = ShellExtension(path);
  if (ext == u".LNK") {
    // A shortcut looks like what it starts; a shell command (":MSPIE") like its program.
    std::u16string line;
    look.kind = ShellPicture::Program;
    if (hops >= kMaxShortcutHops || !ReadShortcutFile(path, &line)) return look;
    CommandLine c = SplitCommandLine(line);
    if (!c.program.empty() && c.program.front() == u':') {
      ShellTarget target;
      intptr_t error = 0;
      if (!ResolveShellTarget(c.program, u"", &target, &error)) return look;
      c.program = target.program;
    } else if (c.program.find(u'\\') == std::u16string::npos) {
      c.program = u"\\Windows\\" + c.program;
    }
    return LookOf(Resolved(c.program), hops + 1);
  }
  if (ext.empty() || ext == u".EXE" || ext == u".DLL") {
    look.kind = ShellPicture::Program;
    look.module = file.exists;
    look.moduleFile = file.info;
    look.modulePath = std::move(file.phone);
    return look;
  }
  look.kind = PictureOfExtension(ext);
  return look;
}

// A part of path.
std::u16string_view DisplayName(std::u16string_view path, bool folder) {
  size_t slash = path.find_last_of(u'\\');
  std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
  if (name.empty()) return path;
  const std::u16string ext = ShellExtension(name);
  if (!folder && (ext == u".LNK" || ext == u".EXE")) name.remove_suffix(ext.size());
  return name;
}

std::u16string TypeName(std::u16string_view path, bool folder) {
  if (folder) return u"Folder";
  const std::u16string ext = ShellExtension(path);
  if (ext == u".LNK") return u"Shortcut";
  if (ext == u".EXE") return u"Application";
  std::u16string progId, name;
  if (!ext.empty() && ReadShellText(HKEY_CLASSES_ROOT, ext, nullptr, &progId) && !progId.empty() &&
      ReadShellText(HKEY_CLASSES_ROOT, progId, nullptr, &name) && !name.empty())
    return name;
  return ext.empty() ? u"File" : ext.substr(1) + u" File";
}

void CopyText(std::u16string_view text, WCHAR* out, size_t size) {
  const size_t n = std::min(text.size(), size - 1);
  std::copy_n(text.data(), n, out);
  out[n] = 0;
}

}  // namespace

DWORD_PTR SHGetFileInfo(LPCWSTR pathText, DWORD fileAttributes, SHFILEINFO* info, UINT infoSize, UINT flags) {
  const size_t length = pathText ? wcsnlen(pathText, MAX_PATH) : 0;
  if (!pathText || !info || infoSize != sizeof(SHFILEINFO) || length >= MAX_PATH) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string_view path(pathText, length);
  while (path.size() > 1 && path.back() == u'\\') path.remove_suffix(1);
  DWORD attributes = fileAttributes;
  HostEntry file;
  if (!(flags & SHGFI_USEFILEATTRIBUTES)) {
    // As GetFileAttributesW, keeping what it resolved for the look.
    DWORD error = 0;
    if (!Files().Resolve(path, &file, &error)) return Fail(error, DWORD_PTR{0});
    if (!file.exists) return Fail(ERROR_FILE_NOT_FOUND, DWORD_PTR{0});
    attributes = Files().Attributes(file.phone, file.info);
  }
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (flags & SHGFI_DISPLAYNAME) CopyText(DisplayName(path, folder), info->szDisplayName, std::size(info->szDisplayName));
  if (flags & SHGFI_TYPENAME) CopyText(TypeName(path, folder), info->szTypeName, std::size(info->szTypeName));
  if (flags & SHGFI_ATTRIBUTES) {
    info->dwAttributes = SFGAO_FILESYSTEM | (folder ? SFGAO_FOLDER : 0) |
                         (!folder && ShellExtension(path) == u".LNK" ? SFGAO_LINK : 0);
  }
  if (flags & (SHGFI_ICON | SHGFI_SYSICONINDEX)) {
    Look look;
    if (folder)
      look.kind = ShellPicture::Folder;
    else if (flags & SHGFI_USEFILEATTRIBUTES)
      look.kind = PictureOfExtension(ShellExtension(path));
    else
      look = LookOf(std::move(file), 0);
    info->iIcon = static_cast<int>(look.kind);
    if (flags & SHGFI_ICON) {
      DeviceCore& core = Core();
      const DeviceProfile& profile = core.device.Options().profile;
      const int size = (flags & SHGFI_SMALLICON) ? profile.smallIcon : profile.largeIcon;
      if (!core.moduleIcons) core.moduleIcons = std::make_unique<ModuleIcons>();
      Surface image;
      if (!look.module || !core.moduleIcons->Get(look.modulePath, look.moduleFile, size, &image))
        image = DrawShellPicture(look.kind, size);
      info->hIcon = AddIcon(*core.gdi, std::move(image), true, {0, 0});
      if (!info->hIcon) return 0;
    }
  }
  return 1;
}

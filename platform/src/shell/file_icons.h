// The shell's own pictures for what has no icon of its own: folders, documents, pictures,
// sounds, programs and web pages, drawn at whatever size the phone's icons have.
#pragma once

#include <string_view>

#include <kel/surface.h>

namespace kel {

// The values of SHFILEINFO.iIcon (KEL_SHELL_ICON_*).
enum class ShellPicture { Folder = 0, Document = 1, Picture = 2, Sound = 3, Program = 4, Web = 5 };

// The picture of a file by its extension (upper case with its dot, as ShellExtension gives it).
ShellPicture PictureOfExtension(std::u16string_view extension);
// The picture drawn on a transparent square of size x size pixels (straight alpha).
Surface DrawShellPicture(ShellPicture picture, int size);

}  // namespace kel

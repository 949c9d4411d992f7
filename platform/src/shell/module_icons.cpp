#include "shell/module_icons.h"

#include <algorithm>
#include <cstring>

#include "core/device_core.h"
#include "gdi/image/image_codec.h"
#include "gdi/raster.h"
#include "modules/module_table.h"

namespace kel {

namespace {

// The first icon resource of a module file, read from its resource table without running it.
bool DecodeModuleIcon(const std::u16string& path, Surface* image) {
  DWORD error = 0;
  Module* m = Core().modules->Open(path, nullptr, &error);
  if (!m || !m->resources) return false;
  for (uint32_t i = 0; i < m->resources->count; ++i) {
    const KelResource& r = m->resources->entries[i];
    if (r.typeName || r.typeId != 3 /* RT_ICON */) continue;
    DecodedImage picture;
    if (!DecodeImage(r.data, r.size, &picture, nullptr)) return false;
    image->width = picture.width;
    image->height = picture.height;
    image->pixels.assign(picture.pixels.begin(), picture.pixels.end());
    return true;
  }
  return false;
}

}  // namespace

bool ModuleIcons::Stamp::operator==(const Stamp& other) const {
  return bytes == other.bytes && written.tv_sec == other.written.tv_sec && written.tv_nsec == other.written.tv_nsec &&
         changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
}

bool ModuleIcons::Get(const std::u16string& phonePath, const struct stat& file, int size, Surface* icon) {
  size = std::max(size, 1);
  if (S_ISDIR(file.st_mode)) return false;
  const Stamp stamp{file.st_size, file.st_mtim, file.st_ctim};
  const HostFileId key{file.st_dev, file.st_ino};
  auto it = entries_.find(key);
  if (it == entries_.end() || !(it->second.stamp == stamp)) {
    if (it == entries_.end() && entries_.size() >= kMostEntries) entries_.clear();
    Entry& entry = entries_[key];
    entry = Entry{};
    entry.stamp = stamp;
    entry.found = DecodeModuleIcon(phonePath, &entry.picture);
    it = entries_.find(key);
  }
  Entry& entry = it->second;
  if (!entry.found) return false;
  const Surface* sized = nullptr;
  for (const Surface& s : entry.sized)
    if (s.width == size) sized = &s;
  if (!sized) {
    entry.sized.push_back(raster::Resample(entry.picture, size, size));
    sized = &entry.sized.back();
  }
  // The pixels copied at once: a copy of the vector would make them one by one.
  icon->width = sized->width;
  icon->height = sized->height;
  icon->pixels.resize(sized->pixels.size());
  std::memcpy(icon->pixels.data(), sized->pixels.data(), sized->pixels.size() * sizeof(uint32_t));
  return true;
}

}  // namespace kel

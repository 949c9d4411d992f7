#include "files/open_files.h"

#include <vector>

#include "core/device_core.h"

namespace kel {

OpenFiles::~OpenFiles() {
  // The phone switches off: what its programs left open is closed. Streams of the host's own
  // stay for the host to close.
  std::vector<FILE*> streams;
  for (const auto& [holder, e] : open_)
    if (e.stream && e.owner) streams.push_back(e.stream);
  open_.clear();
  for (FILE* stream : streams) std::fclose(stream);
}

void OpenFiles::Add(const void* holder, const struct stat& info, std::u16string_view phonePath, DWORD owner,
                    FILE* stream) {
  open_[holder] = Entry{info.st_dev, info.st_ino, FoldCase(phonePath), owner, stream};
}

void OpenFiles::Remove(const void* holder) { open_.erase(holder); }

bool OpenFiles::IsOpen(const struct stat& info) const {
  for (const auto& [holder, e] : open_)
    if (e.device == info.st_dev && e.inode == info.st_ino) return true;
  return false;
}

bool OpenFiles::AnyInside(std::u16string_view folder) const {
  const std::u16string prefix = FoldCase(folder) + u'\\';
  for (const auto& [holder, e] : open_)
    if (e.folded.size() > prefix.size() && e.folded.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

void OpenFiles::CloseStreamsOf(DWORD owner) {
  std::vector<FILE*> streams;
  for (const auto& [holder, e] : open_)
    if (e.stream && e.owner == owner) streams.push_back(e.stream);
  for (FILE* stream : streams) std::fclose(stream);  // each close takes its entry out
}

}  // namespace kel

// The drawing layer's state on a phone: created at power-on, released with it.
#include "gdi/gdi_state.h"

#include "core/device_core.h"
#include "gdi/cursor.h"
#include "gdi/dc.h"
#include "gdi/decoded_pictures.h"
#include "gdi/font_cache.h"
#include "gdi/icons.h"
#include "gdi/imaging.h"
#include "gdi/objects.h"

namespace kel {

namespace {

// Ids start far from the kernel's and stay below the system colour brushes' values.
constexpr uint32_t kFirstId = 0x0C000000u;
constexpr uint32_t kLastId = 0x3FFFFFFFu;

}  // namespace

Gdi::Gdi(DeviceCore& c)
    : core(c), fonts(std::make_unique<FontCache>()), decoded(std::make_unique<DecodedPictures>()), next_(kFirstId) {
  CreateStockObjects(*this);
  CreateSystemColours(*this);
  CreateStockCursors(*this);
  // Captures the core and not this layer, and looks up c.gdi when a process ends, so a call that
  // comes after the layer is gone does nothing.
  core.processes.OnProcessEnd([&c](Process& p) {
    if (c.gdi) c.gdi->ReleaseProcess(p.id);
  });
}

Gdi::~Gdi() {
  // Done in the body, while the object tables still exist.
  for (auto& [id, dc] : dcs) ReleaseSelections(*dc);
}

// The counter stops at the last id and does not wrap, which is what keeps handle values from being
// used twice.
uint32_t Gdi::NewId() { return next_ <= kLastId ? next_++ : 0; }

DWORD Gdi::CallerId() const {
  const Process* p = core.processes.Current();
  return p ? p->id : 0;
}

// DCs go first and give up their selections before the objects are erased. Only memory DCs are
// owned this way; other kinds stay. Stock objects and icons stay whoever owns them.
void Gdi::ReleaseProcess(DWORD processId) {
  for (auto it = dcs.begin(); it != dcs.end();) {
    if (it->second->kind == DcKind::Memory && it->second->owner == processId) {
      ReleaseSelections(*it->second);
      it = dcs.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(objects, [processId](const auto& e) { return !e.second->stock && e.second->owner == processId; });
  std::erase_if(icons, [processId](const auto& e) { return !e.second->stock && e.second->owner == processId; });
  std::erase_if(images, [processId](const auto& e) { return e.second->owner == processId; });
}

Gdi* GdiPtr() {
  DeviceCore* core = CorePtr();
  return core ? core->gdi.get() : nullptr;
}

}  // namespace kel

#include "core/app_state.h"

namespace {
AppState g_app;  // zeroed at program start, as a static record is
}

AppState* GetAppState() { return &g_app; }

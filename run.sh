#!/usr/bin/env bash
# Builds the simulated phone with Kelvane installed and starts it; arguments go to kelvane-sim.
# Without a display it plays the demo headless and writes screenshots to ./screenshots/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/setup.sh"
export CCACHE_DIR="${CCACHE_DIR:-$here/.ccache}"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$here/build" -j"$(nproc)"
exec "$here/build/bin/kelvane-sim" "$@"

#!/usr/bin/env bash
# The port check: compiles every source of the program, the gadget libraries (with the example
# gadget that authors copy) and the setup hooks for a real handset's SDK, that is MinGW-w64's
# Win32 headers with the phone's own headers (platform/include/ce) read after its windows.h, so
# that a port replaces platform/ and simulator/ and nothing else. Prints one line per file that
# does not compile, with its first error, then "port check: N of M files compile"; exits 0 only
# when all do.
set -euo pipefail
cd "$(dirname "$0")/.."

cxx=i686-w64-mingw32-g++
if ! command -v "$cxx" >/dev/null; then
  echo "port check: $cxx is missing (scripts/setup.sh installs it)" >&2
  exit 2
fi

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# What every source reads first: the desktop SDK's windows.h with the phone's additions. The
# phone's entry point takes its command line in UTF-16, which the desktop SDK calls wWinMain (its
# WinMain takes a narrow text).
cat >"$results/sdk.h" <<'END'
#include <windows_ce.h>
#define WinMain wWinMain
END

# The phone's SDK is Unicode only. The setup hooks' homepage address comes from the build; any
# text stands for it here.
flags=(-std=c++20 -DUNICODE -D_UNICODE "-DKEL_SETUP_HOMEPAGE=\"www.example\"" -Iplatform/include/ce
  -IKelvane -IGadgets -Ikel_setup)
# Compiled once, it makes each source a fraction of a second; should it fail, every source reads
# the header itself and shows the error.
"$cxx" "${flags[@]}" -x c++-header "$results/sdk.h" -o "$results/sdk.h.gch" 2>/dev/null || rm -f "$results/sdk.h.gch"
flags+=(-fsyntax-only -include "$results/sdk.h")

mapfile -t sources < <(find Kelvane Gadgets kel_setup examples/gadget -name '*.cpp' | LC_ALL=C sort)

# One compiler per core; each leaves the first error of a file that fails at the file's own path
# under $results/failed.
check() {
  local source=$1 out
  if ! out=$("$cxx" "${flags[@]}" "$source" 2>&1); then
    local first
    first=$(grep -m1 'error:' <<<"$out" || head -n1 <<<"$out")
    # An error in the source itself names it already; one in a header it includes does not.
    [[ $first == "$source:"* ]] || first="$source: $first"
    mkdir -p "$results/failed/$(dirname "$source")"
    echo "$first" >"$results/failed/$source"
  fi
}
export -f check
export cxx results
export flags_text="${flags[*]@Q}"
printf '%s\0' "${sources[@]}" |
  xargs -0 -n1 -P"$(nproc)" bash -c 'eval "flags=($flags_text)"; check "$1"' _

failed=0
for source in "${sources[@]}"; do
  if [ -f "$results/failed/$source" ]; then
    cat "$results/failed/$source"
    failed=$((failed + 1))
  fi
done
echo "port check: $((${#sources[@]} - failed)) of ${#sources[@]} files compile"
[ "$failed" -eq 0 ]

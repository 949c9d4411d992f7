#!/usr/bin/env bash
# The port check: compiles every source of the program, the gadget libraries and the setup hooks
# for a real handset's SDK, that is MinGW-w64's Win32 headers with the phone's own headers
# (platform/include/ce) read after its windows.h, so that a port replaces platform/ and
# simulator/ and nothing else. Prints one line per file that does not compile, with its first
# error, then "port check: N of M files compile"; exits 0 only when all do.
set -euo pipefail
cd "$(dirname "$0")/.."

cxx=i686-w64-mingw32-g++
if ! command -v "$cxx" >/dev/null; then
  echo "port check: $cxx is missing (scripts/setup.sh installs it)" >&2
  exit 2
fi

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# The phone's entry point takes its command line in UTF-16: the desktop SDK calls that one
# wWinMain (its WinMain takes a narrow text).
echo '#define WinMain wWinMain' >"$results/entry.h"

# The phone's SDK is Unicode only. The setup hooks' homepage address comes from the build; any
# text stands for it here.
flags=(-std=c++20 -fsyntax-only -DUNICODE -D_UNICODE "-DKEL_SETUP_HOMEPAGE=\"www.example\""
  -Iplatform/include/ce -include windows_ce.h -include "$results/entry.h" -IKelvane -IGadgets -Ikel_setup)

mapfile -t sources < <(find Kelvane Gadgets kel_setup -name '*.cpp' | LC_ALL=C sort)

# One compiler per core; each leaves the first error of a file that fails in its own result file.
check() {
  local source=$1 out
  if ! out=$("$cxx" "${flags[@]}" "$source" 2>&1); then
    local first
    first=$(grep -m1 -E '(fatal )?error:' <<<"$out" || head -n1 <<<"$out")
    echo "$source: $first" >"$results/$(tr / _ <<<"$source")"
  fi
}
export -f check
export cxx results
export flags_text="${flags[*]@Q}"
printf '%s\0' "${sources[@]}" |
  xargs -0 -n1 -P"$(nproc)" bash -c 'eval "flags=($flags_text)"; check "$1"' _

failed=0
for source in "${sources[@]}"; do
  result="$results/$(tr / _ <<<"$source")"
  if [ -f "$result" ]; then
    cat "$result"
    failed=$((failed + 1))
  fi
done
echo "port check: $((${#sources[@]} - failed)) of ${#sources[@]} files compile"
[ "$failed" -eq 0 ]

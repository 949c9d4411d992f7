#!/usr/bin/env bash
# Builds the fuzz programs (clang, build-fuzz/) and runs each for SECONDS, JOBS at a time, each
# from its own corpus (build-fuzz/corpus/NAME, kept between runs) seeded with the repository's
# files of its kind. Prints one table row per program: how long it ran, how many inputs it tried
# and whether it stayed clean; a crash leaves its input in build-fuzz/crashes/NAME/.
#
#   scripts/fuzz.sh [SECONDS [JOBS [NAME...]]]      defaults: 600 seconds, 2 at a time, all
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
jobs=${2:-2}
shift $(($# < 2 ? $# : 2))

export CCACHE_DIR="${CCACHE_DIR:-$PWD/.ccache}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKEL_FUZZ=ON -DKEL_TESTS=OFF -DKEL_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
ninja -C build-fuzz -j"$jobs" >/dev/null

corpus=../shared/corpus
seeds_of() {
  case $1 in
    fuzz_png) echo "$corpus/pngsuite" ;;
    fuzz_bmp) echo "$corpus/bmpsuite" ;;
    fuzz_html) echo "$corpus/html5lib" ;;
    fuzz_lang_file) echo deploy/langs ;;
    fuzz_skin_file) echo deploy/skins ;;
    fuzz_script) echo deploy/plugins ;;
    fuzz_scenario) echo tests/scenarios ;;
  esac
}

run_one() {
  local name=$1 seconds=$2
  local dir=build-fuzz/corpus/$name crashes=build-fuzz/crashes/$name log=build-fuzz/logs/$name.log
  mkdir -p "$dir" "$crashes" build-fuzz/logs
  local seeds=()
  for s in $(seeds_of "$name"); do [[ -d $s ]] && seeds+=("$s"); done
  local start=$SECONDS status=clean
  build-fuzz/bin/"$name" "$dir" "${seeds[@]}" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$crashes/" >"$log" 2>&1 || status="FAILED (see $log)"
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  printf '| %s | %d min | %s | %s |\n' "$name" $(((SECONDS - start + 30) / 60)) "${runs:-?}" "$status"
}
export -f run_one seeds_of
export corpus

names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
  for f in build-fuzz/bin/fuzz_*; do names+=("$(basename "$f")"); done
fi
echo "| target | ran | inputs tried | result |"
echo "|---|---|---|---|"
printf '%s\n' "${names[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2"' _ {} "$seconds"

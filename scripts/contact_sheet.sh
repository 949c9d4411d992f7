#!/usr/bin/env bash
# The contact sheet of every screen the scenarios and the picture tests produce, for review:
# each scenario of tests/scenarios is played on every handset (240x320, 176x220, 320x240), on
# version 5.2 and 4.20, in English and in Deutsch (its own profile and version lines give way to
# these), and the picture tests (the program's and the phone's controls') run once, on the three
# handsets. Each scenario gets one sheet, a row per handset, version and language in that order,
# the shots of a row in the order the scenario takes them;
# index.html names every row and lists the plays whose expectations did not all hold there
# (expected where a scenario was written for another handset).
#
#   scripts/contact_sheet.sh [BUILD_DIR [OUT_DIR]]      (build, contact-sheet; JOBS plays at once, 4)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
out=$(realpath -m "${2:-contact-sheet}")
sim="$build/bin/kelvane-sim"
sheet="$build/bin/kel-sheet"
for tool in "$sim" "$sheet" "$build/bin/kelvane_tests" "$build/bin/platform_tests"; do
  [[ -x "$tool" ]] || { echo "contact_sheet: $tool is missing; build first" >&2; exit 2; }
done
rm -rf "$out"
mkdir -p "$out/plays" "$out/sheets" "$out/pictures"

profiles=(240x320 176x220 320x240)
versions=(5.2 4.20)
languages=(English Deutsch)

# One play: the scenario without its own profile and version, on the given phone.
play() {
  local scenario=$1 profile=$2 version=$3 language=$4
  local name dir
  name=$(basename "$scenario" .scn)
  dir="$out/plays/$name/$profile-$version-$language"
  mkdir -p "$dir"
  {
    echo "profile $profile"
    echo "version $version"
    if [[ $language == Deutsch ]]; then
      echo 'reg set HKCU "SOFTWARE\Orvenna\Kelvane" "lang_id" sz "Deutsch.lang"'
    fi
    grep -v -E '^(profile|version) ' "$scenario"
  } > "$dir/play.scn"
  if ! "$sim" --scenario "$dir/play.scn" --out "$dir" > "$dir/log.txt" 2>&1; then
    echo "$name $profile $version $language" >> "$dir/failed"
  fi
}
export -f play
export out sim

for scenario in tests/scenarios/*.scn; do
  for profile in "${profiles[@]}"; do
    for version in "${versions[@]}"; do
      for language in "${languages[@]}"; do
        echo "$scenario $profile $version $language"
      done
    done
  done
done | xargs -P "${JOBS:-4}" -n 4 bash -c 'play "$@"' _

# The picture tests, the program's and the phone's controls', write their pictures where
# KEL_DOCS_DIR points.
for tests in kelvane_tests platform_tests; do
  KEL_DOCS_DIR="$out/pictures" "$build/bin/$tests" --gtest_filter='*Picture*' >> "$out/pictures/log.txt" 2>&1 || true
done

{
  echo "<!doctype html><meta charset=utf-8><title>Contact sheet</title><body style='background:#444;color:#eee'>"
  for scenario in tests/scenarios/*.scn; do
    name=$(basename "$scenario" .scn)
    # The shots in the order the scenario takes them.
    mapfile -t shots < <(grep -E '^shot ' "$scenario" | awk '{print $2}')
    (( ${#shots[@]} )) || continue
    args=()
    rows=()
    for profile in "${profiles[@]}"; do
      for version in "${versions[@]}"; do
        for language in "${languages[@]}"; do
          dir="$out/plays/$name/$profile-$version-$language"
          (( ${#args[@]} )) && args+=(--)
          for shot in "${shots[@]}"; do args+=("$dir/$shot"); done
          mark=""
          [[ -f $dir/failed ]] && mark=" (expectations failed: see plays/$name/$profile-$version-$language/log.txt)"
          rows+=("$profile $version $language$mark")
        done
      done
    done
    "$sheet" "$out/sheets/$name.png" "${args[@]}" 2> /dev/null || true
    echo "<h2>$name</h2><ol>"
    for row in "${rows[@]}"; do echo "<li>$row</li>"; done
    echo "</ol><img src='sheets/$name.png'>"
  done
  echo "<h2>Picture tests</h2>"
  for picture in "$out"/pictures/*.png; do
    [[ -f $picture ]] && echo "<img src='pictures/$(basename "$picture")' title='$(basename "$picture")'>"
  done
} > "$out/index.html"
echo "contact_sheet: $out/index.html"

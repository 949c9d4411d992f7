#!/usr/bin/env bash
# Kills the simulated phone (SIGKILL, as a power cut) at random moments of its first boot and of
# a package installation, boots it again from what was left, and checks that it is whole: the
# first boot finished with Kelvane installed, and Kelvane's files are there only with their
# finished record. The moments are spread over how long each takes uncut on this machine.
# Prints how many kills it survived out of how many.
#
#   scripts/power_cut.sh [RUNS]      default: 50 runs of each
set -uo pipefail
cd "$(dirname "$0")/.."
runs=${1:-50}
sim=${KEL_SIM:-build/bin/kelvane-sim}  # another build's, to compare
[[ -x $sim ]] || { echo "build first: $sim is missing" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'boot\n' >"$work/boot.scn"
printf 'bare\nboot\nfile copy Kelvane.kpk "\\Windows\\Kelvane.kpk"\n' >"$work/bare.scn"
printf 'boot\nrun "\\Windows\\wceload.exe" "/yes ""\\Windows\\Kelvane.kpk"""\n' >"$work/install.scn"
cat >"$work/installed.scn" <<'EOF'
boot
expect key HKLM "SOFTWARE\Apps\Orvenna Kelvane" exists
expect file "\Program Files\Kelvane\Kelvane.exe" exists
expect window "ORVENNA_KELVANE" "" hidden
expect reg HKCU "ControlPanel\Owner" "Name" = sz "Phone Owner"
EOF

# How long a scenario takes uncut, in milliseconds.
duration() {
  local start end
  start=$(date +%s%N)
  "$sim" --scenario "$1" --state "$2" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000 + 1))
}

# Plays a scenario and kills it after a random time within max_ms; true when the kill came
# before the scenario ended by itself.
kill_during() {
  local scenario=$1 state=$2 max_ms=$3
  "$sim" --scenario "$scenario" --state "$state" >/dev/null 2>&1 &
  local pid=$!
  sleep "$(awk -v r=$RANDOM -v m="$max_ms" 'BEGIN { printf "%.3f", r / 32768 * m / 1000 }')"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [[ $? -eq 137 ]]
}

# Kelvane's files are on the phone only with their finished record (after a boot that recovered).
owned() {
  local state=$1 record
  record=$(awk '/^key HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Orvenna Kelvane$/ { on = 1; found = 1; next }
                /^key / { on = 0 } on && /"Installing"/ { under = 1 }
                END { print found ? (under ? "under-way" : "finished") : "none" }' "$state/registry.txt")
  local files=0
  [[ -d "$state/root/Program Files/Kelvane" ]] && files=$(find "$state/root/Program Files/Kelvane" -type f | wc -l)
  [[ ($record == finished && $files -gt 0) || ($record == none && $files -eq 0) ]]
}

boot_ms=$(duration "$work/boot.scn" "$work/measure-boot")
boot_ok=0 boot_cut=0
for ((i = 1; i <= runs; ++i)); do
  state="$work/first-$i"
  kill_during "$work/boot.scn" "$state" "$boot_ms" && boot_cut=$((boot_cut + 1))
  if "$sim" --scenario "$work/installed.scn" --state "$state" >/dev/null 2>&1; then
    boot_ok=$((boot_ok + 1))
  else
    echo "first boot, run $i: not whole, state kept in /tmp/power-cut-first-$i-$$" >&2
    cp -r "$state" "/tmp/power-cut-first-$i-$$"
  fi
done

"$sim" --scenario "$work/bare.scn" --state "$work/bare" >/dev/null 2>&1 || { echo "no bare phone" >&2; exit 2; }
cp -r "$work/bare" "$work/measure-install"
install_ms=$(duration "$work/install.scn" "$work/measure-install")
install_ok=0 install_cut=0
for ((i = 1; i <= runs; ++i)); do
  state="$work/install-$i"
  cp -r "$work/bare" "$state"
  kill_during "$work/install.scn" "$state" "$install_ms" && install_cut=$((install_cut + 1))
  "$sim" --scenario "$work/boot.scn" --state "$state" >/dev/null 2>&1
  if owned "$state"; then
    install_ok=$((install_ok + 1))
  else
    echo "installation, run $i: files without their record, state kept in /tmp/power-cut-install-$i-$$" >&2
    cp -r "$state" "/tmp/power-cut-install-$i-$$"
  fi
done

echo "first boot: survived $boot_ok of $runs kills ($boot_cut of them before the boot had ended)"
echo "installation: survived $install_ok of $runs kills ($install_cut of them before it had ended)"
[[ $boot_ok -eq $runs && $install_ok -eq $runs ]]

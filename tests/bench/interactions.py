#!/usr/bin/env python3
"""What one interaction costs on the simulated phone, counted in instructions by callgrind.

Each row is a scenario: a phone is set up and booted, brought to where the interaction starts,
and then plays its cycle of keys N times, and again 2N times; the difference of the two counts,
divided by N, is what one cycle costs from its first key down until the phone is idle after its
last. Virtual time and the one simulated CPU make the count the same on every run. The per-item
rows do this at two sizes and divide the difference by the difference of the sizes. The memory
rows are the most the phone's process held (resident) with the big list open, run without
callgrind, on a phone whose files and registry a first run laid down.

    tests/bench/interactions.py [--sim build/bin/kelvane-sim] [--cycles N] [ROW ...]

prints a Markdown table; ROW picks rows by the start of their key (viewer, start, appearance,
tasks, gadgets, move, taskbar, programs, files, contacts, tasks-per, tasks-off, memory).
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

KEY = 'HKCU "SOFTWARE\\Orvenna\\Kelvane"'
# No animation and no deskbar, so that Home opens the taskbar on the home screen too.
PLAIN = [f'reg set {KEY} "animation" dword 0', f'reg set {KEY} "on_homescreen" dword 0']
# The keys are tapped: a held key costs the program's polling for its release, the finger's time.
def press(*keys):
    return [f"press {k} hold 1" for k in keys]


START = press("HOME", "SOFT1")             # the Start menu over the taskbar
CONTROL_PANEL = press("RIGHT", "6") + press("DOWN") * 5  # Settings .. Appearance


def shortcuts(count):
    """count shortcuts to Notes in the Start Menu folder, which All Programs shows."""
    folder = "\\Windows\\Start Menu"
    return [f'file put "{folder}\\Program {1000 + i}.lnk" "18#""\\Windows\\notes.exe"""' for i in range(count)]


def documents(count):
    lines = [f'reg set {KEY} "my_documents" sz "\\Bench"']
    return lines + [f'file put "\\Bench\\Document {1000 + i}.txt" "x"' for i in range(count)]


def contacts(count):
    lines = []
    for i in range(count):
        key = f'HKLM "System\\Contacts\\{100 + i}"'
        lines += [f'reg set {key} "FirstName" sz "Anna{i}"', f'reg set {key} "LastName" sz "Berg{i}"',
                  f'reg set {key} "MobileTelephoneNumber" sz "+46 70 {100000 + i}"']
    return lines


# Every program of the handset with a window that the task manager lists (cprog is excluded); its
# page holds 9 of them, and shows a scroll bar from 10 on.
PROGRAMS = ["tmail", "pimg", "sync", "calendar", "calc", "notes", "poutlook", "sndmgr", "marbles", "iexplore",
            "settings"]


def programs(count):
    """The first count programs, the first started last: the task manager lists the last started
    first, so that a page shows the same programs at both sizes and the ones added lie below it."""
    return [f'run "\\Windows\\{p}.exe"' for p in reversed(PROGRAMS[:count])]


# key, label, setup before boot (size), prelude after boot, cycle, [row whose cycle is subtracted]
ROWS = [
    ("viewer", "open the plugin viewer (Resources Info)", None, press("HOME"), press("ACTION", "BACK")),
    ("start", "open the Start menu", None, press("HOME"), press("SOFT1", "BACK")),
    ("appearance-path", None, None, [], START + CONTROL_PANEL + press("BACK", "BACK", "BACK")),
    ("appearance", "open the Appearance page and OK", None, [],
     START + CONTROL_PANEL + press("ACTION") + ["wait 500"] + press("SOFT1") + ["wait 1000"], "appearance-path"),
    ("tasks", "open the task manager (no extra programs)", None, press("HOME"), press("SOFT2", "BACK")),
    ("gadgets", "open the gadget bar", None, press("HOME"), press("RIGHT", "BACK")),
    ("move", "a move in a list (a folder of 20 files)", lambda n: documents(20), START + press("RIGHT", "1"),
     press("DOWN")),
    ("taskbar", "taskbar open/close", None, [], press("HOME", "BACK")),
]
# key, label, setup (size), prelude, cycle, the two sizes[, cycles: rows of few items need more
# to rise above the few thousand instructions that one run differs from the next]
PER_ITEM = [
    ("programs", "All Programs, per shortcut", shortcuts, START, press("0", "BACK"), (1000, 2000)),
    ("files", "file explorer, per file", documents, START + press("RIGHT"), press("1", "BACK"), (1000, 2000)),
    ("contacts", "contacts, per contact", contacts, START, press("TALK", "BACK"), (500, 1000)),
    ("tasks-per", "task manager, per program", programs, ["run \"\\Program Files\\Kelvane\\Kelvane.exe\" \"Taskbar\""],
     press("SOFT2", "BACK"), (3, 9), 16),
    ("tasks-off", "task manager, per program off screen", programs,
     ["run \"\\Program Files\\Kelvane\\Kelvane.exe\" \"Taskbar\""], press("SOFT2", "BACK"), (10, 11), 16),
]
MEMORY = [
    ("memory-files", "a folder of 10,000 files open", documents(10000), START + press("RIGHT", "1")),
    ("memory-contacts", "10,000 contacts open", contacts(10000), START + press("TALK")),
]


def scenario(setup, prelude, cycle, times):
    # Programs can only be started once the phone is on.
    before = [line for line in setup if not line.startswith("run ")]
    after = [line for line in setup if line.startswith("run ")]
    return "\n".join(PLAIN + before + ["boot"] + after + prelude + cycle * times) + "\n"


def run(sim, text, callgrind):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "bench.scn")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        command = [sim, "--scenario", path, "--out", tmp]
        if callgrind:
            command = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={tmp}/cg.out"] + command
        child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        out, err = child.communicate()
        if child.returncode != 0:
            sys.exit(f"the scenario failed ({child.returncode}):\n{out}{err[-2000:]}")
        if not callgrind:
            return None
        found = re.search(r"Collected : (\d+)", err)
        if not found:
            sys.exit("callgrind printed no count:\n" + err[-2000:])
        return int(found.group(1))


def per_cycle(sim, setup, prelude, cycle, n):
    once = run(sim, scenario(setup, prelude, cycle, n), True)
    twice = run(sim, scenario(setup, prelude, cycle, 2 * n), True)
    return (twice - once) / n


# A child's peak counts the memory of the process it was forked from, and this script holds every
# scenario: the simulator is forked from a small interpreter instead, which prints its peak.
SPAWN = """import os, sys
pid = os.fork()
if pid == 0:
    fd = os.open(os.devnull, os.O_WRONLY)
    os.dup2(fd, 1)
    os.dup2(fd, 2)
    os.execv(sys.argv[1], sys.argv[1:])
_, status, usage = os.wait4(pid, 0)
print(status, usage.ru_maxrss)
"""


def peak_memory(sim, setup, prelude):
    """The most the phone's process held with the list open. A first run lays the phone's files and
    registry down and switches it off; the measured run boots that phone again and opens the list,
    so that the thousands of setup lines, which the scenario player keeps, are not counted."""
    with tempfile.TemporaryDirectory() as tmp:
        state = os.path.join(tmp, "state")
        for name, text in (("setup", scenario(setup, [], [], 0)), ("measured", "boot\n" + "\n".join(prelude) + "\n")):
            path = os.path.join(tmp, f"{name}.scn")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            command = [sys.executable, "-I", "-S", "-c", SPAWN, sim, "--scenario", path, "--out", tmp, "--state", state]
            status, peak = map(int, subprocess.run(command, capture_output=True, text=True, check=True).stdout.split())
            if status != 0:
                sys.exit(f"the memory scenario ({name}) failed ({status})")
        return peak * 1024


def mega(count):
    return f"{count / 1e6:.2f}M"


def kilo(count):
    return f"{count / 1e3:.1f}k"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--sim", default="build/bin/kelvane-sim")
    parser.add_argument("--cycles", type=int, default=2)
    parser.add_argument("rows", nargs="*")
    args = parser.parse_args()
    wanted = lambda key: not args.rows or any(key.startswith(r) for r in args.rows)
    print("| Interaction | Instructions |")
    print("|---|---|")
    rows = {row[0]: row for row in ROWS}
    costs = {}

    def cost_of(key):
        if key not in costs:
            _, _, setup, prelude, cycle, *_ = rows[key]
            costs[key] = per_cycle(args.sim, setup(0) if setup else [], prelude, cycle, args.cycles)
        return costs[key]

    for key, label, _, _, _, *base in ROWS:
        if label and wanted(key):
            cost = cost_of(key) - (cost_of(base[0]) if base else 0)
            print(f"| {label} | {mega(cost)} |", flush=True)
    for key, label, setup, prelude, cycle, (small, large), *cycles in PER_ITEM:
        if not wanted(key):
            continue
        n = max([args.cycles] + cycles)
        a = per_cycle(args.sim, setup(small), prelude, cycle, n)
        b = per_cycle(args.sim, setup(large), prelude, cycle, n)
        print(f"| {label} ({small} and {large}) | {kilo((b - a) / (large - small))} "
              f"(one cycle: {mega(a)} and {mega(b)}) |", flush=True)
    for key, label, setup, prelude in MEMORY:
        if wanted(key):
            print(f"| memory: {label} | {peak_memory(args.sim, setup, prelude) / 2**20:.1f} MB resident |", flush=True)


if __name__ == "__main__":
    main()

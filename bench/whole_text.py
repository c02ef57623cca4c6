#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The window's whole-text steps beside the command-line filter doing the same
work on the same bytes, in one go.

Usage: whole_text.py BUILD_DIR FOLDER RUN [RUN ...]

Each RUN is the arguments of voskelin-open-file (MEGABYTES, then --shape,
--form, --accessible). The run opens its file in the window, saves it, exports
the cloud and reads it back (its files kept in FOLDER); then, on the same
files, the filter converts the text into a file (encode --text > file), into
nothing (> /dev/null), the export back into text (decode --text), and cp
copies the file; each step's best of WHOLE_TEXT_ROUNDS rounds (2 unless
set), the window's and the filter's alike. Prints, for each run, a row per
goal:
  Open Text <= 1.3x encode --text FILE > /dev/null
  Save Text As <= 1.3x cp
  Save Text As <= 1.3x cp, then sync of the copy (a save is on the disk
    before it replaces the file; cp leaves the copy in the system's cache)
  Export Binary Data <= 1.3x encode --text FILE > file
  Export Binary Data <= 1.3x encode --text FILE > file, then sync of the file
  Binary to Text <= 1.2x decode --text cloud > file
and, at 1 GiB, opened in 15 s or less, the run's peak (from GNU time) at
1.4x the file or less (2.5 GiB or less for a file of another --shape), and
in every run whether the export is the filter's cloud byte for byte (its
final line feed written CR LF, as every export ends) and the saved file the
opened one's bytes. Exit status 0 when every goal is met."""

import os
import re
import shutil
import subprocess
import sys
import time

GOALS = (("open", "Open Text", "encode --text FILE > /dev/null", 1.3),
         ("save", "Save Text As", "cp FILE", 1.3),
         ("durable", "Save Text As", "cp FILE && sync COPY", 1.3),
         ("export", "Export Binary Data", "encode --text FILE > file", 1.3),
         ("synced", "Export Binary Data", "encode --text FILE > file && sync file", 1.3),
         ("back", "Binary to Text", "decode --text cloud > file", 1.2))

LINE = re.compile(
    r"^(\d+) MB file \((.*?)\): opened and painted in (\d+) ms .*?; saved in (\d+) ms, (.*?); "
    r".*?export (\d+) ms .*?Binary to Text (\d+) ms .*?, text (.*?); .*$", re.M)


def timed(command, output=None):
    """Seconds the command took, its standard output into output."""
    with open(output or os.devnull, "wb") as out:
        start = time.perf_counter()
        subprocess.run(command, stdout=out, stderr=subprocess.DEVNULL, check=True)
        return time.perf_counter() - start


def same_cloud(export, filters):
    """Whether the export is the filter's cloud with its line feed as CR LF."""
    size = os.path.getsize(filters)
    if size == 0 or os.path.getsize(export) != size + 1:
        return False
    with open(export, "rb") as f:
        f.seek(size - 1)
        if f.read() != b"\r\n":
            return False
    return subprocess.run(["cmp", "-s", "-n", str(size - 1), export, filters]).returncode == 0


def main():
    build, folder, runs = sys.argv[1], sys.argv[2], sys.argv[3:]
    window = os.path.join(build, "bench", "voskelin-open-file")
    cloud = os.path.join(build, "cli", "voskelin-cloud")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    all_met = True

    def row(case, value, goal, met):
        nonlocal all_met
        all_met = all_met and met
        print(f"| {case} | {value} | - | - | {goal} | {'yes' if met else 'NO'} |", flush=True)

    rounds = int(os.environ.get("WHOLE_TEXT_ROUNDS", "2"))
    for run in runs:
        words = run.split()
        window_s, filter_s, whole, found = {}, {}, 0, None
        # Each step's best of the rounds, the window's and the filter's alike;
        # the peak, the highest.
        for _ in range(rounds):
            os.makedirs(folder, exist_ok=True)
            done = subprocess.run(["/usr/bin/time", "-f", "peak memory: %M KiB", window, *words,
                                   "--keep", folder], env=env, capture_output=True, text=True)
            output = done.stdout + done.stderr
            found = LINE.search(output)
            peak = re.search(r"peak memory: (\d+) KiB", output)
            if not found or not peak:
                break
            whole = max(whole, int(peak[1]) / 1024)
            this_round = {"open": int(found[3]) / 1000, "save": int(found[4]) / 1000,
                          "durable": int(found[4]) / 1000,
                          "export": int(found[6]) / 1000, "synced": int(found[6]) / 1000,
                          "back": int(found[7]) / 1000}
            text = os.path.join(folder, "large.txt")
            export = os.path.join(folder, "large-cloud.txt")
            form = [] if "--form" not in words else words[words.index("--form") + 1]
            flags = []
            if form:
                flags += ["--width", "8"] if form.startswith("eight") else []
                flags += ["--utf8"] if form.endswith("utf8") else []
            filters = os.path.join(folder, "filter-cloud.txt")
            copy = os.path.join(folder, "copy.txt")
            back = os.path.join(folder, "back.txt")
            filter_round = {
                "open": timed([cloud, "encode", "--text", *flags, text]),
                "export": timed([cloud, "encode", "--text", *flags, text], filters),
                "synced": timed(["sh", "-c", 'out=$0 p=$1; shift; '
                                 '"$p" encode --text "$@" > "$out" && sync "$out"',
                                 filters, cloud, *flags, text]),
                "save": timed(["cp", text, copy]),
                "durable": timed(["sh", "-c", 'rm -f "$2" && cp "$1" "$2" && sync "$2"',
                                  "sh", text, copy]),
                "back": timed([cloud, "decode", "--text",
                               *(["--utf8"] if "--utf8" in flags else []), export], back)}
            for key, value in this_round.items():
                window_s[key] = min(window_s.get(key, value), value)
            for key, value in filter_round.items():
                filter_s[key] = min(filter_s.get(key, value), value)
            same = same_cloud(export, filters)
            shutil.rmtree(folder)
        if not found or not peak:
            row(f"voskelin-open-file {run}", "did not finish", "finishes", False)
            print(output, file=sys.stderr)
            continue
        megabytes, name = int(found[1]), f"{found[1]} MB file ({found[2]})"
        for key, step, peer, goal in GOALS:
            ratio = window_s[key] / filter_s[key]
            row(f"{name}: {step} against {peer}", f"{window_s[key]:.2f} s / {filter_s[key]:.2f} s "
                f"= {ratio:.2f}x", f"<= {goal}x", ratio <= goal)
        if megabytes >= 1024:
            row(f"{name}: opened (s)", f"{window_s['open']:.1f}", "<= 15", window_s["open"] <= 15)
        if megabytes >= 1024:
            # A file of sentences, the run the ratios are measured on, at
            # 1.4x the file; a file of any shape within 2.5 GiB.
            limit = 1.4 * megabytes if "--shape" not in words else 2560
            row(f"{name}: peak of the whole run (MiB)", f"{whole:.0f}", f"<= {limit:.0f}",
                whole <= limit)
        else:
            row(f"{name}: peak of the whole run (MiB)", f"{whole:.0f}", "-", True)
        row(f"{name}: export is the filter's cloud, saved text the file's bytes",
            f"{'yes' if same else 'no'}, {found[5]}, text {found[8]}", "yes, as in the file",
            same and found[5] == "bytes as in the file" and found[8] == "back unchanged")
    return 0 if all_met else 1


if __name__ == "__main__":
    sys.exit(main())

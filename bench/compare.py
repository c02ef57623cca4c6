#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Times voskelin-cloud against coreutils basenc, side by side, and reads the
window and engine figures of voskelin-bench; prints one table of goals.

Usage: compare.py VOSKELIN_CLOUD BENCH_JSON [RUNS]"""

import json
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile

MIB = 1024 * 1024
SENTENCES = (
    "The quick brown fox jumps over the lazy dog. A binary cloud writes every "
    "character as its byte code in base two, so each letter becomes a word of "
    "ones and zeros. Typing in the upper memo refreshes the lower one at once; "
    "pasting a whole chapter should feel just as immediate.\n"
)


# Some words of the text form's benchmark are not ASCII: each of their
# characters takes two or three bytes of UTF-8, as in most languages' texts.
ACCENTED = "Grüße aus Köln, à bientôt: 5 € für den Café, ein Gruß an Ωmega.\n"


def write_text(path, size, sentences=SENTENCES):
    block = (sentences * (MIB // len(sentences) + 1)).encode()[:MIB]
    with open(path, "wb") as f:
        written = 0
        while written < size:
            part = block[: size - written]
            f.write(part)
            written += len(part)


def run_to(command, out_path):
    with open(out_path, "wb") as out:
        subprocess.run(command, stdout=out, check=True)


def alternate(ours, peer, runs, folder, output="null"):
    """Median seconds of each over rounds that alternate which goes first, so
    that both meet the same machine. hyperfine times each run without a shell
    in between, after one warm-up run of each; each writes to output (null, or
    a file's path)."""
    report = os.path.join(folder, "hyperfine.json")
    times = {"ours": [], "peer": []}
    for round_number in range(runs):
        order = [("ours", ours), ("peer", peer)]
        if round_number % 2:
            order.reverse()
        subprocess.run(["hyperfine", "-N", "--style", "none", "--warmup", "1", "--runs", "3",
                        "--output", output, "--export-json", report] + [shlex.join(c) for _, c in order],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(report) as f:
            results = json.load(f)["results"]
        for (name, _), result in zip(order, results):
            times[name].extend(result["times"])
    return statistics.median(times["ours"]), statistics.median(times["peer"])


def peak_kib(command):
    result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, check=True, text=True)
    return int(result.stderr.strip().splitlines()[-1])


def bench_medians(path):
    with open(path) as f:
        data = json.load(f)
    medians = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name", "median") != "median":
            continue
        name = b.get("run_name", b["name"]).split("/iterations")[0]
        unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        medians[name] = b["real_time"] * unit
    return medians


def main():
    cloud_tool, bench_json = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    basenc = shutil.which("basenc")
    rows = []
    folder = tempfile.mkdtemp(prefix="voskelin-bench-")
    try:
        text = os.path.join(folder, "text16.txt")
        write_text(text, 16 * MIB)
        ours_cloud, peer_cloud = os.path.join(folder, "ours.txt"), os.path.join(folder, "peer.txt")
        run_to([cloud_tool, "encode", text], ours_cloud)
        run_to([basenc, "--base2msbf", "-w0", text], peer_cloud)

        ours, peer = alternate([cloud_tool, "encode", text], [basenc, "--base2msbf", "-w0", text], runs, folder)
        rows.append(("encode 16 MiB text (s)", ours, peer, ours / peer, "ratio <= 0.5", ours / peer <= 0.5))
        ours, peer = alternate([cloud_tool, "decode", ours_cloud], [basenc, "-d", "--base2msbf", peer_cloud], runs,
                               folder)
        rows.append(("decode its cloud (s)", ours, peer, ours / peer, "ratio <= 0.5", ours / peer <= 0.5))

        # The text form, as the window reads a file, against the byte form,
        # on a UTF-8 text with accented words.
        utf8 = os.path.join(folder, "utf8-16.txt")
        write_text(utf8, 16 * MIB, SENTENCES + ACCENTED)
        utf8_cloud = os.path.join(folder, "utf8-16.cloud")
        run_to([cloud_tool, "encode", "--text", utf8], utf8_cloud)
        ours, peer = alternate([cloud_tool, "encode", "--text", utf8], [cloud_tool, "encode", utf8], runs,
                               folder)
        rows.append(("encode --text 16 MiB UTF-8, vs encode (s)", ours, peer, ours / peer, "-", None))
        ours, peer = alternate([cloud_tool, "decode", "--text", utf8_cloud], [cloud_tool, "decode", utf8_cloud],
                               runs, folder)
        rows.append(("decode --text its cloud, vs decode (s)", ours, peer, ours / peer, "-", None))
        os.remove(utf8_cloud)

        # The padded form and writing into a file, on random bytes.
        noise = os.path.join(folder, "random16.bin")
        with open(noise, "wb") as f:
            f.write(os.urandom(16 * MIB))
        padded, unseparated = os.path.join(folder, "padded.txt"), os.path.join(folder, "unseparated.txt")
        run_to([cloud_tool, "encode", "--width", "8", noise], padded)
        run_to([basenc, "--base2msbf", "-w0", noise], unseparated)
        ours, peer = alternate([cloud_tool, "decode", "--width", "8", padded], [cloud_tool, "decode", padded], runs,
                               folder)
        rows.append(("decode --width 8, spaced, vs plain decode (s)", ours, peer, ours / peer, "ratio <= 1.3",
                     ours / peer <= 1.3))
        ours, peer = alternate([cloud_tool, "decode", "--width", "8", unseparated],
                               [basenc, "-d", "--base2msbf", unseparated], runs, folder)
        rows.append(("decode --width 8, unseparated (s)", ours, peer, ours / peer, "ratio <= 0.5", ours / peer <= 0.5))
        noise_cloud = os.path.join(folder, "random16.cloud")
        run_to([cloud_tool, "encode", noise], noise_cloud)
        written = os.path.join(folder, "written.txt")
        ours, peer = alternate([cloud_tool, "encode", noise], ["cat", noise_cloud], runs, folder, written)
        rows.append(("encode into a file, vs cat of its output (s)", ours, peer, ours / peer, "ratio <= 1.15",
                     ours / peer <= 1.15))
        for name in (noise, padded, unseparated, noise_cloud, written):
            os.remove(name)

        big = os.path.join(folder, "text256.txt")
        write_text(big, 256 * MIB)
        ours_kib = peak_kib([cloud_tool, "encode", big])
        peer_kib = peak_kib([basenc, "--base2msbf", "-w0", big])
        rows.append(("peak memory, encode 256 MiB (MiB)", ours_kib / 1024, peer_kib / 1024, ours_kib / peer_kib,
                     "<= 16 MiB", ours_kib <= 16 * 1024))
        os.remove(ours_cloud)
        run_to([cloud_tool, "encode", big], ours_cloud)
        ours_kib = peak_kib([cloud_tool, "decode", ours_cloud])
        rows.append(("peak memory, decode its cloud (MiB)", ours_kib / 1024, None, None,
                     "<= 16 MiB", ours_kib <= 16 * 1024))
        for name, command in (("encode --text 256 MiB", [cloud_tool, "encode", "--text", big]),
                              ("decode --text its cloud", [cloud_tool, "decode", "--text", ours_cloud])):
            ours_kib = peak_kib(command)
            rows.append((f"peak memory, {name} (MiB)", ours_kib / 1024, None, None, "<= 16 MiB",
                         ours_kib <= 16 * 1024))
    finally:
        shutil.rmtree(folder)

    medians = bench_medians(bench_json)
    goals = [("TypedLetter/10000", 16), ("TypedLetter/100000", 16),
             ("TypedLetter/1000000", 16), ("TypedLetter/10000000", 33),
             ("Backspace/10000", 16), ("Backspace/100000", 16),
             ("Backspace/1000000", 16), ("Backspace/10000000", 33),
             ("CaretMove/10000", 5), ("CaretMove/100000", 5),
             ("CaretMove/1000000", 5), ("CaretMove/10000000", 5),
             ("PasteInTheMiddle/1000000", 16), ("PasteInTheMiddle/10000000", 5),
             ("ModifierRelease/10000000", 5),
             ("BinaryToText/10000", 16), ("BinaryToText/100000", 100),
             ("PasteThenKeyRelease/1000000", 1000)]
    for name, limit in goals:
        value = medians.get(name)
        if value is not None:
            rows.append((f"window {name} (ms)", value, None, None, f"<= {limit} ms", value <= limit))
    # A keystroke costs the edit, not the text: at 10 million characters at
    # most three times what it costs at 10 thousand.
    for case in ("TypedLetter", "Backspace"):
        small, large = medians.get(f"{case}/10000"), medians.get(f"{case}/10000000")
        if small and large:
            rows.append((f"window {case} 10M / 10k (ratio)", large / small, None, None, "<= 3",
                         large <= 3 * small))
    for name in sorted(medians):
        if name.startswith(("TextToCloud/", "CloudToText/")) or \
                name in ("BinaryToText/1000", "Paste/1000000"):
            rows.append((f"{name} (ms)", medians[name], None, None, "-", None))

    def cell(value):
        if value is None:
            return "-"
        return f"{value:.3f}" if value < 10 else f"{value:.1f}"

    print("| case | ours (median) | basenc (median) | ratio | goal | met |")
    print("|---|---|---|---|---|---|")
    for case, ours, peer, ratio, goal, met in rows:
        verdict = "-" if met is None else ("yes" if met else "NO")
        print(f"| {case} | {cell(ours)} | {cell(peer)} | {cell(ratio)} | {goal} | {verdict} |")


if __name__ == "__main__":
    main()

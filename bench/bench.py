#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 Quenvale
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Runs every benchmark of Sorvane and prints each figure and each budget's verdict.

Every budget is a ratio against a baseline measured in the same run, so a busy or slow
machine moves both sides alike. Usage (scripts/bench does this after building):

    bench/bench.py BUILD_DIR [--results FILE]

Exits 1 when a budget fails or a benchmark cannot run.
"""

import argparse
import array
import json
import os
import select
import shutil
import statistics
import subprocess
import sys
import threading
import time

STARTUP_RUNS = 20
STARTUP_TIMEOUT_S = 30


def run_google_benchmark(binary, repetitions):
    """Median CPU and real time (ms) and counters of each benchmark, by name."""
    out = subprocess.run(
        [binary, "--benchmark_format=json",
         f"--benchmark_repetitions={repetitions}",
         "--benchmark_report_aggregates_only=true"],
        check=True, stdout=subprocess.PIPE, text=True).stdout
    results = {}
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("error_occurred"):
            raise RuntimeError(f"{entry['name']}: {entry.get('error_message')}")
        if entry.get("aggregate_name", "median") != "median":
            continue
        name = entry.get("run_name", entry["name"])
        unit = scale[entry.get("time_unit", "ns")]
        counters = {k: v for k, v in entry.items() if isinstance(v, (int, float))}
        results[name] = {"cpu_ms": entry["cpu_time"] * unit,
                         "real_ms": entry["real_time"] * unit, **counters}
    return results


def time_to_idle(binary, cwd):
    """Wall seconds from launching `binary` to its "idle" line, and its peak RSS (KiB)."""
    start = time.monotonic()
    proc = subprocess.Popen([binary], cwd=cwd, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    elapsed = None
    try:
        line = b""
        while not line.endswith(b"\n"):
            ready, _, _ = select.select([proc.stdout], [], [],
                                        max(0.0, STARTUP_TIMEOUT_S - (time.monotonic() - start)))
            if not ready:
                raise RuntimeError(f"{binary}: no answer in {STARTUP_TIMEOUT_S} s")
            chunk = os.read(proc.stdout.fileno(), 64)
            if not chunk:
                raise RuntimeError(f"{binary}: ended without saying idle")
            line += chunk
        elapsed = time.monotonic() - start
        if line.strip() != b"idle":
            raise RuntimeError(f"{binary}: said {line.strip()!r}")
    finally:
        deadline = time.monotonic() + STARTUP_TIMEOUT_S
        while True:
            pid, _, usage = os.wait4(proc.pid, os.WNOHANG)
            if pid:
                proc.returncode = 0
                break
            if time.monotonic() > deadline:
                proc.kill()
                _, _, usage = os.wait4(proc.pid, 0)
                proc.returncode = -9
                break
            time.sleep(0.005)
    return elapsed, usage.ru_maxrss


def startup_medians(bench_dir, data_dir):
    programs = {"bare window": "startup_bare", "design floor": "startup_design_floor",
                "sorvane": "startup_sorvane", "sorvane-edit": "startup_edit"}
    times = {name: [] for name in programs}
    rss = {name: [] for name in programs}
    # One untimed round warms the disk cache; then the programs take turns.
    for name, binary in programs.items():
        time_to_idle(os.path.join(bench_dir, binary), data_dir)
    for _ in range(STARTUP_RUNS):
        for name, binary in programs.items():
            seconds, kib = time_to_idle(os.path.join(bench_dir, binary), data_dir)
            times[name].append(seconds)
            rss[name].append(kib)
    return ({name: statistics.median(values) * 1e3 for name, values in times.items()},
            {name: statistics.median(values) / 1024 for name, values in rss.items()}, times)


class MonitorRecorder:
    """Records the null sink's monitor with parec and notes when each block arrived on
    the steady clock, so a sample's time can be told within the recorder's latency."""

    RATE = 16000

    def __init__(self):
        self.samples = array.array("h")
        self.arrivals = []  # (samples so far, monotonic time of arrival)
        self.proc = subprocess.Popen(
            ["parec", "--device=nullsink.monitor", "--raw", "--format=s16le", "--channels=1",
             f"--rate={self.RATE}", "--latency-msec=10"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        while True:
            chunk = self.proc.stdout.read1(4096)
            if not chunk:
                return
            now = time.monotonic()
            self.samples.frombytes(chunk[: len(chunk) // 2 * 2])
            self.arrivals.append((len(self.samples), now))

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)
        self.thread.join(timeout=10)

    def onset_after(self, t, threshold=1000):
        """Seconds from `t` to the first loud sample recorded after it, or None."""
        for (count, arrived), (prev_count, _) in zip(self.arrivals[1:], self.arrivals):
            # The block's last sample arrived at `arrived`; earlier ones a sample apart.
            for i in range(prev_count, count):
                when = arrived - (count - 1 - i) / self.RATE
                if when >= t and abs(self.samples[i]) >= threshold:
                    return when - t
        return None


def record_bench(bench_dir):
    out = subprocess.run([os.path.join(bench_dir, "record_bench")], check=True,
                         stdout=subprocess.PIPE, text=True, timeout=120).stdout
    for line in out.splitlines():
        if line.startswith("summary "):
            return {k: float(v) for k, v in (p.split("=") for p in line.split()[1:])}
    raise RuntimeError("record_bench printed no summary")


def sound_start(bench_dir):
    recorder = MonitorRecorder() if shutil.which("parec") else None
    try:
        out = subprocess.run([os.path.join(bench_dir, "sound_start_bench")], check=True,
                             stdout=subprocess.PIPE, text=True, timeout=600).stdout
    finally:
        if recorder:
            time.sleep(1.0)  # let the last sound reach the monitor
            recorder.stop()
    figures = None
    heard = {"next": [], "answer": [], "next75": []}
    for line in out.splitlines():
        if line.startswith("summary "):
            figures = {k: float(v) for k, v in (p.split("=") for p in line.split()[1:])}
        elif line.startswith("mark ") and recorder:
            _, what, at = line.split()
            delay = recorder.onset_after(float(at))
            if delay is not None:
                heard[what].append(delay * 1e3)
    if figures is None:
        raise RuntimeError("sound_start_bench printed no summary")
    for what, delays in heard.items():
        figures[f"{what}_heard_ms"] = statistics.median(delays) if delays else -1
        figures[f"{what}_heard_max_ms"] = max(delays) if delays else -1
    return figures


class Report:
    def __init__(self):
        self.budgets = []
        self.figures = []

    def figure(self, text):
        self.figures.append(text)
        print("  " + text)

    def budget(self, what, ratio, limit, detail=""):
        verdict = "PASS" if ratio <= limit else "FAIL"
        self.budgets.append({"budget": what, "ratio": ratio, "limit": limit, "verdict": verdict})
        print(f"  {verdict}  {what}: {ratio:.2f}x (budget {limit}x){'  ' + detail if detail else ''}")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build_dir")
    parser.add_argument("--results", help="write every figure as JSON here")
    parser.add_argument("--sound-only", action="store_true",
                        help="only start-up and sound start (skips quiz loading and the run)")
    args = parser.parse_args()
    build_dir = os.path.abspath(args.build_dir)
    bench_dir = os.path.join(build_dir, "bench")
    data_dir = os.path.join(build_dir, "data")
    report = Report()
    raw = {}

    if args.sound_only:
        return startup_and_sound(report, raw, bench_dir, data_dir, args)
    print("== Loading 1,000,000-line quizzes (median CPU time of 5)")
    load = run_google_benchmark(os.path.join(bench_dir, "load_bench"), 5)
    raw["load"] = load
    # The Japanese quiz in both encodings, and quizzes of as many lines in plain ASCII
    # and in half-width katakana, so the speed is not tuned to one kind of text.
    texts = (("UTF-8", 1.5), ("Shift-JIS", 3), ("ASCII", 1.5), ("kana-UTF-8", 1.5),
             ("kana-Shift-JIS", 3))
    for enc, limit in texts:
        base, full = load[f"ReadCountLines/{enc}"], load[f"Load/{enc}"]
        mb = full["file_bytes"] / 1e6
        report.figure(f"{enc}: file {mb:.1f} MB; LineStore::Load {full['cpu_ms']:.0f} ms "
                      f"({mb / full['cpu_ms'] * 1e3:.0f} MB/s), read + memchr count "
                      f"{base['cpu_ms']:.0f} ms ({mb / base['cpu_ms'] * 1e3:.0f} MB/s)")
        report.budget(f"Load {enc} time / read-and-count time", full["cpu_ms"] / base["cpu_ms"],
                      limit)
        check = load.get(f"LoadForCheck/{enc}")
        if check:
            report.figure(f"{enc}: as the quiz checker reads it (every byte that is no UTF-8) "
                          f"{check['cpu_ms']:.0f} ms, {check['cpu_ms'] / base['cpu_ms']:.2f}x "
                          "(no budget)")
    for enc, _ in texts:
        full = load[f"Load/{enc}"]
        # Decoding keeps the raw file and its text alive together. Half-width katakana
        # grow from one byte in Shift-JIS to three in UTF-8: four times the file.
        times = 4 if enc == "kana-Shift-JIS" else 2
        allowed = times * full["file_bytes"] + 40 * full["lines"]
        report.figure(f"{enc}: peak heap during Load {full['peak_heap_bytes'] / 1e6:.1f} MB, "
                      f"LineStore::memoryUsed() {full['memory_used'] / 1e6:.1f} MB, allowed "
                      f"{allowed / 1e6:.1f} MB ({times} x file + 40 B x {full['lines']:.0f} "
                      "lines)")
        report.budget(f"Load {enc} peak heap / allowed", full["peak_heap_bytes"] / allowed, 1.0)

    print("== The run on the fake window (median CPU time of 5)")
    run = run_google_benchmark(os.path.join(bench_dir, "run_bench"), 5)
    raw["run"] = run
    for enc in ("UTF-8", "Shift-JIS"):
        report.figure(f"OPEN to introduction, 1,000,000-line {enc} quiz: "
                      f"{run[f'Open/1M-lines/{enc}']['cpu_ms']:.0f} ms")
    for op in ("Open", "Random"):
        sizes = (50000, 100000, 200000)
        ms = [run[f"{op}/{n}"]["cpu_ms"] for n in sizes]
        report.figure(f"{op.upper()} on 50k / 100k / 200k questions: "
                      + " / ".join(f"{t:.1f} ms" for t in ms))
        if op == "Open":
            # Linear, with room for the larger quiz no longer fitting the caches.
            report.budget("OPEN 50k -> 200k questions (linear: 4x)", ms[2] / ms[0], 4.6)
            report.figure("page faults per OPEN on 50k / 100k / 200k questions (the freed "
                          "quiz's memory reused or handed back to the kernel): "
                          + " / ".join(f"{run[f'Open/{n}']['page_faults_per_open']:.0f}"
                                       for n in sizes))
            continue
        for (a, ta), (b, tb) in zip(zip(sizes, ms), list(zip(sizes, ms))[1:]):
            report.budget(f"{op.upper()} {a // 1000}k -> {b // 1000}k questions", tb / ta, 2.3)
    for kind in ("prefix", "typo"):
        short, long_ = run[f"Keystroke/{kind}/1000"], run[f"Keystroke/{kind}/10000"]
        report.figure(f"Keystroke ({kind}) on a 1,000 / 10,000-character answer: "
                      f"{short['cpu_ms'] * 1e3:.2f} / {long_['cpu_ms'] * 1e3:.2f} us")
        report.budget(f"Keystroke ({kind}) 10,000 / 1,000 characters (linear: 10x, "
                      "quadratic: 100x)", long_["cpu_ms"] / short["cpu_ms"], 12.5)

    print("== Slower with the pitch kept: 60 s of speech through the stretcher (median CPU "
          "time of 3)")
    stretch = run_google_benchmark(os.path.join(bench_dir, "stretch_bench"), 3)
    raw["stretch"] = stretch
    for fmt, limit in (("16k-mono", 0.03), ("44k-stereo", 0.06)):
        for speed in ("75", "50"):
            entry = stretch[f"Stretch60s/{fmt}/{speed}"]
            share = entry["cpu_ms"] / (entry["sound_s"] * 1e3)
            report.figure(f"{fmt} at 0.{speed}: {entry['cpu_ms']:.0f} ms CPU for "
                          f"{entry['sound_s']:.0f} s of speech ({entry['out_s']:.0f} s out), "
                          f"{share * 100:.2f}% of its length")
            report.budget(f"stretch {fmt} at 0.{speed}, CPU / ({limit * 100:.0f}% of the "
                          "sound's length)", share / limit, 1.0)

    print("== The quiz editor on a 2,000-question quiz, offscreen (median wall time of 5)")
    edit = run_google_benchmark(os.path.join(bench_dir, "edit_bench"), 5)
    raw["edit"] = edit
    opened = edit["OpenWithFindings/real_time"]["real_ms"]
    key = edit["KeystrokeInHint/real_time"]["real_ms"]
    report.figure(f"open with findings: {opened:.1f} ms; one keystroke in a field, findings "
                  f"refreshed and repainted: {key:.2f} ms")
    report.budget("sorvane-edit: open a 2,000-question quiz with findings / 200 ms",
                  opened / 200, 1.0)
    report.budget("sorvane-edit: one keystroke in a 2,000-question quiz / 16 ms (one frame)",
                  key / 16, 1.0)

    print("== A recorded take: Stop -> trimmed, evened out and written, 10 s at 48 kHz "
          "stereo (median real time of 5)")
    take = run_google_benchmark(os.path.join(bench_dir, "take_bench"), 5)
    raw["take"] = take
    written = take["StopToWritten/10s-48k-stereo/real_time"]
    report.figure(f"Stop -> take written: {written['real_ms']:.1f} ms "
                  f"({written['cpu_ms']:.1f} ms CPU)")
    report.budget("Stop -> take written, 10 s take / 100 ms", written["real_ms"] / 100.0, 1.0)

    print("== Record in the editor: the window thread while a take runs (10 s of the "
          "server's default input, offscreen)")
    recorded = record_bench(bench_dir)
    raw["record"] = recorded
    report.figure(f"window thread CPU per second of take: {recorded['ui_ms_per_s']:.3f} ms "
                  f"({recorded['take_s']:.1f} s of take in {recorded['wall_s']:.1f} s)")
    report.figure(f"the same window without a take, woken as often by an empty timer: "
                  f"{recorded['wakeup_floor_ms_per_s']:.3f} ms per second")
    report.budget("Record: window thread CPU per second of take, meter included / 2 ms",
                  recorded["ui_ms_per_s"] / 2.0, 1.0)

    return startup_and_sound(report, raw, bench_dir, data_dir, args)


def startup_and_sound(report, raw, bench_dir, data_dir, args):
    print(f"== Start-up to idle, offscreen (median wall time and peak RSS of {STARTUP_RUNS})")
    medians, rss, samples = startup_medians(bench_dir, data_dir)
    raw["startup_ms"] = medians
    raw["startup_rss_mib"] = rss
    raw["startup_samples_s"] = samples
    for name, ms in medians.items():
        report.figure(f"{name}: {ms:.0f} ms, peak RSS {rss[name]:.1f} MiB")
    report.figure(f"sorvane / bare window, start-up time: "
                  f"{medians['sorvane'] / medians['bare window']:.2f}x (no budget)")
    report.budget("sorvane / design floor, start-up time",
                  medians["sorvane"] / medians["design floor"], 1.1)
    report.budget("sorvane-edit / sorvane, start-up time (empty document)",
                  medians["sorvane-edit"] / medians["sorvane"], 1.3)
    report.budget("sorvane peak RSS / (design floor + 8 MiB)",
                  rss["sorvane"] / (rss["design floor"] + 8), 1.0,
                  f"{rss['sorvane'] - rss['design floor']:+.1f} MiB")

    print("== Sound start on the window (median of 20)")
    sound = sound_start(bench_dir)
    raw["sound_start_ms"] = sound
    report.figure(f"NEXT -> first question sample handed to the server: "
                  f"{sound['next_first_block_ms']:.2f} ms")
    report.figure(f"answer click -> first feedback sample handed to the server: "
                  f"{sound['answer_first_block_ms']:.2f} ms")
    report.budget("NEXT -> first sample handed to the server / 15 ms",
                  sound["next_first_block_ms"] / 15, 1.0)
    report.budget("answer -> first feedback sample handed to the server / 5 ms",
                  sound["answer_first_block_ms"] / 5, 1.0)
    report.figure(f"NEXT -> first question sample handed to the server at speed 0.75: "
                  f"{sound['next75_first_block_ms']:.2f} ms (heard at the monitor after "
                  f"{sound['next75_heard_ms']:.0f} ms, max {sound['next75_heard_max_ms']:.0f})")
    report.budget("NEXT at 0.75 -> first sample handed to the server / 15 ms",
                  sound["next75_first_block_ms"] / 15, 1.0)
    report.figure(f"window thread CPU while a question sound plays: "
                  f"{sound['ui_ms_per_s']:.3f} ms per second of sound")
    report.budget("window thread CPU per second of playback / 1 ms", sound["ui_ms_per_s"], 1.0)
    report.figure(f"heard at the null sink's monitor: NEXT {sound['next_heard_ms']:.0f} ms "
                  f"(max {sound['next_heard_max_ms']:.0f}), answer "
                  f"{sound['answer_heard_ms']:.0f} ms (max {sound['answer_heard_max_ms']:.0f}), "
                  "with a keep-alive stream (no budget)")

    failed = [b for b in report.budgets if b["verdict"] == "FAIL"]
    print(f"== {len(report.budgets) - len(failed)} of {len(report.budgets)} budgets pass")
    if args.results:
        with open(args.results, "w", encoding="utf-8") as out:
            json.dump({"budgets": report.budgets, "figures": report.figures, "raw": raw}, out,
                      indent=1, ensure_ascii=False)
    return 1 if failed else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (RuntimeError, subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
        print(f"bench: {error}", file=sys.stderr)
        sys.exit(2)

#!/usr/bin/python3
"""Writes the Markdown summary of a granulix-bench run from its Google Benchmark JSON
(--benchmark_out=FILE --benchmark_out_format=json): the machine, the median CPU time of each
benchmark, each as a multiple of memory_pass, and the fast ticks against the plain reference tick.

    bench/write_results.py BENCH_JSON RESULTS_MD

RESULTS_MD is replaced whole or not at all: a JSON that cannot be read leaves it as it was.
"""

import json
import math
import os
import statistics
import sys
import tempfile

FLOOR = "memory_pass"
# Each fast tick and the plain reference tick timed on the same field.
FAST_AND_REFERENCE = [("tick_busy", "reference_tick_busy"), ("tick_inferno", "reference_tick_inferno")]
NS_PER_UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


class ResultsError(Exception):
    pass


def load(path):
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except OSError as e:
        raise ResultsError(f"cannot read {path}: {e.strerror}")
    except (ValueError, UnicodeDecodeError) as e:
        raise ResultsError(f"{path} is not valid JSON: {e}")
    if not isinstance(data, dict) or not isinstance(data.get("benchmarks"), list):
        raise ResultsError(f'{path} has no "benchmarks" list: not the JSON of a Google Benchmark run')
    if not data["benchmarks"]:
        raise ResultsError(f"{path} holds no benchmark results")
    context = data.get("context")
    return (context if isinstance(context, dict) else {}), data["benchmarks"]


def number(entry, key, where):
    value = entry.get(key)
    if isinstance(value, bool) or not isinstance(value, (int, float)) or not math.isfinite(value) or value < 0:
        raise ResultsError(f'{where}: "{key}" is {json.dumps(value)}, not a number of at least 0')
    return float(value)


class Run:
    def __init__(self, name, order):
        self.name = name
        self.order = order
        self.median_ns = None  # Google Benchmark's median of the repetitions
        self.times_ns = []  # single repetitions, when it reported no median
        self.cv = None  # their standard deviation over their mean
        self.repetitions = 1

    def median(self):
        return self.median_ns if self.median_ns is not None else statistics.median(self.times_ns)


def runs(benchmarks, path):
    """The benchmarks in the order they are registered in, each with its CPU times in ns."""
    by_name = {}
    for index, entry in enumerate(benchmarks):
        where = f"{path}: benchmark entry {index + 1}"
        if not isinstance(entry, dict):
            raise ResultsError(f"{where} is not an object")
        name = entry.get("run_name", entry.get("name"))
        if not isinstance(name, str) or not name:
            raise ResultsError(f"{where} has no name")
        where += f" ({name})"
        if entry.get("error_occurred"):
            raise ResultsError(f"{where} failed: {entry.get('error_message', 'no message')}")
        family, instance = entry.get("family_index"), entry.get("per_family_instance_index", 0)
        order = (family, instance) if isinstance(family, int) and isinstance(instance, int) else (index, 0)
        run = by_name.setdefault(name, Run(name, order))
        repetitions = entry.get("repetitions")
        if isinstance(repetitions, int) and repetitions > 0:
            run.repetitions = repetitions
        kind = entry.get("aggregate_name") if entry.get("run_type") == "aggregate" else "repetition"
        if kind == "cv":
            run.cv = number(entry, "cpu_time", where)
        elif kind in ("median", "repetition"):
            unit = entry.get("time_unit")
            if not isinstance(unit, str) or unit not in NS_PER_UNIT:
                raise ResultsError(f'{where}: unknown "time_unit" {json.dumps(unit)}')
            time_ns = number(entry, "cpu_time", where) * NS_PER_UNIT[unit]
            if kind == "median":
                run.median_ns = time_ns
            else:
                run.times_ns.append(time_ns)
    found = [run for run in by_name.values() if run.median_ns is not None or run.times_ns]
    if not found:
        raise ResultsError(f"{path} has no CPU time of any benchmark (only other aggregates?)")
    return sorted(found, key=lambda run: run.order)


def show_time(ns):
    if ns >= 1e6:
        return f"{ns / 1e6:.3f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.2f} µs"
    return f"{ns:.1f} ns"


def show_ratio(ratio):
    return f"{ratio:.2f}" if ratio >= 0.1 else f"{ratio:.2g}"


def divide(a, b):
    return a / b if b > 0 else math.inf


def machine_line(context):
    parts = []
    cpus, mhz = context.get("num_cpus"), context.get("mhz_per_cpu")
    if isinstance(cpus, int):
        parts.append(f"{cpus} CPUs" + (f" at {mhz:.0f} MHz" if isinstance(mhz, (int, float)) else ""))
    caches = []
    listed = context.get("caches")
    for cache in listed if isinstance(listed, list) else []:
        if isinstance(cache, dict) and all(isinstance(cache.get(k), int) for k in ("level", "size")):
            size = cache["size"] // 1024
            shown = f"{size // 1024} MiB" if size >= 1024 and size % 1024 == 0 else f"{size} KiB"
            shared = cache.get("num_sharing")
            shared = f" (shared by {shared})" if isinstance(shared, int) and shared > 1 else ""
            caches.append(f"L{cache['level']} {cache.get('type', '')} {shown}{shared}".replace("  ", " "))
    parts.append("caches " + ", ".join(caches) if caches else "caches not reported")
    load = context.get("load_avg")
    if isinstance(load, list) and load and all(isinstance(x, (int, float)) for x in load):
        parts.append("load average " + ", ".join(f"{x:.2f}" for x in load))
    if isinstance(context.get("date"), str):
        parts.append(f"run {context['date']}")
    return "Machine: " + "; ".join(parts)


def markdown(context, runs_in_order):
    medians = {run.name: run.median() for run in runs_in_order}
    floor = medians.get(FLOOR)
    repetitions = max(run.repetitions for run in runs_in_order)
    lines = [
        "# Benchmark results",
        "",
        machine_line(context),
        "",
        f"Median CPU time of {repetitions} repetition{'s' if repetitions != 1 else ''}, the spread being their "
        "standard deviation over their mean.",
        "",
        f"| benchmark | median | spread | ratio to {FLOOR} |",
        "|---|---|---|---|",
    ]
    for run in runs_in_order:
        spread = f"{run.cv * 100:.1f} %" if run.cv is not None else ""
        ratio = show_ratio(divide(medians[run.name], floor)) if floor is not None else "–"
        lines.append(f"| {run.name} | {show_time(medians[run.name])} | {spread} | {ratio} |")
    if floor is None:
        lines += ["", f"{FLOOR} did not run: no ratios to it."]
    against = []
    for fast, reference in FAST_AND_REFERENCE:
        if fast in medians and reference in medians:
            share = show_ratio(divide(medians[fast], medians[reference]))
            speedup = show_ratio(divide(medians[reference], medians[fast]))
            against.append(f"{fast} {share} of {reference} ({speedup} x as fast)")
    if against:
        lines += ["", "Against the plain reference tick: " + "; ".join(against) + "."]
    lines += ["", "The ticks of the browser build beside these: [web-results.md](web-results.md) (`make bench-web`)."]
    return "\n".join(lines) + "\n"


def write_whole(path, text):
    """Writes beside `path` first and renames, so `path` is the earlier file or the new one, never half."""
    folder = os.path.dirname(path) or "."
    try:
        fd, temporary = tempfile.mkstemp(prefix=".results-", suffix=".md", dir=folder)
    except OSError as e:
        raise ResultsError(f"cannot write {path}: {e.strerror}")
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            f.write(text)
            f.flush()
            os.fsync(f.fileno())
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(temporary, 0o666 & ~umask)
        os.replace(temporary, path)
    except OSError as e:
        os.unlink(temporary)
        raise ResultsError(f"cannot write {path}: {e.strerror}")


def main(argv):
    if len(argv) != 3 or argv[1].startswith("-"):
        print(f"usage: {os.path.basename(argv[0])} BENCH_JSON RESULTS_MD", file=sys.stderr)
        return 0 if len(argv) == 2 and argv[1] in ("-h", "--help") else 2
    try:
        context, benchmarks = load(argv[1])
        write_whole(argv[2], markdown(context, runs(benchmarks, argv[1])))
    except ResultsError as e:
        print(f"write_results.py: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

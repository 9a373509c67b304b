#!/usr/bin/python3
"""Times the project's ".coo" reading and writing beside numpy, pandas and the from_chars/to_chars limit,
and its record container beside zlib inflating and deflating the same bytes.

Run with the system Python from the worktree: python3 bench/compare_files.py [build/release]
It makes the one-million-point file with the project's writer (bench_coo_file), times everything in one
run, medians of three, and prints the ratios. Pin it with taskset to quiet cores.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy
import pandas

REPEATS = 3


def median_seconds(action):
    times = []
    for _ in range(REPEATS):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def project_times(build, name, path=None):
    program = os.path.join(build, "bin", name)
    if not os.path.exists(program):
        program = os.path.join(build, "bench", name)
    environment = dict(os.environ, KASO_COO_FILE=path) if path else os.environ
    output = subprocess.run(
        [program, "--benchmark_format=json", f"--benchmark_repetitions={REPEATS}",
         "--benchmark_report_aggregates_only=true"],
        env=environment, check=True, capture_output=True, text=True).stdout
    times = {}
    for run in json.loads(output)["benchmarks"]:
        if run.get("aggregate_name") == "median":
            times[run["run_name"]] = run["real_time"] / 1000.0  # milliseconds
    return times


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
    folder = tempfile.mkdtemp(prefix="kaso-compare-")
    path = os.path.join(folder, "points.coo")
    try:
        project = project_times(build, "bench_coo_file", path)
        loaded = [None]
        numpy_read = median_seconds(lambda: loaded.__setitem__(0, numpy.loadtxt(path)))
        pandas_read = median_seconds(
            lambda: pandas.read_csv(path, sep=r"\s+", header=None, engine="c"))
        frame = pandas.DataFrame(loaded[0])
        out = os.path.join(folder, "pandas.csv")
        pandas_write = median_seconds(lambda: frame.to_csv(out, sep=" ", header=False, index=False))
    finally:
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)

    container = project_times(build, "bench_container")
    read, write = project["ReadCoo"], project["WriteCoo"]
    read_limit, write_limit = project["ReadCooLimit"], project["WriteCooLimit"]
    print(f"uptime: {os.popen('uptime').read().strip()}")
    print(f"{'operation':<14}{'project':>10}{'peer/limit':>34}{'ratio':>8}")
    rows = [
        ("coo read", read, "numpy.loadtxt", numpy_read),
        ("coo read", read, "pandas read_csv", pandas_read),
        ("coo read", read, "from_chars limit", read_limit),
        ("coo write", write, "pandas to_csv", pandas_write),
        ("coo write", write, "to_chars limit", write_limit),
        ("record read", container["ContainerRead"], "zlib inflate", container["ZlibInflate"]),
        ("record write", container["ContainerWrite"], "zlib deflate", container["ZlibDeflate"]),
    ]
    for operation, mine, peer, theirs in rows:
        print(f"{operation:<14}{mine:>9.3f}s{peer:>24} {theirs:>8.3f}s{mine / theirs:>7.2f}x")


if __name__ == "__main__":
    main()

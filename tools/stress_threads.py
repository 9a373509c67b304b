#!/usr/bin/env python3
"""Runs the suites of the tests labelled "threads" in the ThreadSanitizer tree build/tsan, which
tools/stress-threads.sh builds first and then runs this with its arguments: many copies at once on a few
processors, to find the tests that pass only on an idle machine (a check that reads before another thread has
done its part fails here).

Each test suite of those programs runs as a process of its own; each copy runs every suite once, in its own
order, so that the copies do not all run the same suite at once. A first pass runs every suite once alone and
measures the memory it takes; the copies then start a suite only while the suites running need no more than
the memory budget, so that a loaded machine is not run out of memory.

Prints each failed run with the end of its output (the whole output is kept in build/stress/<time>/), then the
runs and failures per suite. Exits with 1 when a run failed.

Arguments: [copies] [processors] [suite], as tools/stress-threads.sh takes them.
"""

import json
import os
import platform
import subprocess
import sys
import threading
import time
from pathlib import Path

TOP = Path(__file__).resolve().parent.parent
TSAN = TOP / "build" / "tsan"
RUN_LIMIT_S = 3600


class Suite:
    """One test suite of a program, run by the exact names of its tests that the program's filter selects."""

    def __init__(self, program, folder, command, suite, tests):
        self.name = f"{program}:{suite}"
        self.folder = folder
        self.command = command + ["--gtest_filter=" + ":".join(suite + t for t in tests)]
        self.memory_kb = 0
        self.runs = 0
        self.failures = 0


def suites():
    listing = subprocess.run(["ctest", "--test-dir", TSAN, "-L", "threads", "--show-only=json-v1"], check=True,
                             capture_output=True, text=True).stdout
    found = []
    for test in json.loads(listing)["tests"]:
        folder = next(p["value"] for p in test.get("properties", []) if p["name"] == "WORKING_DIRECTORY")
        names = subprocess.run(test["command"] + ["--gtest_list_tests"], cwd=folder, check=True,
                               capture_output=True, text=True, env=tsan_environment()).stdout
        suite, tests = None, []
        for line in names.splitlines() + ["end."]:
            if not line.startswith(" "):
                if suite and tests:
                    found.append(Suite(test["name"], folder, test["command"], suite, tests))
                suite, tests = line.strip(), []
            elif line.strip():
                tests.append(line.split("#")[0].strip())
    return found


def tsan_environment():
    env = dict(os.environ)
    env.setdefault("TSAN_OPTIONS", "halt_on_error=1:second_deadlock_stack=1:suppressions="
                   + str(TOP / "tests" / "support" / "tsan-qt.supp"))
    return env


def prefix(processors):
    """taskset, then setarch -R where the system allows it: ThreadSanitizer cannot map its shadow memory under
    some address-space randomisations."""
    norandom = ["setarch", platform.machine(), "-R"]
    if subprocess.run(norandom + ["true"], capture_output=True).returncode != 0:
        norandom = []
    return ["taskset", "-c", processors] + norandom


def run(suite, command_prefix, log):
    """Runs the suite; returns its exit status (negative: the signal that ended it) and its peak memory (KiB)."""
    with open(log, "wb") as out:
        process = subprocess.Popen(command_prefix + suite.command, cwd=suite.folder, stdout=out,
                                   stderr=subprocess.STDOUT, env=tsan_environment())
        limit = threading.Timer(RUN_LIMIT_S, process.kill)
        limit.start()
        _, status, usage = os.wait4(process.pid, 0)
        limit.cancel()
        process.returncode = os.waitstatus_to_exitcode(status)
    return process.returncode, usage.ru_maxrss


class MemoryBudget:
    def __init__(self, kb):
        self.free = kb
        self.total = kb
        self.changed = threading.Condition()

    def take(self, kb):
        with self.changed:
            # A suite larger than the whole budget runs alone.
            self.changed.wait_for(lambda: self.free >= min(kb, self.total))
            self.free -= kb

    def give(self, kb):
        with self.changed:
            self.free += kb
            self.changed.notify_all()


def default_budget_kb():
    with open("/proc/meminfo") as info:
        total = next(int(line.split()[1]) for line in info if line.startswith("MemTotal:"))
    return total // 4


def main():
    copies = int(sys.argv[1]) if len(sys.argv) > 1 else 50
    processors = sys.argv[2] if len(sys.argv) > 2 else "0,1"
    only = sys.argv[3] if len(sys.argv) > 3 else ""
    budget_kb = int(os.environ.get("KAVEMO_STRESS_MEMORY_MB", "0")) * 1024 or default_budget_kb()
    out = TOP / "build" / "stress" / time.strftime("%Y%m%d-%H%M%S")
    out.mkdir(parents=True)
    all_suites = [suite for suite in suites() if only in suite.name]
    if not all_suites:
        print(f"stress-threads: no suite of the tests labelled threads holds '{only}'", file=sys.stderr)
        return 2
    command_prefix = prefix(processors)
    started = time.monotonic()

    print(f"stress-threads: every suite once alone on processors {processors}", flush=True)
    failed = []
    for suite in all_suites:
        log = out / f"{suite.name.replace(':', '.').replace('/', '_')}.alone.log"
        status, suite.memory_kb = run(suite, command_prefix, log)
        if status != 0:
            failed.append((suite.name, "alone", status, log))
        else:
            log.unlink()
    if failed:
        report(failed, all_suites, started)
        return 1

    print(f"stress-threads: {copies} copies of {len(all_suites)} suites at once on processors {processors}, "
          f"memory budget {budget_kb // 1024} MiB; output in {out}", flush=True)
    budget = MemoryBudget(budget_kb)
    lock = threading.Lock()

    def copy(index):
        for i in range(len(all_suites)):
            suite = all_suites[(index + i) % len(all_suites)]
            need = suite.memory_kb * 5 // 4
            budget.take(need)
            log = out / f"{suite.name.replace(':', '.').replace('/', '_')}.{index}.log"
            try:
                status, _ = run(suite, command_prefix, log)
            finally:
                budget.give(need)
            with lock:
                suite.runs += 1
                if status != 0:
                    suite.failures += 1
                    failed.append((suite.name, index, status, log))
                else:
                    log.unlink()

    workers = [threading.Thread(target=copy, args=(i,)) for i in range(copies)]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    report(failed, all_suites, started)
    return 1 if failed else 0


def report(failed, all_suites, started):
    for name, copy, status, log in failed:
        print(f"=== FAILED {name} (copy {copy}, exit {status}): {log}")
        lines = log.read_text(errors="replace").splitlines()
        for line in lines:
            if line.startswith("[  FAILED  ]") or "WARNING: ThreadSanitizer" in line or line.endswith("Failure"):
                print("  " + line)
        print("\n".join("  | " + line for line in lines[-30:]))
    print(f"stress-threads: runs and failures per suite ({time.monotonic() - started:.0f} s)")
    for suite in all_suites:
        print(f"  {suite.name:60} {suite.runs:4d} runs {suite.failures:4d} failed {suite.memory_kb // 1024:5d} MiB")
    print(f"stress-threads: {len(failed)} failed runs")


if __name__ == "__main__":
    sys.exit(main())

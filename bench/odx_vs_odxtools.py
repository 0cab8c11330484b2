#!/usr/bin/env python3
"""The whole ODX load of a bench_odx set against odxtools reading the same files.

Writes the set of N services with `bench_odx --write-set`, then runs, in
turn, one cold process of `bench_odx --load-once` and one cold Python process
that loads the same files with odxtools (non-strict: the set's dangling
references stop its strict mode), RUNS times each. Prints the median
wall time of each, the median of the per-pair ratios (ours / odxtools) and
the target (at most 0.10).

odxtools is not installed by the project: give the Python of a virtual
environment that has it (--python PATH, or --venv FOLDER for FOLDER/bin/python).
Without an odxtools that imports, the script says so and exits with status 2.

    bench/odx_vs_odxtools.py --venv ~/odx-venv [--services 10000] [--runs 7]
        [--bench build/bench/bench_odx] [--keep FOLDER]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# Loads the files given as arguments into one odxtools database (the main
# document refers into the library document by DOCREF) and counts the
# services of its layers, so that nothing is left to lazy evaluation. The set
# leaves about 1 % of its references dangling on purpose, which odxtools
# refuses in its strict mode: it loads them non-strict, as we read them.
ODXTOOLS_LOAD = r"""
import sys, time, warnings
start = time.perf_counter()
import odxtools
import odxtools.exceptions
odxtools.exceptions.strict_mode = False
warnings.filterwarnings("ignore")
paths = sys.argv[1:]
if hasattr(odxtools, "load_files"):
    database = odxtools.load_files(*paths)
else:
    from odxtools.database import Database
    database = Database()
    for path in paths:
        database.add_odx_file(path)
    database.refresh()
services = sum(len(layer.services) for layer in database.diag_layers)
print("services", services, "seconds", time.perf_counter() - start)
"""


def run_timed(command):
    """Runs command as a cold process; its wall seconds and output, or None on a failure."""
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    wall = time.perf_counter() - start
    if done.returncode != 0:
        return None, done.stdout
    return wall, done.stdout


def odxtools_python(arguments):
    if arguments.python:
        return arguments.python
    if arguments.venv:
        return os.path.join(arguments.venv, "bin", "python")
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--python", help="the Python interpreter that imports odxtools")
    parser.add_argument("--venv", help="a virtual environment with odxtools (its bin/python is used)")
    parser.add_argument("--bench", default=os.path.join("build", "bench", "bench_odx"), help="bench_odx to run")
    parser.add_argument("--services", type=int, default=10000, help="services of the set (default 10000)")
    parser.add_argument("--runs", type=int, default=7, help="interleaved pairs of runs (default 7)")
    parser.add_argument("--keep", help="write the set into this folder and keep it")
    arguments = parser.parse_args()

    python = odxtools_python(arguments)
    if python is None or not os.path.exists(python):
        print("odxtools is missing: give --python or --venv of an environment that has it "
              "(it cannot be installed here; the comparison is skipped)")
        return 2
    probe = subprocess.run([python, "-c", "import odxtools; print(getattr(odxtools, '__version__', '?'))"],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if probe.returncode != 0:
        print("odxtools is missing: %s cannot import it (the comparison is skipped)" % python)
        print(probe.stdout.strip().splitlines()[-1] if probe.stdout.strip() else "")
        return 2
    if not os.access(arguments.bench, os.X_OK):
        print("bench_odx not found at %s (build it: cmake --build build --target bench_odx)" % arguments.bench)
        return 1

    folder = arguments.keep or tempfile.mkdtemp(prefix="odx_vs_odxtools_")
    try:
        written = subprocess.run([arguments.bench, "--write-set", str(arguments.services), folder],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if written.returncode != 0:
            print("the set could not be written: " + written.stdout.strip())
            return 1
        files = sorted(os.path.join(folder, name) for name in os.listdir(folder) if name.endswith(".odx-d"))
        megabytes = sum(os.path.getsize(path) for path in files) / 1e6
        print("set: %d services, %d files, %.1f MB in %s; odxtools %s"
              % (arguments.services, len(files), megabytes, folder, probe.stdout.strip()))

        ours, theirs, ratios = [], [], []
        for run in range(arguments.runs):
            # Alternate which one goes first, so neither always meets a warmer cache.
            order = ("ours", "odxtools") if run % 2 == 0 else ("odxtools", "ours")
            walls = {}
            for which in order:
                if which == "ours":
                    command = [arguments.bench, "--load-once", folder]
                else:
                    command = [python, "-c", ODXTOOLS_LOAD] + files
                wall, output = run_timed(command)
                if wall is None:
                    print("%s failed:\n%s" % (which, output.strip()))
                    return 1
                walls[which] = wall
            ours.append(walls["ours"])
            theirs.append(walls["odxtools"])
            ratios.append(walls["ours"] / walls["odxtools"])
            print("  pair %d: ours %.3f s, odxtools %.3f s, ratio %.3f"
                  % (run + 1, walls["ours"], walls["odxtools"], ratios[-1]))

        print("Whole load as cold processes, medians of %d interleaved pairs:" % arguments.runs)
        print("  ours     %.3f s" % statistics.median(ours))
        print("  odxtools %.3f s" % statistics.median(theirs))
        print("  ratio    %.3f (median of the pairs' ratios; target at most 0.10, that is 10 x faster)"
              % statistics.median(ratios))
        return 0
    finally:
        if not arguments.keep:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

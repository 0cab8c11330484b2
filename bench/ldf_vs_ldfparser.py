#!/usr/bin/env python3
"""Every LDF file of the corpus written by our writer, read back by ldfparser.

For each LDF file below the corpus folder: ldfparser reads the original (as
UTF-8, else Latin-1); when it does, `bench_ldf --write-copy` loads the file
with our reader and writes it with our writer, ldfparser reads the copy, and
the two readings are compared: header values, nodes with their attributes,
signals, unconditional, event-triggered, sporadic and diagnostic frames,
schedule tables with their entries, and encoding types with their values.
Prints one line per file whose copy ldfparser refuses or reads differently,
then "N of M written files read the same" (M: the originals ldfparser reads).
Exit status 0 when all M read the same, 1 otherwise, 2 without ldfparser.

ldfparser is not installed by the project: give the Python of a virtual
environment that has it (--python PATH, or --venv FOLDER for FOLDER/bin/python).

    bench/ldf_vs_ldfparser.py --venv ~/ldf-venv [--bench build/bench/bench_ldf]
        [--corpus ../shared/corpus] [--keep FOLDER]
"""

import argparse
import ast
import os
import subprocess
import sys
import tempfile

# Run by the Python that has ldfparser: prints one line per given file, the
# repr of what ldfparser reads from it, or "REFUSED <reason>". An empty text
# and no text read the same (a channel name or a unit, which our writer
# leaves out, respectively always writes, when it is empty).
DESCRIBE = r"""
import sys
import ldfparser

def text(value):
    return None if value == "" else value

def name(item):
    return getattr(item, "name", None) if item is not None else None

def entry(item):
    fields = {}
    for key, value in sorted(vars(item).items()):
        if key.startswith("_"):
            continue
        if hasattr(value, "name"):
            value = value.name
        elif isinstance(value, list):
            value = [getattr(v, "name", v) for v in value]
        fields[key] = text(value)
    return (type(item).__name__, fields)

def node(item):
    return (item.name, str(getattr(item, "lin_protocol", None)), getattr(item, "configured_nad", None),
            getattr(item, "initial_nad", None),
            None if getattr(item, "product_id", None) is None else
            (item.product_id.supplier_id, item.product_id.function_id, item.product_id.variant),
            name(getattr(item, "response_error", None)),
            sorted(name(s) for s in getattr(item, "fault_state_signals", []) or []),
            getattr(item, "p2_min", None), getattr(item, "st_min", None),
            getattr(item, "n_as_timeout", None), getattr(item, "n_cr_timeout", None),
            getattr(item, "response_tolerance", None),
            sorted((k, name(v)) for k, v in (getattr(item, "configurable_frames", {}) or {}).items()))

def describe(ldf):
    d = {}
    d["versions"] = (str(ldf.get_protocol_version()), str(ldf.get_language_version()), ldf.get_baudrate(),
                     text(ldf._channel))
    master = ldf.master
    d["master"] = None if master is None else (master.name, master.timebase, master.jitter,
                                               master.max_header_length, master.response_tolerance)
    d["slaves"] = sorted(node(s) for s in ldf.slaves)
    d["signals"] = sorted((s.name, s.width, str(s.init_value), name(s.publisher),
                           sorted(name(x) for x in s.subscribers), name(getattr(s, "encoding_type", None)))
                          for s in ldf.signals)
    d["frames"] = sorted((f.name, f.frame_id, f.length, name(f.publisher),
                          sorted((offset, s.name) for offset, s in f.signal_map)) for f in ldf.frames)
    d["event_triggered"] = sorted((f.name, f.frame_id, name(getattr(f, "collision_resolving_schedule_table", None)),
                                   [name(x) for x in f.frames]) for f in ldf.get_event_triggered_frames())
    d["sporadic"] = sorted((f.name, [name(x) for x in f.frames]) for f in ldf.get_sporadic_frames())
    d["diagnostic_frames"] = sorted((f.name, f.frame_id, sorted((o, s.name) for o, s in f.signal_map))
                                    for f in ldf.get_diagnostic_frames())
    d["diagnostic_signals"] = sorted((s.name, s.width, str(s.init_value)) for s in ldf.get_diagnostic_signals())
    d["schedules"] = sorted((t.name, [entry(e) for e in t.schedule]) for t in ldf.get_schedule_tables())
    d["encodings"] = sorted((e.name, [entry(c) for c in e.get_converters()])
                            for e in ldf.get_signal_encoding_types())
    return d

for path in sys.argv[1:]:
    result = None
    for encoding in ("utf-8", "latin-1"):
        try:
            ldf = ldfparser.parse_ldf(path, encoding=encoding)
        except UnicodeDecodeError:
            continue
        except Exception as error:
            result = "REFUSED " + (type(error).__name__ + " " + str(error)).replace("\n", " ")[:200]
            break
        # A fault of this description is no refusal: it stops the script.
        result = repr(describe(ldf))
        break
    print(result if result is not None else "REFUSED undecodable")
"""


def python_of(arguments):
    if arguments.python:
        return arguments.python
    if arguments.venv:
        return os.path.join(arguments.venv, "bin", "python")
    return sys.executable


def describe(python, paths):
    done = subprocess.run([python, "-c", DESCRIBE] + paths, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True)
    if done.returncode != 0:
        return None
    return done.stdout.splitlines()


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--python", help="Python with ldfparser")
    parser.add_argument("--venv", help="virtual environment with ldfparser")
    parser.add_argument("--bench", default=os.path.join(root, "build", "bench", "bench_ldf"))
    parser.add_argument("--corpus", default=os.path.join(root, "..", "shared", "corpus"))
    parser.add_argument("--keep", help="folder that keeps the written copies")
    arguments = parser.parse_args()
    python = python_of(arguments)
    if subprocess.run([python, "-c", "import ldfparser"], stderr=subprocess.DEVNULL).returncode != 0:
        print("no ldfparser that imports with " + python, file=sys.stderr)
        return 2
    originals = []
    for folder, _, names in os.walk(os.path.join(arguments.corpus, "ldf")):
        originals += [os.path.join(folder, n) for n in names if n.lower().endswith(".ldf")]
    originals.sort()
    out = arguments.keep or tempfile.mkdtemp(prefix="ldf_vs_ldfparser_")
    os.makedirs(out, exist_ok=True)
    copies = []
    for index, original in enumerate(originals):
        copy = os.path.join(out, "%02d_%s" % (index, os.path.basename(original)))
        written = subprocess.run([arguments.bench, "--write-copy", original, copy], stdout=subprocess.PIPE,
                                 text=True)
        copies.append(copy if written.returncode == 0 else None)
    before = describe(python, originals)
    after = describe(python, [c if c is not None else os.devnull for c in copies])
    if before is None or after is None:
        print("ldfparser did not run", file=sys.stderr)
        return 2
    read = same = 0
    for original, copy, a, b in zip(originals, copies, before, after):
        label = os.path.relpath(original, arguments.corpus)
        if a.startswith("REFUSED"):
            print("original refused:", label, a[8:])
            continue
        read += 1
        if copy is None:
            print("not written:", label)
        elif b.startswith("REFUSED"):
            print("copy refused:", label, b[8:])
        elif a != b:
            print("copy reads differently:", label)
            original_reading, copy_reading = ast.literal_eval(a), ast.literal_eval(b)
            for key in original_reading:
                if original_reading[key] != copy_reading.get(key):
                    left, right = original_reading[key], copy_reading.get(key)
                    if isinstance(left, list) and isinstance(right, list):
                        left = [x for x in left if x not in right]
                        right = [x for x in copy_reading[key] if x not in original_reading[key]]
                    print("   %s: original %.300s" % (key, left))
                    print("   %s: copy     %.300s" % (key, right))
        else:
            same += 1
    print("%d of %d written files read the same" % (same, read))
    return 0 if same == read else 1


if __name__ == "__main__":
    sys.exit(main())

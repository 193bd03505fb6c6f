#!/usr/bin/env python3
"""Check that the default data folder equals a fresh generation, byte for byte.

Usage: check_default_data.py [DATA_DIR]      (default: <repo>/data)

Runs tools/make_default_data.py into a temporary folder and compares every
generated file with the one in DATA_DIR.  Files of DATA_DIR that look like
generated ones but are not generated any more count as differences too.
Exit status 0 when everything is identical; 1, with the differing file names,
otherwise.
"""

import filecmp
import fnmatch
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
GENERATOR = os.path.join(HERE, "make_default_data.py")

# names the generator owns inside the data folder (matched without regard to case)
OWNED = ["bbch_*.tab", "crop_*interception.tab", "picture_*.tab", "bbch.in", "readme.md",
         "climate files/*.cli"]


def files_under(folder):
    found = set()
    for root, _, names in os.walk(folder):
        for n in names:
            rel = os.path.relpath(os.path.join(root, n), folder).replace(os.sep, "/")
            found.add(rel)
    return found


def owned(rel):
    return any(fnmatch.fnmatch(rel.lower(), pattern) for pattern in OWNED)


def compare(data_dir, fresh_dir):
    """Sorted list of (relative name, reason) for every difference."""
    expected = files_under(fresh_dir)
    present = {rel for rel in files_under(data_dir) if owned(rel)}
    problems = []
    for rel in sorted(expected):
        path = os.path.join(data_dir, *rel.split("/"))
        if rel not in present and not os.path.isfile(path):
            problems.append((rel, "missing"))
        elif not filecmp.cmp(path, os.path.join(fresh_dir, *rel.split("/")), shallow=False):
            problems.append((rel, "differs"))
    for rel in sorted(present - expected):
        problems.append((rel, "not generated any more"))
    return problems


def main(argv):
    data_dir = os.path.abspath(argv[1]) if len(argv) > 1 else os.path.join(os.path.dirname(HERE), "data")
    with tempfile.TemporaryDirectory(prefix="tillora-data-") as tmp:
        run = subprocess.run([sys.executable, GENERATOR, "--out", tmp],
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.stderr.write(run.stderr)
            print("check_default_data: generation failed")
            return 1
        problems = compare(data_dir, tmp)
    if problems:
        for rel, reason in problems:
            print("%s: %s" % (rel, reason))
        print("check_default_data: %d file(s) differ from a fresh generation; "
              "run tools/make_default_data.py" % len(problems))
        return 1
    print("check_default_data: %s equals a fresh generation" % data_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

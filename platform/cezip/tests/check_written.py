#!/usr/bin/env python3
"""Checks on the host the archives cezip wrote in a device: each passes `unzip -t` and
Python's zipfile, and holds what the device test wrote, byte for byte.

usage: check_written.py OUTDIR TREE
"""
import os
import subprocess
import sys
import zipfile

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


def tree_members(tree):
    want = {}
    for root, dirs, files in os.walk(tree):
        rel = os.path.relpath(root, tree).replace(os.sep, "/")
        prefix = "" if rel == "." else rel + "/"
        for d in dirs:
            want[prefix + d + "/"] = b""
        for f in files:
            with open(os.path.join(root, f), "rb") as fh:
                want[prefix + f] = fh.read()
    return want


def check_archive(path, want):
    check(os.path.exists(path), path + " was written")
    if not os.path.exists(path):
        return
    t = subprocess.run(["unzip", "-t", path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    check(t.returncode == 0, "unzip -t %s: %s" % (path, t.stdout.decode(errors="replace")))
    with zipfile.ZipFile(path) as z:
        check(z.testzip() is None, "zipfile testzip " + path)
        names = z.namelist()
        check(len(names) == len(set(names)), "no name twice in " + path)
        check(sorted(names) == sorted(want), "%s names %s, want %s" % (path, names, sorted(want)))
        for name, data in want.items():
            if name in names:
                check(z.read(name) == data, "%s: %s byte for byte" % (path, name))
                if name.endswith("/"):
                    check(z.getinfo(name).is_dir(), "%s: %s is a folder" % (path, name))
    # unzip itself extracts the same bytes.
    for name, data in want.items():
        if not name.endswith("/"):
            p = subprocess.run(["unzip", "-p", path, name], stdout=subprocess.PIPE)
            check(p.returncode == 0 and p.stdout == data, "unzip -p %s %s" % (path, name))


def main():
    out, tree = sys.argv[1], sys.argv[2]
    check_archive(os.path.join(out, "tree.zip"), tree_members(tree))
    check_archive(os.path.join(out, "names.zip"), {
        "Caf\u00e9/\u00dcber.txt": b"umlaut\r\n",
        "empty.txt": b"",
        "made/": b"",
        "named/inner/": b"",
    })
    check_archive(os.path.join(out, "unclosed.zip"), {"log.txt": b"x" * 100000 + b"end"})
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Makes the archives UnZip's device tests open: one folder tree packed by Info-ZIP zip
(deflated with folder entries, stored without them, streamed with data descriptors) and by
Python's zipfile (deflated, stored, streamed), an archive whose names try to leave their
folder, name devices or are too long for any folder, a damaged and a cut archive, one with
a member large enough to be caught while it is copied, one of 65,535 folders; and next to
each sound archive what Info-ZIP unzip extracts from it, for the byte-for-byte comparison.

usage: unzip_fixtures.py OUTDIR
"""
import io
import os
import random
import shutil
import subprocess
import sys
import zipfile

# The zip library's own fixture maker packs trees the same way.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "platform", "cezip", "tests"))
from make_fixtures import infozip_archive, python_archive  # noqa: E402


def tree_files():
    rnd = random.Random(4711)
    return {
        "A.txt": b"upper-case A\r\n",
        "b.txt": b"lower-case b\r\n" * 3,
        "empty.dat": b"",
        "My Notes.txt": b"A name with a blank.\r\n" * 40,
        "random.bin": bytes(rnd.getrandbits(8) for _ in range(70000)),
        "readme.txt": b"Wren UnZip fixture\r\n",
        "sub/one.txt": b"one\r\n",
        "sub/deeper/zeros.bin": bytes(100000),
        "sub/deeper/small.bin": bytes(rnd.getrandbits(8) for _ in range(300)),
        "Zoo/z.txt": b"zzz\r\n",
    }


def write_tree(root, files):
    for name, data in files.items():
        path = os.path.join(root, *name.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    os.makedirs(os.path.join(root, "emptyfolder"), exist_ok=True)


def evil_archive(path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("good.txt", b"good\r\n")
        for name in ["../evil.txt", "/Windows/evil.txt", "sub/../../evil2.txt", "C:/evil3.txt",
                     "NUL", "aux.txt", "dev/com1.log"]:
            info = zipfile.ZipInfo(name)  # kept as given: no stripping of the parts
            z.writestr(info, b"evil\r\n")
        # A path the library holds whole, but that no folder below the root can hold.
        z.writestr("long/" + "L" * 249 + ".txt", b"long\r\n")


def big_archive(path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as z:
        z.writestr("big.bin", os.urandom(48 * 1024 * 1024))


def many_folders_archive(path, count=65535):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as z:
        for i in range(count):
            z.writestr(zipfile.ZipInfo("f%05d/" % i), b"")


def damaged_archives(out):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("text.txt", b"some text that is long enough to be deflated\r\n" * 200)
    sound = bytearray(buf.getvalue())
    end = sound.rfind(b"PK\x05\x06")
    central = int.from_bytes(sound[end + 16:end + 20], "little")
    crc = bytearray(sound)
    crc[14:18] = b"\x01\x02\x03\x04"  # in the local header
    crc[central + 16:central + 20] = b"\x01\x02\x03\x04"  # and in the directory
    with open(os.path.join(out, "damaged-crc.zip"), "wb") as f:
        f.write(bytes(crc))
    with open(os.path.join(out, "truncated.zip"), "wb") as f:
        f.write(bytes(sound[:central + 10]))


def main():
    out = sys.argv[1]
    if os.path.exists(out):
        shutil.rmtree(out)
    tree = os.path.join(out, "tree")
    os.makedirs(tree)
    files = tree_files()
    write_tree(tree, files)
    sound = {
        "infozip-deflate.zip": lambda p: infozip_archive(p, tree, ["-9"]),
        "infozip-nodirs.zip": lambda p: infozip_archive(p, tree, ["-0", "-D"]),
        "infozip-stream.zip": lambda p: infozip_archive(p, tree, [], stream=True),
        "python-deflate.zip": lambda p: python_archive(p, files, zipfile.ZIP_DEFLATED),
        "python-store.zip": lambda p: python_archive(p, files, zipfile.ZIP_STORED),
        "python-stream.zip": lambda p: python_archive(p, files, zipfile.ZIP_DEFLATED, True),
    }
    for name, make in sound.items():
        path = os.path.join(out, name)
        make(path)
        expected = os.path.join(out, "expected", name[:-4])
        os.makedirs(expected)
        subprocess.run(["unzip", "-q", "-o", path, "-d", expected], check=True)
    # The local time zipfile stored for readme.txt, as the Modified column should show it.
    with zipfile.ZipFile(os.path.join(out, "python-deflate.zip")) as z:
        stamp = z.getinfo("readme.txt").date_time
    with open(os.path.join(out, "python-time.txt"), "w") as f:
        f.write(" ".join("%d" % v for v in stamp))
    evil_archive(os.path.join(out, "evil.zip"))
    damaged_archives(out)
    big_archive(os.path.join(out, "big.zip"))
    many_folders_archive(os.path.join(out, "folders.zip"))
    with open(os.path.join(out, "foreign.zip"), "wb") as f:
        f.write(b"This is a letter, not an archive.\r\n" * 20)
    with open(os.path.join(out, "stamp"), "w") as f:
        f.write("made\n")


if __name__ == "__main__":
    main()

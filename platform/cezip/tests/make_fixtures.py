#!/usr/bin/env python3
"""Makes the zip fixtures the device tests read: a small folder tree, archives of it made by
Info-ZIP zip and by Python's zipfile (stored, deflated, streamed with data descriptors), an
archive with a UTF-8 name, and a table of damaged archives.

usage: make_fixtures.py OUTDIR
"""
import io
import os
import random
import shutil
import subprocess
import sys
import zipfile


def tree_files():
    rnd = random.Random(1931)
    text = "".join("line %05d of the sample text, with some words\r\n" % i for i in range(8000))
    return {
        "readme.txt": b"Wren zip fixture\r\n",
        "empty.dat": b"",
        "My Notes.txt": b"A name with a blank.\r\n" * 40,
        "random.bin": bytes(rnd.getrandbits(8) for _ in range(70000)),
        "big.txt": text.encode("ascii"),
        "sub/one.txt": b"one\r\n",
        "sub/deeper/zeros.bin": bytes(100000),
        "sub/deeper/small.bin": bytes(rnd.getrandbits(8) for _ in range(300)),
    }


def write_tree(root):
    files = tree_files()
    for name, data in files.items():
        path = os.path.join(root, *name.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    os.makedirs(os.path.join(root, "emptyfolder"), exist_ok=True)
    return files


class Unseekable(io.RawIOBase):
    """A write-only stream without seek, so zipfile writes data descriptors."""

    def __init__(self, sink):
        self.sink = sink

    def writable(self):
        return True

    def write(self, b):
        self.sink.write(b)
        return len(b)


def python_archive(path, files, method, stream=False):
    with open(path, "wb") as raw:
        target = Unseekable(raw) if stream else raw
        with zipfile.ZipFile(target, "w", compression=method) as z:
            for name, data in files.items():
                z.writestr(name, data)
            z.writestr("emptyfolder/", b"")


def infozip_archive(out, tree, options, stream=False):
    if os.path.exists(out):
        os.remove(out)
    # Info-ZIP keeps its extra fields (UTC times, owners) and writes folder entries.
    cmd = ["zip", "-q", "-r"] + options
    if stream:
        # Written to a pipe, zip cannot seek back and follows each member with a descriptor.
        with open(out, "wb") as f:
            p = subprocess.run(cmd + ["-", "."], cwd=tree, stdout=subprocess.PIPE, check=True)
            f.write(p.stdout)
    else:
        subprocess.run(cmd + [os.path.abspath(out), "."], cwd=tree, check=True)


def infozip_stdin_archive(out, data):
    # Reading a pipe into a file, zip cannot know the size in advance: it adds a zip64 end
    # record and its locator in front of the end record, though every value fits 32 bits.
    if os.path.exists(out):
        os.remove(out)
    subprocess.run(["zip", "-q", os.path.abspath(out), "-"], input=data, check=True)
    with open(out, "rb") as f:
        assert f.read()[-42:-38] == b"PK\x06\x07", "zip wrote no zip64 locator"


def damaged(base):
    """(name, bytes) pairs: each breaks one part of a sound archive."""
    sound = bytearray(base)
    end = sound.rfind(b"PK\x05\x06")
    cd = int.from_bytes(sound[end + 16:end + 20], "little")
    first_name_len = int.from_bytes(sound[26:28], "little")
    data = 30 + first_name_len

    def patch(at, value):
        b = bytearray(sound)
        b[at:at + len(value)] = value
        return bytes(b)

    return [
        ("empty.zip", b""),
        ("garbage.zip", bytes(random.Random(7).getrandbits(8) for _ in range(5000))),
        ("no-end.zip", bytes(sound[:end])),
        ("cut-in-central.zip", bytes(sound[:cd + 20])),
        ("cut-in-data.zip", bytes(sound[:data + 10])),
        ("end-offset-out.zip", patch(end + 16, (len(sound) * 2).to_bytes(4, "little"))),
        ("end-count-large.zip", patch(end + 8, b"\xff\x00\xff\x00")),
        ("central-signature.zip", patch(cd, b"XX")),
        ("central-name-long.zip", patch(cd + 28, b"\xff\xff")),
        ("local-offset-out.zip", patch(cd + 42, (len(sound) * 3).to_bytes(4, "little"))),
        ("local-signature.zip", patch(0, b"XX")),
        ("data-flipped.zip", patch(data + 3, bytes([sound[data + 3] ^ 0x55]))),
        ("size-larger.zip", patch(cd + 24, (0x7FFFFFF0).to_bytes(4, "little"))),
        ("crc-wrong.zip", patch(cd + 16, b"\x00\x00\x00\x00")),
        ("method-unknown.zip", patch(cd + 10, b"\x63\x00")),
        ("encrypted.zip", patch(cd + 8, b"\x01\x00")),
    ]


def main():
    out = sys.argv[1]
    if os.path.exists(out):
        shutil.rmtree(out)
    tree = os.path.join(out, "tree")
    os.makedirs(tree)
    files = write_tree(tree)
    infozip_archive(os.path.join(out, "infozip-deflate.zip"), tree, ["-9"])
    infozip_archive(os.path.join(out, "infozip-store.zip"), tree, ["-0"])
    infozip_archive(os.path.join(out, "infozip-stream.zip"), tree, [], stream=True)
    infozip_stdin_archive(os.path.join(out, "infozip-stdin.zip"), files["big.txt"])
    python_archive(os.path.join(out, "python-deflate.zip"), files, zipfile.ZIP_DEFLATED)
    # The local time zipfile recorded for one member, as the device test expects to see it.
    with zipfile.ZipFile(os.path.join(out, "python-deflate.zip")) as z:
        stamp = z.getinfo("readme.txt").date_time
    with open(os.path.join(out, "python-time.txt"), "w") as f:
        f.write(" ".join("%d" % v for v in stamp))
    python_archive(os.path.join(out, "python-store.zip"), files, zipfile.ZIP_STORED)
    python_archive(os.path.join(out, "python-stream.zip"), files, zipfile.ZIP_DEFLATED, True)
    with zipfile.ZipFile(os.path.join(out, "python-utf8.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("Caf\u00e9/\u00dcber.txt", "caf\u00e9 \u00fcber alles".encode("utf-8"))
    # The damaged archives start from one whose first member is deflated text.
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("text.txt", files["big.txt"][:20000])
    os.makedirs(os.path.join(out, "damaged"))
    for name, data in damaged(buf.getvalue()):
        with open(os.path.join(out, "damaged", name), "wb") as f:
            f.write(data)
    with open(os.path.join(out, "damaged", "sound.zip"), "wb") as f:
        f.write(buf.getvalue())


if __name__ == "__main__":
    main()

# Writes the seed corpora of the fuzz targets: python3 seeds.py OUTDIR SOURCEDIR. Each seed
# is a small sound file of its format (and a few near misses), so the fuzzer starts from
# inputs that pass the first checks. The button file's seed comes from its own writer
# (seedbutton, run by the build).
import io
import os
import struct
import sys
import zipfile


def put(out, target, name, data):
    d = os.path.join(out, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def nls_table(strings):
    count = len(strings)
    at = 8 + 4 * (count + 1)
    offsets, body = [], b""
    for s in strings:
        offsets.append(at + len(body))
        body += s.encode("utf-16-le")
    offsets.append(at + len(body))
    return struct.pack("<II", 4, count) + b"".join(struct.pack("<I", o) for o in offsets) + body


def strings_txt(src, limit):
    lines = []
    with open(os.path.join(src, "wrennls", "strings.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith(";"):
                continue
            lines.append(line.rstrip("\n") + "\r\n")
            if len(lines) >= limit:
                break
    return "".join(lines)


def localize_seeds(out, src):
    whole = strings_txt(src, 100000)
    put(out, "localize", "strings.txt", whole.encode("utf-16-le"))
    put(out, "localize", "short.txt", strings_txt(src, 40).encode("utf-16-le"))
    put(out, "localize", "escapes.txt",
        '1000 "a\\"b\\\\c\\r\\n\\0d"\r\n1001 "x"\r\n'.encode("utf-16-le"))
    put(out, "localize", "hz.txt", b"~{<:Ky2;~}~~ ~\nabc")


def nlstable_seeds(out):
    put(out, "nlstable", "three", nls_table(["Settings", "", "Icon Origin"]))
    put(out, "nlstable", "one", nls_table(["x"]))
    put(out, "nlstable", "empty", nls_table([]))


def settings_seeds(out):
    platform = struct.pack("<IIi", 0x00C0C0C0, 180, 16)
    put(out, "settings", "zero", platform + bytes(132))
    rec = bytearray(132)
    struct.pack_into("<hhhh", rec, 0, 4, 4, 70, 60)
    struct.pack_into("<H", rec, 8, 0x2005)
    struct.pack_into("<h", rec, 24, 120)
    struct.pack_into("<H", rec, 26, 0x8018)
    struct.pack_into("<h", rec, 56, 3)
    struct.pack_into("<I", rec, 64, 0x00FFEEDD)
    put(out, "settings", "set", platform + bytes(rec))
    put(out, "settings", "short", platform + bytes(rec[:40]))


def regtext_seeds(out):
    text = (
        'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quillmoor\\Marlin]\r\n'
        '"szExePath"="\\\\Program Files\\\\Marlin\\\\"\r\n@="default"\r\n'
        '"dwCount"=dword:0000002a\r\n'
        '"riRegInfo"=hex:04,00,04,00,46,00,3c,00,05,20,00,00,00,00,00,00,00,00,00,00,00,\\\r\n'
        '  00,00,00,00,00,78,00,18,80\r\n'
        '"expand"=hex(2):25,78,25,00\r\n"multi"=hex(7):61,62,63,00,00\r\n'
        '"wide"=hex(2):25,00,78,00,25,00,00,00\r\n"big"=hex(10):01,02\r\n'
        '\r\n[-HKEY_CURRENT_USER\\Software\\Gone]\r\n'
        '[HKEY_LOCAL_MACHINE\\Software\\A\\B\\C]\r\n"q"="say \\"hi\\""\r\n')
    put(out, "regtext", "a.reg", b"\x07" + text.encode("latin-1"))
    put(out, "regtext", "onebyte.reg", b"\x00" + text.encode("latin-1"))
    put(out, "regtext", "lf.reg", b"\x30" + text.replace("\r\n", "\n").encode("latin-1"))
    # The version-5 form, with its deletions, names and strings beyond 8 bits and the UTF-16
    # bytes of its string lists: in UTF-16LE behind a byte-order mark, and in UTF-8.
    v5 = (
        'Windows Registry Editor Version 5.00\r\n\r\n'
        '[HKEY_CURRENT_USER\\Software\\Gr\u00f6\u00dfe \u20ac\u0416]\r\n'
        '@="caf\u00e9 \U0001f600"\r\n"\u0416"="\\"q\\" \\\\ \\n"\r\n'
        '"d"=dword:0000002a\r\n"q"=hex(b):01,02,03,04,05,06,07,08\r\n'
        '"x"=hex(2):25,00,78,00,25,00,00,00\r\n'
        '"m"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n'
        '"b"=hex:01,02,\\\r\n  03\r\n"e"=hex:\r\n"any"=hex(ab):ff\r\n"gone"=-\r\n@=-\r\n'
        '\r\n[-HKEY_CURRENT_USER\\Software\\Gone\\Deep]\r\n"under"=dword:1\r\n'
        '[-HKEY_CURRENT_USER]\r\n')
    put(out, "regtext", "v5-utf16.reg", b"\x05" + b"\xff\xfe" + v5.encode("utf-16-le"))
    put(out, "regtext", "v5-utf16-odd.reg", b"\x00" + b"\xff\xfe" + v5.encode("utf-16-le")[:-1])
    put(out, "regtext", "v5-utf8-bom.reg", b"\x09" + b"\xef\xbb\xbf" + v5.encode("utf-8"))
    put(out, "regtext", "v5-utf8.reg", b"\x02" + v5.encode("utf-8"))


def zip_seeds(out):
    b = io.BytesIO()
    with zipfile.ZipFile(b, "w") as z:
        z.writestr(zipfile.ZipInfo("Proverbs.txt"), "A stitch in time\r\n" * 20,
                   zipfile.ZIP_DEFLATED)
        z.writestr("sub/", "")
        z.writestr(zipfile.ZipInfo("sub/Stored.bin"), bytes(range(256)), zipfile.ZIP_STORED)
        z.writestr(zipfile.ZipInfo("sub/deeper/x.txt"), "x", zipfile.ZIP_DEFLATED)
    put(out, "zip", "three.zip", b.getvalue())
    b = io.BytesIO()
    with zipfile.ZipFile(b, "w") as z:
        z.writestr("a", "")
    put(out, "zip", "empty-member.zip", b.getvalue())
    put(out, "zip", "prefixed.zip", b"MZ" + bytes(30) + b.getvalue())


def bmp(width, height, bits, colours=0, masks=b""):
    row = ((width * bits + 31) // 32) * 4
    pixels = bytes((i * 37) & 0xFF for i in range(row * abs(height)))
    table = b"".join(struct.pack("BBBB", i * 40 & 255, i * 80 & 255, i * 20 & 255, 0)
                     for i in range(colours))
    compression = 3 if masks else 0
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixels),
                       2835, 2835, colours, 0)
    offset = 14 + len(info) + len(masks) + len(table)
    head = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    return head + info + masks + table + pixels


def ico(src):
    sys.path.insert(0, os.path.join(src, "shell", "res"))
    from raster import Canvas, write_ico
    cv = Canvas(32, 32, (255, 0, 255))
    cv.rect(4, 4, 20, 20, (0, 128, 0))
    path = os.path.join(os.environ.get("TMPDIR", "/tmp"), "wren-seed-%d.ico" % os.getpid())
    write_ico(path, [cv, cv.half()])
    with open(path, "rb") as f:
        data = f.read()
    os.remove(path)
    return data


def jpeg():
    seg = lambda marker, body: bytes([0xFF, marker]) + struct.pack(">H", len(body) + 2) + body
    return (b"\xFF\xD8" + seg(0xE1, b"Exif\0\0" + bytes(20)) + seg(0xFE, b"comment") +
            seg(0xDB, b"\x00" + bytes(range(1, 65))) +
            seg(0xC0, b"\x08\x00\x08\x00\x08\x01\x01\x11\x00") +
            seg(0xC4, b"\x00" + bytes([0, 1] + [0] * 14) + b"\x00") +
            seg(0xDA, b"\x01\x01\x00\x00\x3F\x00") + b"\x12\x34\xFF\x00\x56" + b"\xFF\xD9")


def picture_seeds(out, src):
    put(out, "picture", "rgb24.bmp", bmp(5, 3, 24))
    put(out, "picture", "pal8.bmp", bmp(7, -2, 8, 4))
    put(out, "picture", "pal4.bmp", bmp(9, 2, 4, 16))
    put(out, "picture", "grey2.2bp", bmp(11, 3, 2, 4))
    put(out, "picture", "mono.bmp", bmp(17, 2, 1, 2))
    put(out, "picture", "fields16.bmp", bmp(3, 2, 16, 0, struct.pack("<III", 0xF800, 0x7E0, 0x1F)))
    put(out, "picture", "icon.ico", ico(src))
    put(out, "picture", "photo.jpg", jpeg())
    # Many empty APP1 segments, each of which gives way to a whole JFIF segment.
    put(out, "picture", "app1s.jpg", b"\xFF\xD8" + b"\xFF\xE1\x00\x02" * 400)


def shortcut_seeds(out):
    put(out, "shortcut", "quoted.lnk", b'23#"\\Windows\\Cardwait.exe" \\SD Card\\x.exe')
    put(out, "shortcut", "plain.lnk", b"17#\\Windows\\calc.exe")
    put(out, "shortcut", "program-args", b"\\Program Files\\Marlin\\Pictor.exe|\\My Documents\\a b.jpg")
    put(out, "shortcut", "cmdline", b'  "\\My Documents\\photo.jpg"  ')


def phrase_record(parent, folder, title, text, phrase):
    body = title.encode("utf-16-le") + b"\0\0"
    if phrase:
        body += text.encode("utf-16-le") + b"\0\0"
    body += b"\0\0"
    return struct.pack("<BBH", parent, folder, 4 + len(body)) + body


def phrase_seeds(out):
    put(out, "phrase", "tree.phr",
        phrase_record(0, 1, "Greetings", "", False) +
        phrase_record(1, 0, "Hello", "Hello, how are you?", True) +
        phrase_record(0, 0, "Sign-off", "Regards,\r\nA. User", True) +
        phrase_record(1, 2, "More", "", False) +
        phrase_record(2, 0, "Deep", "x", True))
    put(out, "phrase", "one.phr", phrase_record(0, 0, "A", "B", True))


def skin_seeds(out):
    scheme = bytearray(964)
    for i, name in enumerate(["Blue", "Tasks", "Explorer", "Clock"]):
        scheme[i * 64:i * 64 + len(name) * 2] = name.encode("utf-16-le")
    put(out, "theme", "scheme.lbh", bytes(scheme))
    put(out, "theme", "skin.txt", b"Name: Blue\r\nAuthor: Someone\r\nBitmap: blue.bmp\r\n"
        b"Colour: 255,0,0\r\nno colon here\r\n")


def pe_seeds(out):
    dos = bytearray(64)
    dos[0:2] = b"MZ"
    struct.pack_into("<H", dos, 24, 0x40)
    struct.pack_into("<I", dos, 60, 64)
    file_header = struct.pack("<HHIIIHH", 0x14C, 0, 0, 0, 0, 224, 0x102)
    optional = bytearray(224)
    struct.pack_into("<H", optional, 0, 0x10B)
    struct.pack_into("<HH", optional, 48, 4, 0)
    struct.pack_into("<H", optional, 68, 2)
    image = bytes(dos) + b"PE\0\0" + file_header + bytes(optional)
    put(out, "peheader", "program.exe", image + bytes(64))
    put(out, "peheader", "far.exe", bytes(dos[:60]) + struct.pack("<I", 200) + bytes(136) +
        b"PE\0\0" + file_header + bytes(optional))


def journal_text(s):
    u = s.encode("utf-16-le")
    return struct.pack("<I", len(u) // 2) + u


def journal_seeds(out):
    folder = "\\Program Files\\Wren Check"
    texts = ["WrenCheck", "C:\\Pack\\Check.pkg", folder, "\\Windows\\Packages\\WrenCheck.dll",
             folder, "\\Windows\\Packages\\WrenCheck.dll"]
    lists = [[folder + "\\a.bin"], [folder + "\\~ci1a.tmp"], [folder + "\\a.bin", folder + "\\b.bin"],
             [folder + "\\Icons"], [folder, folder + "\\Icons"]]
    for state in (1, 2):
        body = struct.pack("<II", state, 1) + b"".join(journal_text(t) for t in texts)
        for items in lists:
            body += struct.pack("<I", len(items)) + b"".join(journal_text(i) for i in items)
        size = 4 + 4 + len(body) + 4
        sealed = struct.pack("<I", size) + body
        h = 2166136261
        for b in sealed:
            h = ((h ^ b) * 16777619) & 0xFFFFFFFF
        put(out, "journal", "state%d.cij" % state, b"CIJ1" + sealed + struct.pack("<I", h))


def main(out, src):
    nlstable_seeds(out)
    localize_seeds(out, src)
    settings_seeds(out)
    regtext_seeds(out)
    zip_seeds(out)
    picture_seeds(out, src)
    shortcut_seeds(out)
    phrase_seeds(out)
    skin_seeds(out)
    pe_seeds(out)
    journal_seeds(out)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])

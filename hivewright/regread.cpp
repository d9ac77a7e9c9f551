// The registry text reader: the byte-order mark decides how bytes become lines, a line
// assembler feeds a small state machine (before the first key line, behind a key line, inside
// a continued hex list), and the header line decides the form: what the text of names and
// strings is, what hex lists of string types hold, and whether deletions are read.
#include "regread.h"
#include <string.h>

static const char kHeaderRegedit4[] = "REGEDIT4";
static const char kHeaderVersion5[] = "Windows Registry Editor Version 5.00";
static const char kHeaderVersionStem[] = "Windows Registry Editor Version ";

static int IsBlank(char c) {
    return c == ' ' || c == '\t';
}

static int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

static char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

static int StartsWithNoCase(const char *text, unsigned length, const char *prefix) {
    unsigned n = (unsigned)strlen(prefix);
    if (length < n)
        return 0;
    for (unsigned i = 0; i < n; i++)
        if (Lower(text[i]) != prefix[i])
            return 0;
    return 1;
}

static int OnlyBlanks(const char *text, unsigned from, unsigned length) {
    for (unsigned i = from; i < length; i++)
        if (!IsBlank(text[i]))
            return 0;
    return 1;
}

static void Refuse(RegImport *im, unsigned line) {
    im->counts.refused++;
    if (!im->counts.firstRefusedLine)
        im->counts.firstRefusedLine = line ? line : 1;
}

// ---------------------------------------------------------------------------------------------
// Text

// UTF-8 into UTF-16: characters beyond the first plane become surrogate pairs, and a
// surrogate in three bytes stands for itself (the lines of a UTF-16 file keep an unpaired
// one that way). Answers the characters written, a terminator behind them, or -1 for bytes
// that are no such text or do not fit chars - 1 characters.
static int DecodeUtf8(const char *text, unsigned length, wchar_t *out, unsigned chars) {
    unsigned n = 0;
    for (unsigned at = 0; at < length;) {
        unsigned b = (unsigned char)text[at], code, more, least;
        if (b < 0x80) {
            code = b, more = 0, least = 0;
        } else if ((b & 0xE0) == 0xC0) {
            code = b & 0x1F, more = 1, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            code = b & 0x0F, more = 2, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            code = b & 0x07, more = 3, least = 0x10000;
        } else {
            return -1;
        }
        if (more > length - at - 1)
            return -1;
        for (unsigned i = 1; i <= more; i++) {
            unsigned c = (unsigned char)text[at + i];
            if ((c & 0xC0) != 0x80)
                return -1;
            code = (code << 6) | (c & 0x3F);
        }
        if (code < least || code > 0x10FFFF)
            return -1;
        at += 1 + more;
        unsigned units = code >= 0x10000 ? 2 : 1;
        if (n + units + 1 > chars)
            return -1;
        if (units == 2) {
            code -= 0x10000;
            out[n++] = (wchar_t)(0xD800 + (code >> 10));
            out[n++] = (wchar_t)(0xDC00 + (code & 0x3FF));
        } else {
            out[n++] = (wchar_t)code;
        }
    }
    out[n] = 0;
    return (int)n;
}

// The text of a name or a quoted string as UTF-16, by the file's encoding and form: UTF-8
// behind a byte-order mark; in a version-5 file without one, UTF-8 where the bytes are UTF-8
// and the ANSI code page where they are not; otherwise the ANSI code page. The length, or -1.
static int TextToWide(RegImport *im, const char *text, unsigned length, wchar_t *out,
                      unsigned chars) {
    if (im->encoding == kEncodingUtf8 || im->encoding == kEncodingUtf16)
        return DecodeUtf8(text, length, out, chars);
    if (im->form == kFormVersion5) {
        int n = DecodeUtf8(text, length, out, chars);
        if (n >= 0)
            return n;
    }
    return im->store->FromAnsi(im->store->context, text, length, out, chars);
}

// ---------------------------------------------------------------------------------------------
// Keys and values

static void CloseKeys(RegImport *im) {
    for (int i = im->depth - 1; i > 0; i--)
        im->store->Close(im->store->context, im->keys[i]);
    im->depth = 0;
    im->keyValid = 0;
}

static wchar_t gWide[kRegTextMaxData / 2 + 1];

// Stores the value read. A string in quotes is text (see TextToWide) and gets its
// terminator; in a REGEDIT4 file the hex list of a string type is text of the ANSI code page
// too (or the UTF-16 bytes of a handheld's list), in a version-5 file it is the data's bytes.
static void StoreValue(RegImport *im) {
    const unsigned char *data = im->data;
    unsigned size = im->size;
    if (!im->valueRefused && im->quoted) {
        int n = TextToWide(im, (const char *)im->data, size, gWide, kRegTextMaxData / 2 + 1);
        if (n < 0 || 2 * (unsigned)(n + 1) > kRegTextMaxData)
            im->valueRefused = 1;
        data = (const unsigned char *)gWide;
        size = 2 * (unsigned)(n + 1);
    } else if (!im->valueRefused && im->form != kFormVersion5 && RegTextIsStringType(im->type) &&
               size && !RegTextIsUtf16List(im->type, data, size)) {
        int n = im->store->FromAnsi(im->store->context, (const char *)im->data, size, gWide,
                                    kRegTextMaxData / 2 + 1);
        if (n < 0)
            im->valueRefused = 1;
        data = (const unsigned char *)gWide;
        size = 2 * (unsigned)n;
    }
    if (!im->valueRefused && im->store->SetValue(im->store->context, im->keys[im->depth - 1],
                                                 im->name, im->type, data, size))
        im->counts.values++;
    else
        Refuse(im, im->valueLine);
}

static void AddByte(RegImport *im, unsigned char b) {
    if (im->size < kRegTextMaxData)
        im->data[im->size++] = b;
    else
        im->valueRefused = 1;
}

// A key line's path, from start (behind "[" or "[-"): a root name (exact case) followed by
// "\" or "]", then the components up to the line's last "]", each turned into UTF-16 in
// im->components. The whole path is checked against the limits before any key is touched.
// Answers the number of levels counting the root, or 0 when the line names no such path.
static int ReadKeyPath(RegImport *im, const char *line, unsigned length, unsigned start,
                       int *root) {
    *root = -1;
    for (int i = 0; i < kRootCount && *root < 0; i++) {
        unsigned n = (unsigned)strlen(kRegRootNames[i]);
        if (length > start + n && !memcmp(line + start, kRegRootNames[i], n) &&
            (line[start + n] == '\\' || line[start + n] == ']'))
            *root = i;
    }
    unsigned end = length;
    while (end > 0 && line[end - 1] != ']')
        end--;
    if (*root < 0 || end == 0)
        return 0;
    end--;
    int levels = 1;
    for (unsigned at = start + (unsigned)strlen(kRegRootNames[*root]); at < end;) {
        while (at < end && line[at] == '\\')
            at++;
        unsigned from = at;
        while (at < end && line[at] != '\\')
            at++;
        if (at == from)
            break;
        // A name's UTF-16 character takes at most three bytes of the line.
        if (levels >= kRegTextMaxDepth || at - from > 3 * kRegTextMaxKeyName ||
            TextToWide(im, line + from, at - from, im->components[levels - 1],
                       kRegTextMaxKeyName + 1) < 0)
            return 0;
        levels++;
    }
    return levels;
}

// The keys of a path on the key stack, opened for writing (missing ones created when asked):
// 1, or 0 with no key left open when one of them cannot be had. Links along the path lead
// where they lead, as the file names them; a last component that is a link is the link.
static int FollowPath(RegImport *im, int root, int levels, int create) {
    const RegStore *s = im->store;
    im->keys[0] = s->Root(s->context, root);
    im->depth = 1;
    for (int i = 1; i < levels; i++) {
        RegRef parent = im->keys[im->depth - 1], key;
        const wchar_t *name = im->components[i - 1];
        if (create ? !s->Create(s->context, parent, name, &key)
                   : !s->Open(s->context, parent, name,
                              kOpenWrite | (i + 1 == levels ? kOpenLinkItself : kOpenRead), &key)) {
            CloseKeys(im);
            return 0;
        }
        im->keys[im->depth++] = key;
    }
    return 1;
}

// "[KEY]": the keys along the path are opened, missing ones created; a path that cannot be
// followed leaves no key for the value lines below it.
static void OpenKeyLine(RegImport *im, const char *line, unsigned length) {
    int root;
    int levels = ReadKeyPath(im, line, length, 1, &root);
    if (!levels) {
        Refuse(im, im->lineNumber);
        return;
    }
    if (!FollowPath(im, root, levels, 1)) {
        Refuse(im, im->lineNumber);
        return;
    }
    im->keyValid = 1;
    im->counts.keys++;
}

// The path "HKEY_...\a\b" of the levels in im->components, for the deleting walk.
static void BuildPath(RegImport *im, int root, int levels) {
    unsigned n = 0;
    for (const char *c = kRegRootNames[root]; *c; c++)
        im->path[n++] = (wchar_t)*c;
    for (int i = 1; i < levels; i++) {
        im->path[n++] = '\\';
        for (const wchar_t *c = im->components[i - 1]; *c; c++)
            im->path[n++] = *c;
    }
    im->path[n] = 0;
}

// "[-KEY]": the key goes with everything below it; a key that is not there is gone already.
// A root has nothing to remove it from and is refused. The lines below name no key.
static void DeleteKeyLine(RegImport *im, const char *line, unsigned length) {
    const RegStore *s = im->store;
    int root;
    int levels = ReadKeyPath(im, line, length, 2, &root);
    if (levels < 2) {
        Refuse(im, im->lineNumber);
        return;
    }
    if (!FollowPath(im, root, levels, 0))
        return;
    BuildPath(im, root, levels);
    RegWalkReset(&im->walk, s, NULL, kWalkDelete);
    RegWalkRun(&im->walk, im->keys[levels - 1], im->path, levels);
    s->Close(s->context, im->keys[--im->depth]);
    if (im->walk.counts.refused == 0 &&
        s->DeleteKey(s->context, im->keys[levels - 2], im->components[levels - 2]))
        im->counts.deleted++;
    else
        Refuse(im, im->lineNumber);
    CloseKeys(im);
}

static void ReadKeyLine(RegImport *im, const char *line, unsigned length) {
    CloseKeys(im);
    if (im->form == kFormVersion5 && length > 1 && line[1] == '-')
        DeleteKeyLine(im, line, length);
    else
        OpenKeyLine(im, line, length);
}

// A name in double quotes: a backslash before a double quote or a backslash stands for that
// character; any other backslash is part of the name. Answers the position behind the
// closing quote, or 0 when there is none.
static unsigned ReadQuotedName(RegImport *im, const char *line, unsigned length) {
    static char text[kRegTextMaxLine];
    unsigned n = 0, at = 1;
    for (; at < length && line[at] != '"'; at++) {
        if (line[at] == '\\' && at + 1 < length && (line[at + 1] == '"' || line[at + 1] == '\\'))
            at++;
        text[n++] = line[at];
    }
    if (at >= length)
        return 0;
    if (TextToWide(im, text, n, im->name, kRegTextMaxValueName + 1) < 0)
        im->valueRefused = 1;
    return at + 1;
}

static void ReadString(RegImport *im, const char *text, unsigned length) {
    for (unsigned at = 0; at < length && text[at] != '"'; at++) {
        char c = text[at];
        if (c == '\\' && at + 1 < length) {
            c = text[++at];
            c = c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
        }
        AddByte(im, (unsigned char)c);
    }
    StoreValue(im);
}

static void ReadDword(RegImport *im, const char *text, unsigned length) {
    unsigned at = 0, value = 0, significant = 0;
    while (at < length && IsBlank(text[at]))
        at++;
    unsigned first = at;
    for (; at < length && HexValue(text[at]) >= 0; at++) {
        if (value || HexValue(text[at]))
            significant++;
        value = (value << 4) | (unsigned)HexValue(text[at]);
    }
    if (at == first || significant > 8) {
        Refuse(im, im->valueLine);
        return;
    }
    for (int i = 0; i < 4; i++)
        AddByte(im, (unsigned char)(value >> (8 * i)));
    StoreValue(im);
}

// One line's part of a hex list: tokens separated by commas, each a hexadecimal number whose
// low 8 bits are the next byte. A backslash at the start of the list or behind a comma
// continues the list on the next line: answers 1 then.
static int ReadHexTokens(RegImport *im, const char *text, unsigned length) {
    unsigned at = 0;
    for (;;) {
        while (at < length && IsBlank(text[at]))
            at++;
        if (at < length && text[at] == '\\') {
            unsigned rest = at + 1;
            while (rest < length && IsBlank(text[rest]))
                rest++;
            if (rest == length)
                return 1;
        }
        unsigned value = 0, digits = 0;
        for (; at < length && HexValue(text[at]) >= 0; at++, digits++)
            value = (value << 4) | (unsigned)HexValue(text[at]);
        if (digits)
            AddByte(im, (unsigned char)value);
        while (at < length && text[at] != ',')
            at++;
        if (at == length)
            return 0;
        at++;
    }
}

// The type of the data by its prefix; answers the prefix's length, or 0 when none matches.
static unsigned MatchTypePrefix(const char *text, unsigned length, unsigned *type) {
    static const char *const prefixes[] = {"hex(0):", "\"",      "hex(2):", "hex:",    "dword:",
                                           "hex(5):", "hex(6):", "hex(7):", "hex(8):", "hex(9):"};
    static const unsigned types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (unsigned i = 0; i < sizeof(types) / sizeof(types[0]); i++)
        if (StartsWithNoCase(text, length, prefixes[i])) {
            *type = types[i];
            return (unsigned)strlen(prefixes[i]);
        }
    // Any other type, its number in hexadecimal: "hex(1):", "hex(a):", "hex(10):" is 16.
    if (!StartsWithNoCase(text, length, "hex("))
        return 0;
    unsigned at = 4, value = 0;
    for (; at < length && at < 12 && HexValue(text[at]) >= 0; at++)
        value = (value << 4) | (unsigned)HexValue(text[at]);
    if (at == 4 || at + 1 >= length || text[at] != ')' || text[at + 1] != ':')
        return 0;
    *type = value;
    return at + 2;
}

// "name"=- in a version-5 file: the value goes; one that is not there is gone already.
static void DeleteValueLine(RegImport *im) {
    const RegStore *s = im->store;
    if (!im->valueRefused && s->DeleteValue(s->context, im->keys[im->depth - 1], im->name))
        im->counts.deleted++;
    else
        Refuse(im, im->valueLine);
}

static void ReadValueLine(RegImport *im, const char *line, unsigned length) {
    im->size = 0;
    im->valueRefused = 0;
    im->quoted = 0;
    im->name[0] = 0;
    im->valueLine = im->lineNumber;
    unsigned at = 1;
    if (line[0] == '"' && (at = ReadQuotedName(im, line, length)) == 0) {
        Refuse(im, im->valueLine);
        return;
    }
    while (at < length && IsBlank(line[at]))
        at++;
    if (at == length || line[at] != '=') {
        Refuse(im, im->valueLine);
        return;
    }
    at++;
    while (at < length && IsBlank(line[at]))
        at++;
    if (im->form == kFormVersion5 && at < length && line[at] == '-' &&
        OnlyBlanks(line, at + 1, length)) {
        DeleteValueLine(im);
        return;
    }
    unsigned prefix = MatchTypePrefix(line + at, length - at, &im->type);
    if (prefix == 0) {
        Refuse(im, im->valueLine);
        return;
    }
    at += prefix;
    im->quoted = im->type == 1 && prefix == 1;
    if (im->quoted)
        ReadString(im, line + at, length - at);
    else if (im->type == 4 && prefix == 6)
        ReadDword(im, line + at, length - at);
    else if (ReadHexTokens(im, line + at, length - at))
        im->state = kReadHex;
    else
        StoreValue(im);
}

// ---------------------------------------------------------------------------------------------
// Lines

static int IsLine(const char *line, unsigned length, const char *text) {
    unsigned n = (unsigned)strlen(text);
    while (length > n && IsBlank(line[length - 1]))
        length--;
    return length == n && !memcmp(line, text, n);
}

// The first line names the form. Behind a byte-order mark it must name one of the two, and
// a header of another version is no form the reader has: the file is not read.
static void ReadHeader(RegImport *im, const char *line, unsigned length) {
    if (IsLine(line, length, kHeaderRegedit4))
        im->form = kFormRegedit4;
    else if (IsLine(line, length, kHeaderVersion5))
        im->form = kFormVersion5;
    else if (im->encoding != kEncodingBytes ||
             (length >= sizeof(kHeaderVersionStem) - 1 &&
              !memcmp(line, kHeaderVersionStem, sizeof(kHeaderVersionStem) - 1))) {
        im->state = kReadRefused;
        Refuse(im, 1);
    }
}

// States of the line machine.
static void OnLinePreamble(RegImport *im, const char *line, unsigned length) {
    if (im->lineNumber == 1) {
        ReadHeader(im, line, length);
        if (im->state == kReadRefused)
            return;
    }
    if (length && line[0] == '[') {
        ReadKeyLine(im, line, length);
        im->state = kReadValues;
    }
}

static void OnLineValues(RegImport *im, const char *line, unsigned length) {
    if (length && line[0] == '[')
        ReadKeyLine(im, line, length);
    else if (length && (line[0] == '"' || line[0] == '@')) {
        if (im->keyValid)
            ReadValueLine(im, line, length);
        else
            Refuse(im, im->lineNumber);
    }
}

static void OnLineHex(RegImport *im, const char *line, unsigned length) {
    if (length && (line[0] == '[' || line[0] == '"' || line[0] == '@')) {
        // The list broke off: the value is incomplete and not stored.
        Refuse(im, im->valueLine);
        im->state = kReadValues;
        OnLineValues(im, line, length);
        return;
    }
    if (!ReadHexTokens(im, line, length)) {
        StoreValue(im);
        im->state = kReadValues;
    }
}

// A line too long to keep: what it holds is refused, and no value lands in a wrong key.
static void OnLineOverlong(RegImport *im) {
    int continued = im->lastByte == '\\';
    if (im->line[0] == '[') {
        if (im->state == kReadHex)
            Refuse(im, im->valueLine);
        CloseKeys(im);
        Refuse(im, im->lineNumber);
        im->state = kReadValues;
    } else if (im->state == kReadHex) {
        im->valueRefused = 1;
        if (!continued) {
            StoreValue(im);
            im->state = kReadValues;
        }
    } else if (im->state == kReadValues && (im->line[0] == '"' || im->line[0] == '@')) {
        im->valueRefused = 1;
        im->valueLine = im->lineNumber;
        if (continued)
            im->state = kReadHex;
        else
            Refuse(im, im->lineNumber);
    }
}

static void EndLine(RegImport *im) {
    unsigned length = im->lineLength;
    if (length && im->line[length - 1] == '\r')
        length--;
    // A first line too long to keep is still looked at as the header it may claim to be.
    if (im->lineOverlong && im->lineNumber == 1 && im->state == kReadPreamble)
        ReadHeader(im, im->line, length);
    if (im->state == kReadRefused)
        ;
    else if (im->lineOverlong)
        OnLineOverlong(im);
    else if (im->state == kReadPreamble)
        OnLinePreamble(im, im->line, length);
    else if (im->state == kReadValues)
        OnLineValues(im, im->line, length);
    else
        OnLineHex(im, im->line, length);
    im->lineLength = 0;
    im->lineOverlong = 0;
    im->lastByte = 0;
    im->lineNumber++;
}

// ---------------------------------------------------------------------------------------------
// Bytes

// Lines end at a LF or a NUL; a CR just before the end is dropped.
static void LineByte(RegImport *im, char c) {
    if (c == '\n' || c == '\0') {
        EndLine(im);
        return;
    }
    if (c != '\r')
        im->lastByte = c;
    if (im->lineLength < kRegTextMaxLine)
        im->line[im->lineLength++] = c;
    else
        im->lineOverlong = 1;
}

// A UTF-16 unit of the file into the line, as its UTF-8 bytes (each unit by itself).
static void LineUnit(RegImport *im, unsigned u) {
    if (u < 0x80) {
        LineByte(im, (char)u);
    } else if (u < 0x800) {
        LineByte(im, (char)(0xC0 | (u >> 6)));
        LineByte(im, (char)(0x80 | (u & 0x3F)));
    } else {
        LineByte(im, (char)(0xE0 | (u >> 12)));
        LineByte(im, (char)(0x80 | ((u >> 6) & 0x3F)));
        LineByte(im, (char)(0x80 | (u & 0x3F)));
    }
}

static void FeedByte(RegImport *im, unsigned char b) {
    if (im->state == kReadRefused)
        return;
    if (im->encoding != kEncodingUtf16) {
        LineByte(im, (char)b);
        return;
    }
    if (im->oddByte < 0) {
        im->oddByte = b;
        return;
    }
    unsigned unit = (unsigned)im->oddByte | ((unsigned)b << 8);
    im->oddByte = -1;
    LineUnit(im, unit);
}

// The first bytes kept back are read as text after all.
static void ReplayHead(RegImport *im) {
    unsigned n = im->headUsed;
    im->encoding = kEncodingBytes;
    im->headUsed = 0;
    for (unsigned i = 0; i < n; i++)
        FeedByte(im, im->head[i]);
}

// The file's first bytes, while they can still be a byte-order mark.
static void DecideEncoding(RegImport *im, unsigned char b) {
    static const struct {
        unsigned char bytes[3];
        unsigned length;
        int encoding;
    } kMarks[] = {
        {{0xFF, 0xFE}, 2, kEncodingUtf16},
        {{0xFE, 0xFF}, 2, kEncodingForeign},
        {{0xEF, 0xBB, 0xBF}, 3, kEncodingUtf8},
    };
    im->head[im->headUsed++] = b;
    int partial = 0;
    for (unsigned i = 0; i < sizeof(kMarks) / sizeof(kMarks[0]); i++) {
        if (im->headUsed > kMarks[i].length || memcmp(im->head, kMarks[i].bytes, im->headUsed))
            continue;
        if (im->headUsed < kMarks[i].length) {
            partial = 1;
            continue;
        }
        im->encoding = kMarks[i].encoding;
        im->headUsed = 0;
        if (im->encoding == kEncodingForeign) {
            im->state = kReadRefused;
            Refuse(im, 1);
        }
        return;
    }
    if (!partial)
        ReplayHead(im);
}

void RegImportBegin(RegImport *im, const RegStore *store) {
    im->store = store;
    im->state = kReadPreamble;
    im->form = kFormUnnamed;
    im->encoding = kEncodingUndecided;
    im->headUsed = 0;
    im->oddByte = -1;
    im->lineNumber = 1;
    im->lineLength = 0;
    im->lineOverlong = 0;
    im->lastByte = 0;
    im->depth = 0;
    im->keyValid = 0;
    im->size = 0;
    im->valueRefused = 0;
    im->quoted = 0;
    im->valueLine = 0;
    memset(&im->counts, 0, sizeof(im->counts));
}

void RegImportFeed(RegImport *im, const char *bytes, unsigned count) {
    for (unsigned i = 0; i < count; i++) {
        if (im->encoding == kEncodingUndecided)
            DecideEncoding(im, (unsigned char)bytes[i]);
        else
            FeedByte(im, (unsigned char)bytes[i]);
    }
}

void RegImportEnd(RegImport *im) {
    if (im->encoding == kEncodingUndecided)
        ReplayHead(im);
    if (im->lineLength || im->lineOverlong)
        EndLine(im);
    // A list still waiting for its next line was cut off: it is incomplete and not stored.
    if (im->state == kReadHex)
        Refuse(im, im->valueLine);
    CloseKeys(im);
    // Without a header and without a single key line the file is no registry text at all.
    if (im->form == kFormUnnamed && im->state == kReadPreamble)
        Refuse(im, 1);
    im->state = kReadPreamble;
}

// Registry text files: the writer (header, key lines, value lines by type, hex blocks) and
// the reader (a line assembler feeding a small state machine: before the first key line,
// behind a key line, inside a continued hex list).
#include "regtext.h"
#include <string.h>

const char *const kRegRootNames[kRootCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                               "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

static const char kHexDigits[] = "0123456789abcdef";

// ---------------------------------------------------------------------------------------------
// Writer

// Bytes on their way to the sink; every line is handed over whole when it ends.
struct TextOut {
    const TextSink *sink;
    char buffer[512];
    unsigned used;
    int ok;
};

static void OutFlush(TextOut *out) {
    if (out->used && !out->sink->Write(out->sink->context, out->buffer, out->used))
        out->ok = 0;
    out->used = 0;
}

static void OutBytes(TextOut *out, const char *bytes, unsigned count) {
    while (count) {
        if (out->used == sizeof(out->buffer))
            OutFlush(out);
        unsigned room = (unsigned)sizeof(out->buffer) - out->used;
        unsigned n = count < room ? count : room;
        memcpy(out->buffer + out->used, bytes, n);
        out->used += n;
        bytes += n;
        count -= n;
    }
}

static void OutText(TextOut *out, const char *text) {
    OutBytes(out, text, (unsigned)strlen(text));
}

static void OutChar(TextOut *out, char c) {
    OutBytes(out, &c, 1);
}

static void OutLineEnd(TextOut *out) {
    OutText(out, "\r\n");
    OutFlush(out);
}

static void OutHexByte(TextOut *out, unsigned char b) {
    char two[2] = {kHexDigits[b >> 4], kHexDigits[b & 15]};
    OutBytes(out, two, 2);
}

// A number in lower-case hexadecimal without leading zeros, at least one digit.
static void OutHexNumber(TextOut *out, unsigned value, int digits) {
    char text[8];
    int n = 0;
    do {
        text[7 - n++] = kHexDigits[value & 15];
        value >>= 4;
    } while (value || n < digits);
    OutBytes(out, text + 8 - n, (unsigned)n);
}

// The hex block: lines of two blanks and "xx," groups; a line that has reached 77
// characters is ended with a backslash when more bytes follow, so a full line holds 25.
static void OutHexBlock(TextOut *out, const unsigned char *data, unsigned size) {
    unsigned column = 2;
    OutText(out, "  ");
    for (unsigned i = 0; i < size; i++) {
        OutHexByte(out, data[i]);
        column += 2;
        if (i + 1 == size)
            break;
        OutChar(out, ',');
        column++;
        if (column >= kRegTextHexLineChars) {
            OutChar(out, '\\');
            OutLineEnd(out);
            OutText(out, "  ");
            column = 2;
        }
    }
    OutLineEnd(out);
}

static unsigned WideAt(const unsigned char *data, unsigned i) {
    return (unsigned)data[2 * i] | ((unsigned)data[2 * i + 1] << 8);
}

// Types whose data is text: in quotes, and in hex lists too, it is text of the ANSI code page,
// as every reader of the format takes it.
static int IsStringType(unsigned type) {
    return type == 1 || type == 2 || type == 7;
}

// A hex list of an expandable or multi-string written by a handheld holds the UTF-16 bytes
// themselves: an even length, every second byte 0, and a UTF-16 NUL at the end. Any other
// list is text of the ANSI code page.
static int IsUtf16List(unsigned type, const unsigned char *data, unsigned size) {
    if ((type != 2 && type != 7) || size < 2 || size % 2)
        return 0;
    for (unsigned i = 1; i < size; i += 2)
        if (data[i])
            return 0;
    return data[size - 2] == 0;
}

static char gAnsi[kRegTextMaxData];

// Data of a string type as text of the ANSI code page, into gAnsi: its length, or -1 when
// the code page cannot hold it exactly.
static int DataToAnsi(const RegStore *store, const unsigned char *data, unsigned size) {
    if (size % 2)
        return -1;
    if (size == 0)
        return 0;
    return store->ToAnsi(store->context, (const wchar_t *)data, size / 2, gAnsi, sizeof(gAnsi));
}

// String data goes into quotes when the reader gives back the same bytes: one terminator at
// the end and nowhere else, and a line within the reader's limit. Answers the length of the
// text in gAnsi, or -1.
static int QuotedForm(const RegStore *store, const unsigned char *data, unsigned size,
                      unsigned nameLength) {
    if (size < 2 || size % 2 || WideAt(data, size / 2 - 1) != 0)
        return -1;
    for (unsigned i = 0; i + 1 < size / 2; i++)
        if (WideAt(data, i) == 0)
            return -1;
    int n = DataToAnsi(store, data, size - 2);
    unsigned length = nameLength + 6;
    for (int i = 0; i < n; i++) {
        char c = gAnsi[i];
        length += (c == '\\' || c == '"' || c == '\r' || c == '\n') ? 2 : 1;
    }
    return n >= 0 && length <= kRegTextMaxLine ? n : -1;
}

// The text in quotes: backslash, double quote, CR and LF escaped; a tab stays as it is.
static void OutQuotedString(TextOut *out, const char *text, int length) {
    OutChar(out, '"');
    for (int i = 0; i < length; i++) {
        char c = text[i];
        if (c == '\r')
            OutText(out, "\\r");
        else if (c == '\n')
            OutText(out, "\\n");
        else {
            if (c == '\\' || c == '"')
                OutChar(out, '\\');
            OutChar(out, c);
        }
    }
    OutChar(out, '"');
    OutLineEnd(out);
}

int RegTextWriteHeader(const TextSink *sink) {
    TextOut out = {sink, {0}, 0, 1};
    OutText(&out, "REGEDIT4");
    OutLineEnd(&out);
    return out.ok;
}

static unsigned WideLength(const wchar_t *text) {
    unsigned n = 0;
    while (text[n])
        n++;
    return n;
}

int RegTextWriteKeyLine(const TextSink *sink, const RegStore *store, const wchar_t *path,
                        unsigned chars) {
    static char text[2 * kRegTextMaxPath];
    int length = store->ToAnsi(store->context, path, chars, text, sizeof(text));
    if (length < 0 || length + 2 > kRegTextMaxLine)
        return 0;
    TextOut out = {sink, {0}, 0, 1};
    OutLineEnd(&out);
    OutChar(&out, '[');
    OutBytes(&out, text, (unsigned)length);
    OutChar(&out, ']');
    OutLineEnd(&out);
    return out.ok;
}

int RegTextWriteValue(const TextSink *sink, const RegStore *store, const wchar_t *name,
                      unsigned type, const unsigned char *data, unsigned size) {
    static char text[2 * (kRegTextMaxValueName + 1)];
    unsigned chars = WideLength(name);
    int length = store->ToAnsi(store->context, name, chars, text, sizeof(text));
    if (length < 0)
        return 0;
    unsigned escapedLength = 0;
    for (int i = 0; i < length; i++) {
        if (text[i] == '\r' || text[i] == '\n')
            return 0; // a line break in a name cannot be written on one line
        escapedLength += (text[i] == '\\' || text[i] == '"') ? 2 : 1;
    }
    // The form of the data, chosen before anything is written.
    int quoted = type == 1 ? QuotedForm(store, data, size, escapedLength) : -1;
    int dword = type == 4 && size == 4;
    const unsigned char *bytes = data;
    if (quoted < 0 && !dword && IsStringType(type)) {
        unsigned wideSize = size;
        int n = DataToAnsi(store, data, size);
        if (n < 0)
            return 0; // text the 8-bit file cannot hold
        bytes = (const unsigned char *)gAnsi;
        size = (unsigned)n;
        // 8-bit text that a reader would take for UTF-16 bytes goes out as those bytes, when
        // they read back as themselves; otherwise the file cannot hold it.
        if (IsUtf16List(type, bytes, size)) {
            if (!IsUtf16List(type, data, wideSize))
                return 0;
            bytes = data;
            size = wideSize;
        }
    }
    TextOut out = {sink, {0}, 0, 1};
    OutChar(&out, '"');
    for (int i = 0; i < length; i++) {
        if (text[i] == '\\' || text[i] == '"')
            OutChar(&out, '\\');
        OutChar(&out, text[i]);
    }
    OutText(&out, "\"=");
    if (quoted >= 0) {
        OutQuotedString(&out, gAnsi, quoted);
        return out.ok;
    }
    if (dword) {
        OutText(&out, "dword:");
        unsigned value = data[0] | (data[1] << 8) | (data[2] << 16) | ((unsigned)data[3] << 24);
        OutHexNumber(&out, value, 8);
        OutLineEnd(&out);
        return out.ok;
    }
    if (type == 3)
        OutText(&out, "hex:");
    else {
        OutText(&out, "hex(");
        OutHexNumber(&out, type, 1);
        OutText(&out, "):");
    }
    if (size == 0) {
        OutLineEnd(&out); // an empty list stays on its own line
        return out.ok;
    }
    OutChar(&out, '\\');
    OutLineEnd(&out);
    OutHexBlock(&out, bytes, size);
    return out.ok;
}

// ---------------------------------------------------------------------------------------------
// Reader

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

static void CloseKeys(RegImport *im) {
    for (int i = im->depth - 1; i > 0; i--)
        im->store->Close(im->store->context, im->keys[i]);
    im->depth = 0;
    im->keyValid = 0;
}

static wchar_t gWide[kRegTextMaxData / 2 + 1];

// Stores the value read; the data of a string type is text of the ANSI code page (or the
// UTF-16 bytes of a handheld's list), and a string in quotes gets its terminator.
static void StoreValue(RegImport *im) {
    const unsigned char *data = im->data;
    unsigned size = im->size;
    int utf16 = !im->quoted && IsUtf16List(im->type, data, size);
    if (!im->valueRefused && IsStringType(im->type) && (size || im->quoted) && !utf16) {
        int n = im->store->FromAnsi(im->store->context, (const char *)im->data, size, gWide,
                                    kRegTextMaxData / 2 + 1);
        if (n < 0 || (im->quoted && 2 * (unsigned)(n + 1) > kRegTextMaxData))
            im->valueRefused = 1;
        data = (const unsigned char *)gWide;
        size = 2 * (unsigned)(n + (im->quoted ? 1 : 0));
    }
    if (!im->valueRefused && im->store->SetValue(im->store->context, im->keys[im->depth - 1],
                                                 im->name, im->type, data, size))
        im->counts.values++;
    else
        im->counts.refused++;
}

static void AddByte(RegImport *im, unsigned char b) {
    if (im->size < kRegTextMaxData)
        im->data[im->size++] = b;
    else
        im->valueRefused = 1;
}

// Key line: a root name (exact case) followed by "\" or "]", then the components up to the
// line's last "]". Keys along the path are created; a path that cannot be followed leaves no
// key for the value lines below it.
static void ReadKeyLine(RegImport *im, const char *line, unsigned length) {
    CloseKeys(im);
    int root = -1;
    for (int i = 0; i < kRootCount && root < 0; i++) {
        unsigned n = (unsigned)strlen(kRegRootNames[i]);
        if (length > n + 1 && !memcmp(line + 1, kRegRootNames[i], n) &&
            (line[n + 1] == '\\' || line[n + 1] == ']'))
            root = i;
    }
    unsigned end = length;
    while (end > 0 && line[end - 1] != ']')
        end--;
    if (root < 0 || end == 0) {
        im->counts.refused++;
        return;
    }
    end--;
    unsigned first = 1 + (unsigned)strlen(kRegRootNames[root]);
    // The whole path is checked against the limits before any key is created.
    int levels = 1;
    for (unsigned at = first; at < end;) {
        while (at < end && line[at] == '\\')
            at++;
        unsigned from = at;
        while (at < end && line[at] != '\\')
            at++;
        if (at > from)
            levels++;
        if (at - from > 2 * kRegTextMaxKeyName || levels > kRegTextMaxDepth) {
            im->counts.refused++;
            return;
        }
    }
    im->keys[0] = im->store->Root(im->store->context, root);
    im->depth = 1;
    unsigned at = first;
    while (at < end) {
        while (at < end && line[at] == '\\')
            at++;
        unsigned from = at;
        while (at < end && line[at] != '\\')
            at++;
        if (at == from)
            break;
        wchar_t name[2 * kRegTextMaxKeyName + 1];
        int chars = im->store->FromAnsi(im->store->context, line + from, at - from, name,
                                        kRegTextMaxKeyName + 1);
        RegRef key;
        if (chars < 0 ||
            !im->store->Create(im->store->context, im->keys[im->depth - 1], name, &key)) {
            CloseKeys(im);
            im->counts.refused++;
            return;
        }
        im->keys[im->depth++] = key;
    }
    im->keyValid = 1;
    im->counts.keys++;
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
    int chars =
        im->store->FromAnsi(im->store->context, text, n, im->name, kRegTextMaxValueName + 1);
    if (chars < 0)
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
        im->counts.refused++;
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

static void ReadValueLine(RegImport *im, const char *line, unsigned length) {
    im->size = 0;
    im->valueRefused = 0;
    im->quoted = 0;
    im->name[0] = 0;
    unsigned at = 1;
    if (line[0] == '"' && (at = ReadQuotedName(im, line, length)) == 0) {
        im->counts.refused++;
        return;
    }
    while (at < length && IsBlank(line[at]))
        at++;
    if (at == length || line[at] != '=') {
        im->counts.refused++;
        return;
    }
    at++;
    while (at < length && IsBlank(line[at]))
        at++;
    unsigned prefix = MatchTypePrefix(line + at, length - at, &im->type);
    if (prefix == 0) {
        im->counts.refused++;
        return;
    }
    at += prefix;
    im->quoted = im->type == 1 && prefix == 1;
    if (im->type == 1 && prefix == 1)
        ReadString(im, line + at, length - at);
    else if (im->type == 4 && prefix == 6)
        ReadDword(im, line + at, length - at);
    else if (ReadHexTokens(im, line + at, length - at))
        im->state = kReadHex;
    else
        StoreValue(im);
}

// States of the line machine.
static void OnLinePreamble(RegImport *im, const char *line, unsigned length) {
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
            im->counts.refused++;
    }
}

static void OnLineHex(RegImport *im, const char *line, unsigned length) {
    if (length && (line[0] == '[' || line[0] == '"' || line[0] == '@')) {
        // The list broke off: the value is incomplete and not stored.
        im->counts.refused++;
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
            im->counts.refused++;
        CloseKeys(im);
        im->counts.refused++;
        im->state = kReadValues;
    } else if (im->state == kReadHex) {
        im->valueRefused = 1;
        if (!continued) {
            StoreValue(im);
            im->state = kReadValues;
        }
    } else if (im->state == kReadValues && (im->line[0] == '"' || im->line[0] == '@')) {
        im->valueRefused = 1;
        if (continued)
            im->state = kReadHex;
        else
            im->counts.refused++;
    }
}

static void EndLine(RegImport *im) {
    unsigned length = im->lineLength;
    if (length && im->line[length - 1] == '\r')
        length--;
    if (im->lineOverlong)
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
}

void RegImportBegin(RegImport *im, const RegStore *store) {
    im->store = store;
    im->state = kReadPreamble;
    im->lineLength = 0;
    im->lineOverlong = 0;
    im->lastByte = 0;
    im->depth = 0;
    im->keyValid = 0;
    im->size = 0;
    im->valueRefused = 0;
    im->quoted = 0;
    im->counts.keys = im->counts.values = im->counts.refused = 0;
}

// Lines end at a LF or a NUL byte; a CR just before the end is dropped.
void RegImportFeed(RegImport *im, const char *bytes, unsigned count) {
    for (unsigned i = 0; i < count; i++) {
        char c = bytes[i];
        if (c == '\n' || c == '\0') {
            EndLine(im);
            continue;
        }
        if (c != '\r')
            im->lastByte = c;
        if (im->lineLength < kRegTextMaxLine)
            im->line[im->lineLength++] = c;
        else
            im->lineOverlong = 1;
    }
}

void RegImportEnd(RegImport *im) {
    if (im->lineLength || im->lineOverlong)
        EndLine(im);
    if (im->state == kReadHex)
        StoreValue(im);
    CloseKeys(im);
    im->state = kReadPreamble;
}

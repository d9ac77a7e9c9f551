// Registry text files: the writer (header, key lines, value lines by type, hex blocks).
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
int RegTextIsStringType(unsigned type) {
    return type == 1 || type == 2 || type == 7;
}

// Any list that is not UTF-16 bytes is text of the ANSI code page.
int RegTextIsUtf16List(unsigned type, const unsigned char *data, unsigned size) {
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
    if (quoted < 0 && !dword && RegTextIsStringType(type)) {
        unsigned wideSize = size;
        int n = DataToAnsi(store, data, size);
        if (n < 0)
            return 0; // text the 8-bit file cannot hold
        bytes = (const unsigned char *)gAnsi;
        size = (unsigned)n;
        // 8-bit text that a reader would take for UTF-16 bytes goes out as those bytes, when
        // they read back as themselves; otherwise the file cannot hold it.
        if (RegTextIsUtf16List(type, bytes, size)) {
            if (!RegTextIsUtf16List(type, data, wideSize))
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

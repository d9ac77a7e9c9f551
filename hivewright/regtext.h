// Registry text files: the REGEDIT4 writer, and what the writer and the reader (regread.h)
// share. The file is 8-bit text with CR LF line ends: the header "REGEDIT4", key lines
// "[HKEY_...\a\b]" and value lines "name"=data. Names and the data of the string types are
// text of the ANSI code page (converted through the RegStore). No windows.h here.
#pragma once
#include "regstore.h"

// Limits of the format as the editor writes and reads it.
enum {
    kRegTextMaxLine = 65535,      // characters of one line the reader keeps
    kRegTextMaxData = 65536,      // bytes of one value's data
    kRegTextMaxDepth = 32,        // levels of a key path, counting the root
    kRegTextMaxKeyName = 255,     // characters of one key name
    kRegTextMaxValueName = 16383, // characters of one value name
    kRegTextHexLineChars = 77,    // a hex line that has reached this length is continued
    kRegTextMaxPath = kRegTextMaxDepth * (kRegTextMaxKeyName + 1) + 32,
};

// Where the writer's bytes go. Write answers 1 when all bytes were taken.
struct TextSink {
    void *context;
    int (*Write)(void *context, const char *bytes, unsigned count);
};

// The display names of the roots, in root-table order.
extern const char *const kRegRootNames[kRootCount];

// Writer. Each answers 1, or 0 when the name cannot be written exactly (nothing written then).
int RegTextWriteHeader(const TextSink *sink);
// The empty line and the key line of a path "HKEY_...\a\b" (UTF-16, chars long).
int RegTextWriteKeyLine(const TextSink *sink, const RegStore *store, const wchar_t *path,
                        unsigned chars);
// One value line, with its hex block when the data is written as hex.
int RegTextWriteValue(const TextSink *sink, const RegStore *store, const wchar_t *name,
                      unsigned type, const unsigned char *data, unsigned size);

// Types whose data is text: 1, 2 and 7.
int RegTextIsStringType(unsigned type);
// A hex list of an expandable or multi-string written by a handheld holds the UTF-16 bytes
// themselves: an even length, every second byte 0, and a UTF-16 NUL at the end.
int RegTextIsUtf16List(unsigned type, const unsigned char *data, unsigned size);

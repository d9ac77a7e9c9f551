// Registry text files: the REGEDIT4 writer and reader, side by side. The file is 8-bit text
// with CR LF line ends: the header "REGEDIT4", key lines "[HKEY_...\a\b]" and value lines
// "name"=data. Names and the data of the string types are text of the ANSI code page
// (converted through the RegStore). No windows.h here.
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

// Reader: feed it the file's bytes in pieces of any size, then end it.
enum RegReadState {
    kReadPreamble = 0, // before the first key line
    kReadValues = 1,   // behind a key line
    kReadHex = 2,      // inside a hex list continued on the next line
};

struct RegImportCounts {
    unsigned keys;    // key lines whose keys were opened or created
    unsigned values;  // values stored
    unsigned refused; // key lines and values not stored: bad, beyond the limits, or failed
};

struct RegImport {
    const RegStore *store;
    int state;
    // The line being assembled.
    char line[kRegTextMaxLine + 1];
    unsigned lineLength;
    int lineOverlong;
    char lastByte; // the line's last byte, kept also when the line is overlong
    // The key of the last key line: its levels, and whether values go into it.
    RegRef keys[kRegTextMaxDepth];
    int depth;
    int keyValid;
    // The value being read.
    wchar_t name[kRegTextMaxValueName + 1];
    unsigned type;
    unsigned char data[kRegTextMaxData];
    unsigned size;
    int valueRefused;
    int quoted; // a string in quotes: stored with a terminator
    RegImportCounts counts;
};

void RegImportBegin(RegImport *import, const RegStore *store);
void RegImportFeed(RegImport *import, const char *bytes, unsigned count);
// Ends the last line, stores a pending value, closes the keys; the counts stay readable.
void RegImportEnd(RegImport *import);

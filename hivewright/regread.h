// The registry text reader, fed a file's bytes in pieces of any size. It reads files of the
// form "REGEDIT4" (8-bit text of the ANSI code page) and of the form "Windows Registry Editor
// Version 5.00" (UTF-16LE with a byte-order mark, UTF-8 with or without one, or 8-bit text).
// The second form also deletes: "[-KEY]" removes a key with everything below it, "name"=- a
// value. A file that begins with a byte-order mark, or names another version, and is neither
// form is not read at all; a line that cannot be read is counted by its number and the rest
// of the file is still read. No windows.h here.
#pragma once
#include "regwalk.h"

enum RegReadState {
    kReadPreamble = 0, // before the first key line
    kReadValues = 1,   // behind a key line
    kReadHex = 2,      // inside a hex list continued on the next line
    kReadRefused = 3,  // a file of neither form: nothing more of it is read
};

// The form the header line names; a file without a header line reads as "REGEDIT4".
enum RegTextForm {
    kFormUnnamed = 0,
    kFormRegedit4 = 1,
    kFormVersion5 = 2,
};

// How the file's bytes become the bytes of a line.
enum RegTextEncoding {
    kEncodingUndecided = 0, // the first bytes are still being looked at
    kEncodingBytes = 1,     // 8-bit text, or UTF-8 without a byte-order mark
    kEncodingUtf8 = 2,      // UTF-8 with a byte-order mark
    kEncodingUtf16 = 3,     // UTF-16LE with a byte-order mark; its lines are kept in UTF-8
    kEncodingForeign = 4,   // the byte-order mark of an encoding the reader does not have
};

struct RegImportCounts {
    unsigned keys;    // key lines whose keys were opened or created
    unsigned values;  // values stored
    unsigned deleted; // keys (each with everything below it) and values deleted
    // Key lines and values not stored or deleted (bad, beyond the limits, or failed); a file
    // of neither form counts once.
    unsigned refused;
    unsigned firstRefusedLine; // the number of the first line refused, from 1; 0 for none
};

struct RegImport {
    const RegStore *store;
    int state;
    int form;
    int encoding;
    unsigned char head[3]; // the first bytes, while they may be a byte-order mark
    unsigned headUsed;
    int oddByte;         // UTF-16: the first byte of a unit still waiting for its second, or -1
    unsigned lineNumber; // of the line being assembled, from 1
    // The line being assembled.
    char line[kRegTextMaxLine + 1];
    unsigned lineLength;
    int lineOverlong;
    char lastByte; // the line's last byte, kept also when the line is overlong
    // The key of the last key line: its levels, and whether values go into it.
    RegRef keys[kRegTextMaxDepth];
    int depth;
    int keyValid;
    // A key line's path: the names of the components below the root, and for a key to
    // delete the whole path and the walk that empties it.
    wchar_t components[kRegTextMaxDepth][kRegTextMaxKeyName + 1];
    wchar_t path[kRegTextMaxPath];
    RegWalk walk;
    // The value being read.
    wchar_t name[kRegTextMaxValueName + 1];
    unsigned type;
    unsigned char data[kRegTextMaxData];
    unsigned size;
    int valueRefused;
    int quoted;         // a string in quotes: stored with a terminator
    unsigned valueLine; // the line the value began on
    RegImportCounts counts;
};

void RegImportBegin(RegImport *import, const RegStore *store);
void RegImportFeed(RegImport *import, const char *bytes, unsigned count);
// Ends the last line, stores a pending value, closes the keys; the counts stay readable.
void RegImportEnd(RegImport *import);

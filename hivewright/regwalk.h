// The depth-first walk of a key's subtree, with an explicit stack of open keys: it writes the
// subtree as registry text (export) or removes everything below the key (delete). No
// windows.h here.
#pragma once
#include "regtext.h"

enum RegWalkMode { kWalkExport = 0, kWalkDelete = 1 };

struct RegWalkCounts {
    unsigned keys;    // keys written, or deleted
    unsigned values;  // values written
    unsigned refused; // keys and values that could not be read, written or deleted
};

struct RegWalkLevel {
    RegRef key;
    unsigned index;      // the next subkey index to read
    unsigned pathLength; // characters of the path up to this key
};

struct RegWalk {
    const RegStore *store;
    const TextSink *sink; // export only
    int mode;
    int baseLevels; // levels of the start key's path, counting the root
    RegWalkLevel levels[kRegTextMaxDepth];
    int depth;
    wchar_t path[kRegTextMaxPath];
    wchar_t name[kRegTextMaxValueName + 1];
    unsigned char data[kRegTextMaxData];
    RegWalkCounts counts;
};

// Walks the subtree of key, whose path "HKEY_...\a\b" has the given number of levels
// (1 for a root). The start key stays open; the keys below it are closed again. Counts add up
// over several walks from the same RegWalk; RegWalkReset clears them.
void RegWalkReset(RegWalk *walk, const RegStore *store, const TextSink *sink, int mode);
int RegWalkRun(RegWalk *walk, RegRef key, const wchar_t *path, int levels);
// Export of the whole registry: HKEY_CLASSES_ROOT, HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE.
int RegWalkExportAll(RegWalk *walk);

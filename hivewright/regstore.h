// The registry as the registry text module sees it: opaque key references and UTF-16 names,
// reached through a table of functions. The editor fills it from the real registry
// (regwin.cpp); the text writer, reader and subtree walk need nothing else, so they build
// without windows.h.
#pragma once

typedef void *RegRef;

// Results of the enumerations.
enum RegEnumResult {
    kRegEnumEnd = 0,  // no item at this index: the enumeration is over
    kRegEnumOk = 1,   // the item was read
    kRegEnumSkip = 2, // the item exists but cannot be read whole; go on with the next index
};

// The four roots, in the order of the root table.
enum RegRoot {
    kRootClassesRoot = 0,
    kRootCurrentUser = 1,
    kRootLocalMachine = 2,
    kRootUsers = 3,
    kRootCount = 4,
};

// How Open opens a key, bits: for writing as well as reading, and a link as the link itself
// instead of the key it leads to.
enum RegOpenHow {
    kOpenRead = 0,
    kOpenWrite = 1,
    kOpenLinkItself = 2,
};

struct RegStore {
    void *context;
    RegRef (*Root)(void *context, int index);
    // Opens a subkey as RegOpenHow says: 1, or 0 when it cannot.
    int (*Open)(void *context, RegRef parent, const wchar_t *name, int how, RegRef *key);
    // Opens or creates a subkey for reading and writing: 1, or 0.
    int (*Create)(void *context, RegRef parent, const wchar_t *name, RegRef *key);
    void (*Close)(void *context, RegRef key);
    // The subkey name at an index, at most chars - 1 characters and a terminator.
    int (*EnumKey)(void *context, RegRef key, unsigned index, wchar_t *name, unsigned chars);
    // The value at an index: its name (as EnumKey), type and data (at most *size bytes in,
    // the data's size out).
    int (*EnumValue)(void *context, RegRef key, unsigned index, wchar_t *name, unsigned chars,
                     unsigned *type, unsigned char *data, unsigned *size);
    int (*SetValue)(void *context, RegRef key, const wchar_t *name, unsigned type,
                    const unsigned char *data, unsigned size);
    // Deletes a subkey that has no subkeys of its own: 1, or 0.
    int (*DeleteKey)(void *context, RegRef parent, const wchar_t *name);
    // Deletes a value (the default value by the empty name): 1 when the key no longer holds
    // it, a value that was never there included; 0 when it could not be deleted.
    int (*DeleteValue)(void *context, RegRef key, const wchar_t *name);
    // Text in the file's 8 bits, the system's ANSI code page: names, and the data of string
    // types in hex lists. Both give the length they wrote, or -1 when the text has no exact
    // form there or does not fit (FromAnsi also writes a terminator behind its result).
    int (*ToAnsi)(void *context, const wchar_t *name, unsigned chars, char *text, unsigned cap);
    int (*FromAnsi)(void *context, const char *text, unsigned length, wchar_t *name,
                    unsigned chars);
};

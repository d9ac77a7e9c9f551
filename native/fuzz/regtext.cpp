// Fuzz target: the registry text reader fed a file's bytes in pieces, over a registry in
// memory that takes every key and value (touching each byte it is given).
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include "regread.h"

// Takes the first input byte as a piece size and pushes the rest through RegImportBegin,
// RegImportFeed and RegImportEnd, in that order. The importer calls back through kStore, whose
// functions hand out made-up key references, read names and data into g_sink, and report failure
// for certain requests. Nothing is stored, so enumeration ends at once and an opened key is just a
// number drawn from g_nextKey.
static volatile unsigned g_sink;
static uintptr_t g_nextKey;

static RegRef Root(void *, int index) {
    return (RegRef)(uintptr_t)(index + 1);
}

// Succeeds for any name with a fresh number: the first key of a run is 17, clear of the small root
// numbers that start at 1.
static int Open(void *, RegRef, const wchar_t *name, int, RegRef *key) {
    for (const wchar_t *p = name; *p; p++)
        g_sink += (unsigned)*p;
    *key = (RegRef)(++g_nextKey + 16);
    return 1;
}

static int Create(void *context, RegRef parent, const wchar_t *name, RegRef *key) {
    return Open(context, parent, name, 1, key);
}

static void Close(void *, RegRef) {}

static int EnumKey(void *, RegRef, unsigned, wchar_t *, unsigned) {
    return kRegEnumEnd;
}

static int EnumValue(void *, RegRef, unsigned, wchar_t *, unsigned, unsigned *, unsigned char *,
                     unsigned *) {
    return kRegEnumEnd;
}

static int SetValue(void *, RegRef, const wchar_t *name, unsigned type, const unsigned char *data,
                    unsigned size) {
    if (size > kRegTextMaxData)
        abort();
    for (const wchar_t *p = name; *p; p++)
        g_sink += (unsigned)*p;
    for (unsigned i = 0; i < size; i++)
        g_sink += data[i];
    // One type value is refused, so the importer also meets a failed write.
    return type != 0x7fffffff;
}

static int DeleteKey(void *, RegRef, const wchar_t *) {
    return 0;
}

static int DeleteValue(void *, RegRef, const wchar_t *name) {
    for (const wchar_t *p = name; *p; p++)
        g_sink += (unsigned)*p;
    return name[0] != 'x';
}

static int ToAnsi(void *, const wchar_t *name, unsigned chars, char *text, unsigned cap) {
    if (chars > cap)
        return -1;
    for (unsigned i = 0; i < chars; i++) {
        if ((unsigned)name[i] > 0xFF)
            return -1;
        text[i] = (char)name[i];
    }
    return (int)chars;
}

static int FromAnsi(void *, const char *text, unsigned length, wchar_t *name, unsigned chars) {
    if (length + 1 > chars)
        return -1;
    // The cast keeps byte 0xE9 as 0xE9 where a signed char would turn negative.
    for (unsigned i = 0; i < length; i++)
        name[i] = (unsigned char)text[i];
    name[length] = 0;
    return (int)length;
}

static const RegStore kStore = {NULL,      Root,     Open,      Create,      Close,  EnumKey,
                                EnumValue, SetValue, DeleteKey, DeleteValue, ToAnsi, FromAnsi};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static RegImport import;
    if (size < 1)
        return 0;
    // The first byte picks the size of the pieces the file arrives in.
    unsigned piece = 1u + data[0] * 7u;
    // With a first byte of 2 and 40 bytes after it, the pieces are 15, 15 and 10 bytes.
    data++;
    size--;
    g_nextKey = 0;
    RegImportBegin(&import, &kStore);
    while (size > 0) {
        unsigned n = size < piece ? (unsigned)size : piece;
        // A heap block of exactly n bytes, freed after the feed, lets a memory checker catch a
        // read past the piece or through a pointer kept from it.
        char *copy = (char *)malloc(n);
        memcpy(copy, data, n);
        RegImportFeed(&import, copy, n);
        free(copy);
        data += n;
        size -= n;
    }
    RegImportEnd(&import);
    return 0;
}

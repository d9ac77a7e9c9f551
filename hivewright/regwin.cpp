// The registry text module over the device's registry and files: the RegStore functions on
// HKEYs, the file sink of Export and the 4096-byte reads of Import.
#include "regwin.h"
#include "fileswap.h"
#include <stdlib.h>
#include <string.h>

// Indexed by the root constants, in the same order as kRegRootNames. RegWalkExportAll runs from
// HKEY_CLASSES_ROOT to HKEY_LOCAL_MACHINE, so HKEY_USERS can be opened by index but is not part of
// a whole export.
static const HKEY kRoots[kRootCount] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE,
                                        HKEY_USERS};

// An index out of range gives NULL. ExportRegFile takes a NULL key as the whole registry, so check
// the result before passing it on.
HKEY RootKey(int index) {
    return index >= 0 && index < kRootCount ? kRoots[index] : NULL;
}

static int IsRoot(HKEY key) {
    for (int i = 0; i < kRootCount; i++)
        if (key == kRoots[i])
            return 1;
    return 0;
}

static RegRef OnRoot(void *, int index) {
    return (RegRef)RootKey(index);
}

static int OnOpen(void *, RegRef parent, const wchar_t *name, int how, RegRef *key) {
    HKEY k;
    REGSAM access = (how & kOpenWrite) ? KEY_ALL_ACCESS : KEY_READ;
    DWORD options = (how & kOpenLinkItself) ? REG_OPTION_OPEN_LINK : 0;
    if (RegOpenKeyExW((HKEY)parent, name, options, access, &k) != ERROR_SUCCESS)
        return 0;
    *key = (RegRef)k;
    return 1;
}

// Opens the key when it already exists; the caller is not told which of the two happened.
static int OnCreate(void *, RegRef parent, const wchar_t *name, RegRef *key) {
    HKEY k;
    if (RegCreateKeyExW((HKEY)parent, name, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &k, NULL) !=
        ERROR_SUCCESS)
        return 0;
    *key = (RegRef)k;
    return 1;
}

// Roots are shared predefined handles that this module never opened, so they are passed over here.
static void OnClose(void *, RegRef key) {
    if (key && !IsRoot((HKEY)key))
        RegCloseKey((HKEY)key);
}

// A name or value too big for the buffers is skipped, and the walk goes on with the next index.
// Every other error counts as the end: VisitValues has no other way out of its loop.
static int EnumResult(LONG rc) {
    if (rc == ERROR_SUCCESS)
        return kRegEnumOk;
    return rc == ERROR_MORE_DATA ? kRegEnumSkip : kRegEnumEnd;
}

static int OnEnumKey(void *, RegRef key, unsigned index, wchar_t *name, unsigned chars) {
    DWORD length = chars;
    return EnumResult(RegEnumKeyExW((HKEY)key, index, name, &length, NULL, NULL, NULL, NULL));
}

static int OnEnumValue(void *, RegRef key, unsigned index, wchar_t *name, unsigned chars,
                       unsigned *type, unsigned char *data, unsigned *size) {
    // Both lengths go in as capacities and come back as actual sizes: characters for the name,
    // bytes for the data.
    DWORD length = chars, t = 0, bytes = *size;
    LONG rc = RegEnumValueW((HKEY)key, index, name, &length, NULL, &t, data, &bytes);
    *type = t;
    *size = bytes;
    return EnumResult(rc);
}

static int OnSetValue(void *, RegRef key, const wchar_t *name, unsigned type,
                      const unsigned char *data, unsigned size) {
    // An empty name means the key's default value.
    return RegSetValueExW((HKEY)key, name[0] ? name : NULL, 0, type, data, size) == ERROR_SUCCESS;
}

// The subkey itself is deleted, a link as the link: it is opened as itself and deleted by
// its own handle (the empty name), never the key it leads to.
static int OnDeleteKey(void *, RegRef parent, const wchar_t *name) {
    HKEY k;
    if (!name[0] || RegOpenKeyExW((HKEY)parent, name, REG_OPTION_OPEN_LINK,
                                  DELETE | KEY_QUERY_VALUE, &k) != ERROR_SUCCESS)
        return 0;
    LONG rc = RegDeleteKeyW(k, L"");
    RegCloseKey(k);
    return rc == ERROR_SUCCESS;
}

static int OnDeleteValue(void *, RegRef key, const wchar_t *name) {
    LONG rc = RegDeleteValueW((HKEY)key, name[0] ? name : NULL);
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

static int OnToAnsi(void *, const wchar_t *name, unsigned chars, char *text, unsigned cap) {
    // The conversion call also returns 0 on failure, so empty text is answered before it.
    if (chars == 0)
        return 0;
    BOOL lossy = FALSE;
    // Without the flag, a character missing from the code page could quietly become a similar one.
    // With it, U+0416 on a Western code page sets lossy and the answer is -1, so the name is not
    // written altered.
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name, (int)chars, text, (int)cap,
                                NULL, &lossy);
    return n > 0 && !lossy ? n : -1;
}

static int OnFromAnsi(void *, const char *text, unsigned length, wchar_t *name, unsigned chars) {
    if (length == 0) {
        name[0] = 0;
        return 0;
    }
    // With an explicit length the call adds no terminator, so one character is kept back for it.
    int n = MultiByteToWideChar(CP_ACP, 0, text, (int)length, name, (int)chars - 1);
    if (n <= 0)
        return -1;
    name[n] = 0;
    return n;
}

static const RegStore kRealRegistry = {NULL,        OnRoot,        OnOpen,      OnCreate,
                                       OnClose,     OnEnumKey,     OnEnumValue, OnSetValue,
                                       OnDeleteKey, OnDeleteValue, OnToAnsi,    OnFromAnsi};

const RegStore *RealRegistry(void) {
    return &kRealRegistry;
}

// The export's text collects in a buffer and goes to the file in large writes; a write that
// fails fails every later one, and the export with them.
#define EXPORT_BUFFER_BYTES 65536
struct FileSink {
    HANDLE file;
    int failed;
    DWORD used;
    char buffer[EXPORT_BUFFER_BYTES];
};

static int WriteWhole(FileSink *s, const char *bytes, DWORD count) {
    DWORD done = 0;
    // A short write, as on a full disk, counts as a failure too.
    if (!s->failed && count && (!WriteFile(s->file, bytes, count, &done, NULL) || done != count))
        s->failed = 1;
    return !s->failed;
}

static int FlushSink(FileSink *s) {
    int ok = WriteWhole(s, s->buffer, s->used);
    s->used = 0;
    return ok;
}

static int WriteToFile(void *context, const char *bytes, unsigned count) {
    FileSink *s = (FileSink *)context;
    if (s->failed)
        return 0;
    // Since used never exceeds the buffer size, the subtraction cannot wrap. With 65000 bytes
    // used, 536 are free, so a piece of 600 flushes first and then starts at offset 0.
    if (count > EXPORT_BUFFER_BYTES - s->used && !FlushSink(s))
        return 0;
    // A piece larger than the whole buffer goes straight to the file. The flush above has already
    // written what came before it, so the order holds.
    if (count > EXPORT_BUFFER_BYTES)
        return WriteWhole(s, bytes, count);
    memcpy(s->buffer + s->used, bytes, count);
    s->used += count;
    return 1;
}

// The export goes to a temporary file beside the chosen one, which it replaces only once
// it is whole: an export ended at any instant leaves the old file as it was.
int ExportRegFile(const wchar_t *file, HKEY key, const wchar_t *path, int levels,
                  RegWalkCounts *counts) {
    FileSwap swap;
    if (!FileSwapBegin(&swap, file))
        return 0;
    FileSink *out = (FileSink *)malloc(sizeof(FileSink));
    RegWalk *walk = (RegWalk *)malloc(sizeof(RegWalk));
    int ok = out != NULL && walk != NULL;
    if (ok) {
        out->file = swap.file;
        out->failed = 0;
        out->used = 0;
        TextSink sink = {(void *)out, WriteToFile};
        ok = RegTextWriteHeader(&sink);
        if (ok) {
            RegWalkReset(walk, RealRegistry(), &sink, kWalkExport);
            if (key)
                RegWalkRun(walk, (RegRef)key, path, levels);
            else
                RegWalkExportAll(walk);
            if (counts)
                *counts = walk->counts;
        }
        ok = FlushSink(out) && ok;
    }
    free(walk);
    free(out);
    return FileSwapCommit(&swap, ok);
}

int ImportRegFile(const wchar_t *file, RegImportCounts *counts) {
    HANDLE f = CreateFileW(file, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (f == INVALID_HANDLE_VALUE)
        f = CreateFileW(file, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return 0;
    RegImport *import = (RegImport *)malloc(sizeof(RegImport));
    if (!import) {
        CloseHandle(f);
        return 0;
    }
    RegImportBegin(import, RealRegistry());
    // A read that fails stops the import where it is and is told as a file not read whole,
    // never taken for the file's end.
    char buffer[4096];
    DWORD got = 0;
    int whole = 1;
    for (;;) {
        if (!ReadFile(f, buffer, sizeof(buffer), &got, NULL)) {
            whole = 0;
            break;
        }
        if (got == 0)
            break;
        RegImportFeed(import, buffer, got);
    }
    RegImportEnd(import);
    if (counts)
        *counts = import->counts;
    free(import);
    CloseHandle(f);
    return whole;
}

// Subkeys go deepest first. The values of key itself stay, and one refused subkey makes the result
// 0 though the others are still removed.
int DeleteBelow(HKEY key, const wchar_t *path, int levels, RegWalkCounts *counts) {
    RegWalk *walk = (RegWalk *)malloc(sizeof(RegWalk));
    if (!walk)
        return 0;
    RegWalkReset(walk, RealRegistry(), NULL, kWalkDelete);
    RegWalkRun(walk, (RegRef)key, path, levels);
    if (counts)
        *counts = walk->counts;
    int ok = walk->counts.refused == 0;
    free(walk);
    return ok;
}

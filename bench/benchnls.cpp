// Benchmark: GetNLS in file mode (a translation "Marlin.nls" open) against the built-in
// table, 100,000 calls each; the library's file seeks and reads are counted on the way
// (its imports of SetFilePointer and ReadFile are pointed at counters).
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include "wrennls.h"

static const int kCalls = 100000;
// Plain increments, so the counts hold only while one thread makes the calls. TimeCalls zeroes
// both.
static LONG g_seeks, g_reads;
// PatchImport fills these with the addresses it displaces; the counters below forward through
// them.
static decltype(&SetFilePointer) g_realSeek;
static decltype(&ReadFile) g_realRead;

// Must keep the signature and calling convention of SetFilePointer, because the library calls it
// through its own import slot.
static DWORD WINAPI CountedSeek(HANDLE f, LONG at, PLONG high, DWORD how) {
    g_seeks++;
    return g_realSeek(f, at, high, how);
}

// Counts calls, not bytes: a read of any size adds one.
static BOOL WINAPI CountedRead(HANDLE f, LPVOID buf, DWORD n, LPDWORD got, LPOVERLAPPED o) {
    g_reads++;
    return g_realRead(f, buf, n, got, o);
}

// Points the module's import of name (from kernel32) at replacement.
static int PatchImport(HMODULE module, const char *name, void *replacement, void **original) {
    // Works on the loaded image, where the addresses in the headers are offsets from the module's
    // base. Only this module's calls are redirected; the benchmark's own go straight to kernel32.
    BYTE *base = (BYTE *)module;
    IMAGE_NT_HEADERS *nt = (IMAGE_NT_HEADERS *)(base + ((IMAGE_DOS_HEADER *)base)->e_lfanew);
    IMAGE_DATA_DIRECTORY dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (IMAGE_IMPORT_DESCRIPTOR *d = (IMAGE_IMPORT_DESCRIPTOR *)(base + dir.VirtualAddress);
         d->Name; d++) {
        if (lstrcmpiA((const char *)(base + d->Name), "kernel32.dll") != 0)
            continue;
        // Two parallel arrays: the first still holds the import names after loading, the second
        // the addresses the loader resolved. They advance together, so a name found in one gives
        // the slot to change in the other.
        IMAGE_THUNK_DATA *names = (IMAGE_THUNK_DATA *)(base + d->OriginalFirstThunk);
        IMAGE_THUNK_DATA *slots = (IMAGE_THUNK_DATA *)(base + d->FirstThunk);
        for (; names->u1.AddressOfData; names++, slots++) {
            // An import by ordinal has no name to compare.
            if (names->u1.Ordinal & IMAGE_ORDINAL_FLAG)
                continue;
            IMAGE_IMPORT_BY_NAME *by = (IMAGE_IMPORT_BY_NAME *)(base + names->u1.AddressOfData);
            if (strcmp((const char *)by->Name, name) != 0)
                continue;
            DWORD old;
            // The slot's page may be read-only. The original address is stored before the slot
            // changes, so the replacement can forward from its first call.
            VirtualProtect(&slots->u1.Function, sizeof(void *), PAGE_READWRITE, &old);
            *original = (void *)slots->u1.Function;
            slots->u1.Function = (ULONG_PTR)replacement;
            VirtualProtect(&slots->u1.Function, sizeof(void *), old, &old);
            return 1;
        }
    }
    return 0;
}

static double Now(void) {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart / (double)f.QuadPart;
}

struct Nls {
    decltype(&GetNLS) get;
    decltype(&InitNLS) init;
    decltype(&CloseNLS) close;
    decltype(&CompileLocalize) compile;
};

// The table is opened before the counters are zeroed and the clock starts, so only GetNLS calls
// are measured. The caller closes it.
static double TimeCalls(const Nls &n, int count, int *table) {
    *table = n.init();
    g_seeks = g_reads = 0;
    // Volatile, so the compiler can't drop the loop's reads of the strings.
    volatile WCHAR sink = 0;
    double start = Now();
    // Cycles through the ids from 1000: with count 700, call 699 asks for 1699 and call 700 for
    // 1000 again.
    for (int i = 0; i < kCalls; i++)
        sink += n.get(1000 + (UINT)(i % count))[0];
    return Now() - start;
}

int wmain(int argc, wchar_t **argv) {
    const wchar_t *suite = argc > 1 ? argv[1] : L"C:\\Program Files\\Marlin\\";
    wchar_t path[MAX_PATH];
    // The folder is joined as it stands, so an argument must end in a backslash.
    swprintf(path, MAX_PATH, L"%lswrennls.dll", suite);
    HMODULE lib = LoadLibraryW(path);
    if (!lib) {
        printf("GetNLS: no library at %ls\n", path);
        return 1;
    }
    Nls n = {(decltype(&GetNLS))GetProcAddress(lib, "GetNLS"),
             (decltype(&InitNLS))GetProcAddress(lib, "InitNLS"),
             (decltype(&CloseNLS))GetProcAddress(lib, "CloseNLS"),
             (decltype(&CompileLocalize))GetProcAddress(lib, "CompileLocalize")};
    if (!n.get || !n.init || !n.close || !n.compile ||
        !PatchImport(lib, "SetFilePointer", (void *)CountedSeek, (void **)&g_realSeek) ||
        !PatchImport(lib, "ReadFile", (void *)CountedRead, (void **)&g_realRead)) {
        printf("GetNLS: the library's exports or imports are not as expected\n");
        return 1;
    }
    int strings = 0;
    fprintf(stderr, "bench: GetNLS, built-in table\n");
    double builtin = TimeCalls(n, 700, &strings);
    n.close();
    wchar_t source[MAX_PATH];
    swprintf(source, MAX_PATH, L"%lsLocalize.txt", suite);
    // FALSE lets the copy replace a Localize.txt already in the suite's folder.
    if (!CopyFileW(L"C:\\nlstest\\Localize.txt", source, FALSE)) {
        printf("GetNLS: no Localize.txt to compile\n");
        return 1;
    }
    LocalizeResult result = {};
    if (!n.compile(suite, 0, NULL, &result)) {
        printf("GetNLS: the translation was not compiled (%d)\n", result.kind);
        return 1;
    }
    n.close();
    fprintf(stderr, "bench: GetNLS, translation file\n");
    int fileStrings = 0;
    double file = TimeCalls(n, 700, &fileStrings);
    // Taken before the close, so that nothing it does to the file is counted. 200,000 seeks would
    // print as 2.00 a call.
    LONG seeks = g_seeks, reads = g_reads;
    n.close();
    printf("GetNLS file mode (%d strings): %d calls %.1f ms, %.2f seeks and %.2f reads a call; "
           "built-in table %.1f ms; ratio %.1fx\n",
           fileStrings, kCalls, file * 1000, (double)seeks / kCalls, (double)reads / kCalls,
           builtin * 1000, builtin > 0 ? file / builtin : 0.0);
    return 0;
}

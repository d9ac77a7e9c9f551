// Build step: compiles strings.txt (Localize.txt notation, ANSI) into the built-in table and
// writes the table as the dump text that builtin.cpp includes. Runs in a device at build time.
//   nlsc SOURCE OUTPUT
#include <windows.h>
#include <stdio.h>
#include "localize.h"
#include "localizetext.h"

// Reads the source, decodes it to UTF-16, compiles it into a table in memory and writes that table
// as text. The output file is opened only after compiling and the count check succeed, so a bad
// source leaves the previous output in place. Exit codes are 0 for success, 1 for a failed step
// and 2 for wrong arguments. Buffers are left to the end of the process.
static int ReadAll(const wchar_t *path, BYTE **bytes, DWORD *count) {
    HANDLE f = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return 0;
    DWORD size = GetFileSize(f, NULL), read = 0;
    *bytes = (BYTE *)HeapAlloc(GetProcessHeap(), 0, size + 1);
    // A short read counts as failure, so a partly read source is never compiled.
    int ok = *bytes && ReadFile(f, *bytes, size, &read, NULL) && read == size;
    CloseHandle(f);
    *count = size;
    return ok;
}

int wmain(int argc, wchar_t **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: nlsc SOURCE OUTPUT\n");
        return 2;
    }
    BYTE *bytes;
    DWORD count;
    WCHAR *text;
    DWORD units;
    // Decoding runs only after a complete read, since bytes and count are not set when the file
    // cannot be opened.
    if (!ReadAll(argv[1], &bytes, &count) || !LocalizeDecode(bytes, count, 0, &text, &units)) {
        fprintf(stderr, "nlsc: cannot read %ls\n", argv[1]);
        return 1;
    }
    size_t capacity = LocalizeCapacity(units), size = 0;
    uint8_t *table = (uint8_t *)HeapAlloc(GetProcessHeap(), 0, capacity);
    LocalizeOutcome outcome;
    if (!LocalizeCompile((const uint16_t *)text, units, table, capacity, &size, &outcome)) {
        fprintf(stderr, "nlsc: error kind %d (%d, %d)\n", outcome.kind, outcome.value,
                outcome.value2);
        return 1;
    }
    // After a successful compile, value holds the number of strings, which must match the fixed
    // size of the built-in table exactly.
    if ((uint32_t)outcome.value != NLS_BUILTIN_COUNT) {
        fprintf(stderr, "nlsc: %d strings, the built-in table holds %u\n", outcome.value,
                NLS_BUILTIN_COUNT);
        return 1;
    }
    // The first call, without a buffer, only measures the text; the second fills a buffer of that
    // length.
    size_t length = NlsDumpText(table, size, NULL, 0);
    char *dump = (char *)HeapAlloc(GetProcessHeap(), 0, length);
    NlsDumpText(table, size, dump, length);
    HANDLE out = CreateFileW(argv[2], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD written = 0;
    if (out == INVALID_HANDLE_VALUE || !WriteFile(out, dump, (DWORD)length, &written, NULL) ||
        written != length) {
        fprintf(stderr, "nlsc: cannot write %ls\n", argv[2]);
        return 1;
    }
    CloseHandle(out);
    return 0;
}

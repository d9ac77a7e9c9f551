// The Localize commands' file side: read Localize.txt, compile it, write the translation file
// through a temporary file that is read back before it replaces Marlin.nls, and report.
#include "nlsstate.h"
#include "localize.h"
#include "localizetext.h"

#define LOCALIZE_SOURCE_NAME L"Localize.txt"
#define LOCALIZE_TEMP_NAME L"Marlin.nls.new"
#define LOCALIZE_MAX_SOURCE_BYTES (4u << 20)
#define LOCALIZE_MESSAGE_CHARS 128

#define NLS_LOCALIZATION_ERROR 1546
#define NLS_LOCALIZE_COMPLETE 1550

static int JoinPath(WCHAR *path, const WCHAR *folder, const WCHAR *name) {
    if (lstrlenW(folder) + lstrlenW(name) >= MAX_PATH)
        return 0;
    lstrcpyW(path, folder);
    lstrcatW(path, name);
    return 1;
}

static DWORD ReadSource(const WCHAR *path, BYTE **bytes, DWORD *count) {
    HANDLE f = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return GetLastError();
    DWORD size = GetFileSize(f, NULL), read = 0, error = 0;
    if (size == INVALID_FILE_SIZE || size > LOCALIZE_MAX_SOURCE_BYTES)
        error = ERROR_FILE_TOO_LARGE;
    *bytes = error ? NULL : (BYTE *)HeapAlloc(GetProcessHeap(), 0, size + 1);
    if (!error && !*bytes)
        error = ERROR_NOT_ENOUGH_MEMORY;
    if (!error && (!ReadFile(f, *bytes, size, &read, NULL) || read != size))
        error = GetLastError() ? GetLastError() : ERROR_READ_FAULT;
    CloseHandle(f);
    *count = size;
    return error;
}

// Writes the table to path and reads it back: 0 when every byte arrived, else the error.
static DWORD WriteChecked(const WCHAR *path, const BYTE *table, DWORD size) {
    HANDLE f = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return GetLastError();
    DWORD done = 0, error = 0;
    if (!WriteFile(f, table, size, &done, NULL) || done != size || !FlushFileBuffers(f))
        error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
    BYTE *back = error ? NULL : (BYTE *)HeapAlloc(GetProcessHeap(), 0, size ? size : 1);
    if (!error && !back)
        error = ERROR_NOT_ENOUGH_MEMORY;
    if (!error) {
        SetFilePointer(f, 0, NULL, FILE_BEGIN);
        UINT32 count = 0;
        if (!ReadFile(f, back, size, &done, NULL) || done != size || GetFileSize(f, NULL) != size ||
            memcmp(back, table, size) != 0 || !NlsCheckImage(back, size, NLS_MAX_COUNT, &count))
            error = ERROR_WRITE_FAULT;
    }
    if (back)
        HeapFree(GetProcessHeap(), 0, back);
    CloseHandle(f);
    return error;
}

// Compiles the source bytes; 1 with the table in *table (heap) and its size.
static int CompileBytes(const BYTE *bytes, DWORD count, UINT codePage, BYTE **table, size_t *size,
                        LocalizeOutcome *outcome) {
    WCHAR *text;
    DWORD units;
    *table = NULL;
    if (!LocalizeDecode(bytes, count, codePage, &text, &units)) {
        outcome->kind = LOCALIZE_BAD_CODE_PAGE;
        outcome->value = (int)codePage;
        return 0;
    }
    size_t capacity = LocalizeCapacity(units);
    *table = (BYTE *)HeapAlloc(GetProcessHeap(), 0, capacity);
    int ok =
        *table && LocalizeCompile((const uint16_t *)text, units, *table, capacity, size, outcome);
    HeapFree(GetProcessHeap(), 0, text);
    return ok;
}

// Writes the temporary file and puts it in place of Marlin.nls, with the string table closed
// meanwhile; the old file stays when anything fails.
static DWORD ReplaceTranslation(const WCHAR *folder, const BYTE *table, DWORD size) {
    WCHAR temp[MAX_PATH], target[MAX_PATH];
    if (!JoinPath(temp, folder, LOCALIZE_TEMP_NAME) || !JoinPath(target, folder, NLS_FILE_NAME))
        return ERROR_BUFFER_OVERFLOW;
    DWORD error = WriteChecked(temp, table, size);
    if (!error) {
        CloseNLS();
        if (!MoveFileExW(temp, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            error = GetLastError() ? GetLastError() : ERROR_ACCESS_DENIED;
        InitNLS();
    }
    if (error)
        DeleteFileW(temp);
    return error;
}

// Formats a message of the table: each "%d" takes the next value and "%%" is a percent sign;
// any other conversion a translation may carry is copied as text, so it cannot read beyond
// the two numbers.
static void FormatNumbers(WCHAR *out, int chars, const WCHAR *format, int first, int second) {
    int values[2] = {first, second}, next = 0, at = 0;
    for (const WCHAR *f = format; *f && at < chars - 1; f++) {
        if (f[0] == L'%' && (f[1] == L'd' || f[1] == L'%')) {
            WCHAR number[16];
            if (f[1] == L'%')
                lstrcpyW(number, L"%");
            else
                wsprintfW(number, L"%d", next < 2 ? values[next++] : 0);
            for (const WCHAR *n = number; *n && at < chars - 1; n++)
                out[at++] = *n;
            f++;
            continue;
        }
        out[at++] = *f;
    }
    out[at] = 0;
}

static void FormatOutcome(const LocalizeOutcome *o, LocalizeResult *r) {
    r->kind = o->kind;
    r->value = o->value;
    r->value2 = o->value2;
    UINT caption = o->kind == LOCALIZE_COMPLETE ? NLS_LOCALIZE_COMPLETE : NLS_LOCALIZATION_ERROR;
    lstrcpynW(r->caption, GetNLS(caption), 64);
    // The texts of kinds 0 to 6; 1550 between them is the caption "Complete".
    static const UINT kTexts[] = {1547, 1548, 1549, 1551, 1552, 1553, 1554};
    WCHAR format[LOCALIZE_MESSAGE_CHARS];
    if (o->kind >= LOCALIZE_BAD_NUMBER && o->kind <= LOCALIZE_MISSING)
        lstrcpynW(format, GetNLS(kTexts[o->kind]), LOCALIZE_MESSAGE_CHARS);
    else if (o->kind == LOCALIZE_TOO_LONG)
        lstrcpyW(format, L"ID%d is too long.");
    else
        lstrcpyW(format, L"Marlin.nls was *not* produced (error %d).");
    FormatNumbers(r->text, LOCALIZE_MESSAGE_CHARS, format, o->value, o->value2);
}

int WINAPI CompileLocalize(const WCHAR *folder, UINT codePage, HWND owner, LocalizeResult *result) {
    LocalizeOutcome outcome = {LOCALIZE_BAD_CODE_PAGE, (int)codePage, 0};
    WCHAR source[MAX_PATH];
    BYTE *bytes = NULL, *table = NULL;
    DWORD count = 0, error = 0;
    size_t size = 0;
    int produced = 0;
    if (!LocalizeCodePageValid(codePage)) {
        // outcome already says so
    } else if (!JoinPath(source, folder, LOCALIZE_SOURCE_NAME)) {
        outcome = {LOCALIZE_FILE_ERROR, ERROR_BUFFER_OVERFLOW, 0};
    } else if ((error = ReadSource(source, &bytes, &count)) != 0) {
        outcome = {LOCALIZE_FILE_ERROR, (int)error, 0};
    } else if (CompileBytes(bytes, count, codePage, &table, &size, &outcome)) {
        error = ReplaceTranslation(folder, table, (DWORD)size);
        if (error)
            outcome = {LOCALIZE_FILE_ERROR, (int)error, 0};
        produced = !error;
    }
    if (bytes)
        HeapFree(GetProcessHeap(), 0, bytes);
    if (table)
        HeapFree(GetProcessHeap(), 0, table);
    LocalizeResult local;
    LocalizeResult *r = result ? result : &local;
    FormatOutcome(&outcome, r);
    if (owner)
        MessageBoxW(owner, r->text, r->caption, MB_OK);
    return produced;
}

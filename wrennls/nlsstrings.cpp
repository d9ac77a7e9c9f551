// The string exports: the built-in table or a translation file, served through the result
// ring. In file mode only the offsets stay in memory; every string is read when asked for.
#include "nlsstate.h"
#include "regpath.h"

struct NlsState {
    BYTE fileMode;
    HANDLE file;
    UINT32 fileCount;
    UINT32 maxCount;
    const UINT32 *fileOffsets; // count + 1 entries, of the file or of the built-in image
    UINT32 ringNext;
};

static UINT32 s_fileOffsetTable[NLS_MAX_COUNT + 1];
static UINT32 s_builtinOffsets[NLS_BUILTIN_COUNT + 1];
static WCHAR s_ring[NLS_RING_UNITS];
static const WCHAR kEmpty[2] = {0, 0};
static NlsState s_nls;

static void UseBuiltinTable(void) {
    UINT32 count = NlsReadU32(g_builtinImage + NLS_COUNT_OFFSET);
    for (UINT32 i = 0; i <= count && i <= NLS_BUILTIN_COUNT; i++)
        s_builtinOffsets[i] = NlsReadU32(g_builtinImage + 8 + 4 * i);
    s_nls.fileMode = 0;
    s_nls.file = NULL;
    s_nls.fileCount = s_nls.maxCount = NLS_BUILTIN_COUNT;
    s_nls.fileOffsets = s_builtinOffsets;
    s_nls.ringNext = 0;
}

// Where string index i comes from: the file (1) or the built-in image (0); 0 units when the
// index is outside both tables.
static int StringSource(UINT32 i, UINT32 *from, UINT32 *bytes) {
    if (!s_nls.fileOffsets)
        UseBuiltinTable();
    const UINT32 *offsets = s_builtinOffsets;
    int inFile = s_nls.fileMode && s_nls.file && i < s_nls.fileCount;
    if (inFile)
        offsets = s_nls.fileOffsets;
    *from = offsets[i];
    *bytes = offsets[i + 1] - offsets[i];
    return inFile;
}

static int ReadFileAt(UINT32 at, void *dest, DWORD bytes) {
    DWORD read = 0;
    if (SetFilePointer(s_nls.file, (LONG)at, NULL, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return 0;
    return ReadFile(s_nls.file, dest, bytes, &read, NULL) && read == bytes;
}

// Copies string index i (units units) to dest; 0 when the file cannot be read.
static int FetchUnits(UINT32 i, WCHAR *dest, UINT32 units) {
    UINT32 from, bytes;
    int inFile = StringSource(i, &from, &bytes);
    if (inFile)
        return ReadFileAt(from, dest, units * 2);
    memcpy(dest, g_builtinImage + from, units * 2);
    return 1;
}

static int IsValidIndex(UINT32 i) {
    if (!s_nls.fileOffsets)
        UseBuiltinTable();
    return i < s_nls.maxCount;
}

// Reads and checks the header of an open translation file; 1 when its count and offsets
// can be trusted.
static int LoadFileOffsets(HANDLE file) {
    DWORD size = GetFileSize(file, NULL);
    BYTE head[8];
    DWORD read = 0;
    if (size == INVALID_FILE_SIZE || size < 8 || !ReadFile(file, head, 4, &read, NULL) || read != 4)
        return 0;
    UINT32 countOffset = NlsReadU32(head);
    if (countOffset < 4 || countOffset > size - 4)
        return 0;
    SetFilePointer(file, (LONG)countOffset, NULL, FILE_BEGIN);
    if (!ReadFile(file, head + 4, 4, &read, NULL) || read != 4)
        return 0;
    // A table without strings is damaged too: its count would read as InitNLS's failure.
    UINT32 count = NlsReadU32(head + 4);
    if (count == 0 || count > NLS_MAX_COUNT)
        return 0;
    size_t headerBytes = (size_t)countOffset + 4 + 4 * ((size_t)count + 1);
    if (headerBytes > size)
        return 0;
    BYTE *header = (BYTE *)HeapAlloc(GetProcessHeap(), 0, headerBytes);
    if (!header)
        return 0;
    SetFilePointer(file, 0, NULL, FILE_BEGIN);
    UINT32 checked = 0;
    size_t offsetsAt = 0;
    int ok = ReadFile(file, header, (DWORD)headerBytes, &read, NULL) && read == headerBytes &&
             NlsCheckHeader(header, headerBytes, size, NLS_MAX_COUNT, &checked, &offsetsAt);
    if (ok) {
        for (UINT32 i = 0; i <= checked; i++)
            s_fileOffsetTable[i] = NlsReadU32(header + offsetsAt + 4 * i);
        s_nls.fileCount = checked;
    }
    HeapFree(GetProcessHeap(), 0, header);
    return ok;
}

// The translation file's path: the installation folder from "szExePath" + "Marlin.nls". The
// registry names come from the built-in table, since no other table is open yet.
static int NlsFilePath(WCHAR *path, DWORD chars) {
    static const UINT kSuiteKey[] = {1490, 1491, 1492}; // "Software", "Quillmoor", "Marlin"
    const UINT kExePath = 1496;                         // "szExePath"
    HKEY key = OpenTableKeyPath(HKEY_CURRENT_USER, kSuiteKey, 3, 1);
    if (!key)
        return 0;
    WCHAR name[REG_NAME_CHARS];
    BuiltinString(kExePath, name, REG_NAME_CHARS);
    DWORD type = 0, bytes = (chars - 12) * sizeof(WCHAR);
    LONG r = RegQueryValueExW(key, name, NULL, &type, (BYTE *)path, &bytes);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS || type != REG_SZ)
        return 0;
    path[bytes / sizeof(WCHAR)] = 0;
    lstrcatW(path, NLS_FILE_NAME);
    return 1;
}

int WINAPI InitNLS(void) {
    CloseNLS();
    UseBuiltinTable();
    WCHAR path[280];
    if (!NlsFilePath(path, 280))
        return (int)NLS_BUILTIN_COUNT;
    SetLastError(0);
    DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || GetLastError() != 0)
        return (int)NLS_BUILTIN_COUNT;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    if (!LoadFileOffsets(file)) {
        // A damaged translation: the built-in English serves instead.
        CloseHandle(file);
        UseBuiltinTable();
        return (int)NLS_BUILTIN_COUNT;
    }
    s_nls.fileMode = 1;
    s_nls.file = file;
    s_nls.fileOffsets = s_fileOffsetTable;
    s_nls.maxCount = s_nls.fileCount > NLS_BUILTIN_COUNT ? s_nls.fileCount : NLS_BUILTIN_COUNT;
    s_nls.ringNext = 0;
    return (int)s_nls.fileCount;
}

int WINAPI CloseNLS(void) {
    if (s_nls.fileMode && s_nls.file)
        CloseHandle(s_nls.file);
    UseBuiltinTable();
    return 1;
}

const WCHAR *WINAPI GetNLS(UINT number) {
    UINT32 i = number - NLS_FIRST_NUMBER;
    if (!IsValidIndex(i))
        return kEmpty;
    UINT32 from, bytes;
    StringSource(i, &from, &bytes);
    UINT32 units = bytes / 2;
    if (units > NLS_MAX_STRING_UNITS)
        units = NLS_MAX_STRING_UNITS; // longer strings are cut to what the ring can return
    UINT32 start = s_nls.ringNext + units > NLS_MAX_STRING_UNITS ? 0 : s_nls.ringNext;
    if (!FetchUnits(i, s_ring + start, units))
        return kEmpty;
    // A second NUL (within the ring: the result ends by unit 1022): a reader that walks the
    // string as a list, up to an empty item, stops at its end even when a translation gave it
    // no NULs of its own. The next result begins on it, as results may overwrite each other.
    s_ring[start + units] = 0;
    s_ring[start + units + 1] = 0;
    s_nls.ringNext = start + units + 1;
    return s_ring + start;
}

int WINAPI CopyNLS(WCHAR *dest, UINT number) {
    UINT32 i = number - NLS_FIRST_NUMBER;
    if (!IsValidIndex(i)) {
        dest[0] = dest[1] = 0;
        return 0;
    }
    UINT32 from, bytes;
    StringSource(i, &from, &bytes);
    UINT32 units = bytes / 2;
    if (!FetchUnits(i, dest, units)) {
        dest[0] = dest[1] = 0;
        return 0;
    }
    dest[units] = 0;
    return 1;
}

static int InFileRange(UINT number) {
    if (!s_nls.fileOffsets)
        UseBuiltinTable();
    return number >= NLS_FIRST_NUMBER && number - NLS_FIRST_NUMBER < s_nls.fileCount;
}

int WINAPI SetNLSChildText(HWND window) {
    UINT number = (UINT)GetWindowLongW(window, GWL_ID);
    if (InFileRange(number))
        SendMessageW(window, WM_SETTEXT, 0, (LPARAM)GetNLS(number));
    return 1;
}

int WINAPI SetNLSDlgText(HWND window, UINT number) {
    if (InFileRange(number))
        SendMessageW(window, WM_SETTEXT, 0, (LPARAM)GetNLS(number));
    return 1;
}

int BuiltinString(UINT number, WCHAR *dest, size_t chars) {
    UINT32 i = number - NLS_FIRST_NUMBER;
    if (i >= NLS_BUILTIN_COUNT || chars == 0)
        return 0;
    UINT32 units;
    const uint8_t *at = NlsImageString(g_builtinImage, i, &units);
    if (units > chars - 1)
        units = (UINT32)chars - 1;
    memcpy(dest, at, units * 2);
    dest[units] = 0;
    return 1;
}

int NlsStringInto(UINT number, WCHAR *dest, size_t chars) {
    if (chars == 0)
        return 0;
    dest[0] = 0;
    UINT32 i = number - NLS_FIRST_NUMBER;
    if (!IsValidIndex(i))
        return 0;
    UINT32 from, bytes;
    StringSource(i, &from, &bytes);
    UINT32 units = bytes / 2;
    if (units > chars - 1)
        units = (UINT32)chars - 1;
    if (!FetchUnits(i, dest, units)) {
        dest[0] = 0;
        return 0;
    }
    dest[units] = 0;
    return 1;
}

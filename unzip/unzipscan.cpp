// The stored names of an archive, read through the zip container code over the file.
#include "unzipscan.h"
#include "zipstream.h"

// Opens the archive for reading and lets the zip reader parse its directory, with ReadAt fetching
// bytes through the file handle kept as the source's context. Stored names are judged as raw bytes
// first; those that fail are converted to UTF-16 and go into the caller's refused list. The reader
// is closed before the handle it reads through.
#define SCAN_NAME_CHARS 1024
#define SCAN_DOS_CODE_PAGE 437 // names without the UTF-8 flag

static int ReadAt(void *context, uint32_t offset, void *buf, uint32_t n) {
    HANDLE file = (HANDLE)context;
    // With a high half passed, the low half counts as unsigned: offset 0x80000000 seeks to 2 GB,
    // not backwards.
    LONG high = 0;
    // 0xFFFFFFFF can also be a valid low half, so the last error decides.
    if (SetFilePointer(file, (LONG)offset, &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
        return 0;
    DWORD got = 0;
    return ReadFile(file, buf, n, &got, NULL) && got == n;
}

// The stored name in UTF-16 as the library reads it; 0 when it cannot be converted.
static int WidenName(const ZipEntry *e, const uint8_t *name, wchar_t *out) {
    UINT page = (e->flags & ZIP_FLAG_UTF8) ? CP_UTF8 : SCAN_DOS_CODE_PAGE;
    int n =
        MultiByteToWideChar(page, 0, (const char *)name, e->nameLength, out, SCAN_NAME_CHARS - 1);
    if (n <= 0)
        n = MultiByteToWideChar(CP_ACP, 0, (const char *)name, e->nameLength, out,
                                SCAN_NAME_CHARS - 1);
    if (n <= 0)
        return 0;
    // Converting with an explicit length writes no NUL; the slot held back takes it.
    out[n] = 0;
    return 1;
}

int UnzipScanStoredNames(const wchar_t *archive, UnzipRefused *refused) {
    HANDLE file = CreateFileW(archive, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    ZipSource source;
    source.context = file;
    source.readAt = ReadAt;
    source.size = GetFileSize(file, NULL);
    ZipReader reader = {};
    int read = source.size != INVALID_FILE_SIZE && ZipReaderOpen(&reader, &source);
    for (uint32_t i = 0; read && i < reader.end.entries; i++) {
        const ZipEntry *e = &reader.entries[i];
        const uint8_t *name = ZipEntryName(&reader, i);
        wchar_t wide[SCAN_NAME_CHARS];
        if (UnzipStoredNameIsSafe(name, e->nameLength) || !WidenName(e, name, wide))
            continue;
        if (!UnzipRefuseAdd(refused, wide))
            break;
    }
    if (read)
        ZipReaderClose(&reader);
    CloseHandle(file);
    return read;
}

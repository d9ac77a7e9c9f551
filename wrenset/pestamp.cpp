// The installed programs' headers get the running platform's version as their subsystem
// version. A file that is not a whole PE32 image is left as it is, its time included.
#include "wrenset.h"
#include "peheader.h"
#include "folderenum.h"
#include "ceplatform.h"

// Walks the *.exe files of the folder and rewrites the version fields of each one that passes the
// header checks. StampProgramHeaders asks the system for its version once and passes it to
// StampProgram, which uses ReadAt and WriteAt; these count a short transfer as a failure.
static int ReadAt(HANDLE file, unsigned long at, unsigned char *buf, DWORD size) {
    DWORD got = 0;
    if (SetFilePointer(file, (LONG)at, NULL, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
        return 0;
    return ReadFile(file, buf, size, &got, NULL) && got == size;
}

static int WriteAt(HANDLE file, unsigned long at, const unsigned char *buf, DWORD size) {
    DWORD put = 0;
    // INVALID_SET_FILE_POINTER can also be the low half of a valid position, so only the last
    // error tells a failure.
    if (SetFilePointer(file, (LONG)at, NULL, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
        return 0;
    return WriteFile(file, buf, size, &put, NULL) && put == size;
}

static void StampProgram(const wchar_t *path, unsigned major, unsigned minor) {
    // Share mode 0 makes the open fail while another handle has the file open; such a program is
    // skipped.
    HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    FILETIME written;
    // Read before any write, because writing changes the time that is put back below.
    int timed = GetFileTime(file, NULL, NULL, &written);
    unsigned char dos[PE_DOS_HEADER_SIZE], headers[PE_HEADERS_SIZE];
    unsigned long at;
    // The order counts: at is set only once PeHeadersOffset succeeds. The limit keeps the offset
    // plus the 248 header bytes within a positive LONG.
    if (timed && ReadAt(file, 0, dos, PE_DOS_HEADER_SIZE) && PeHeadersOffset(dos, &at) &&
        at <= 0x7FFFFFFFUL - PE_HEADERS_SIZE && ReadAt(file, at, headers, PE_HEADERS_SIZE) &&
        PeHeadersArePe32(headers)) {
        PeSetSubsystemVersion(headers, major, minor);
        // Only the 224 bytes of the optional header go back.
        WriteAt(file, at + PE_OPTIONAL_HEADER_AT, headers + PE_OPTIONAL_HEADER_AT,
                PE_OPTIONAL_HEADER_SIZE);
        SetFileTime(file, NULL, NULL, &written);
    }
    CloseHandle(file);
}

void StampProgramHeaders(const wchar_t *folder) {
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    if (!GetVersionExW(&version))
        return;
    wchar_t pattern[WRENSET_PATH_MAX], path[WRENSET_PATH_MAX];
    if (!JoinPath(pattern, WRENSET_PATH_MAX, folder, L"*.exe"))
        return;
    FolderEnum e;
    WIN32_FIND_DATAW found;
    for (int more = FolderEnumFirst(&e, pattern, &found); more; more = FolderEnumNext(&e, &found)) {
        // A link is never followed: what it leads to is not the installation's.
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        if (JoinPath(path, WRENSET_PATH_MAX, folder, found.cFileName))
            StampProgram(path, version.dwMajorVersion, version.dwMinorVersion);
    }
    FolderEnumClose(&e);
}

// Reading members of "Marlin.zip" through the zip library, bound for each read and released
// afterwards.
#include "deskstate.h"
#include "deskzip.h"
#include "zipbind.h"

#define ZIP_ARCHIVE_STRING 1674 // "Marlin.zip"

// Reads the open member into a new block of at most limit bytes; its size, 0 when empty.
static DWORD ReadMember(HANDLE member, DWORD limit, BYTE **data) {
    BYTE *buf = (BYTE *)HeapAlloc(GetProcessHeap(), 0, limit ? limit : 1);
    DWORD total = 0;
    while (buf && total < limit) {
        DWORD got = 0;
        if (!Zip.ZipReadFile(member, buf + total, limit - total, &got, NULL) || got == 0)
            break;
        total += got;
    }
    if (buf && total == 0) {
        HeapFree(GetProcessHeap(), 0, buf);
        buf = NULL;
    }
    *data = buf;
    return buf ? total : 0;
}

int ReadArchiveMember(const WCHAR *member, DWORD limit, BYTE **data, DWORD *size) {
    *data = NULL;
    *size = 0;
    if (!BindZip(g.main))
        return 0;
    WCHAR path[MAX_PATH];
    SuitePathOf(path, ZIP_ARCHIVE_STRING);
    HANDLE archive = Zip.ZipCreate(path, GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (archive != INVALID_HANDLE_VALUE && archive) {
        HANDLE file =
            Zip.ZipCreateFile(archive, member, GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
        if (file != INVALID_HANDLE_VALUE && file) {
            *size = ReadMember(file, limit, data);
            Zip.ZipCloseHandle(file);
        }
        Zip.ZipCloseHandle(archive);
    }
    ReleaseZip();
    return *data != NULL;
}

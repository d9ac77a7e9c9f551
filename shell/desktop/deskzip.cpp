// Reading members of "Marlin.zip" through cezip.dll, bound by name on first need.
#include "deskstate.h"
#include "deskzip.h"

#define ZIP_ARCHIVE_STRING 1674 // "Marlin.zip"

typedef HANDLE(WINAPI *ZipCreateProc)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD,
                                      HANDLE);
typedef HANDLE(WINAPI *ZipCreateFileProc)(HANDLE, LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES,
                                          DWORD, DWORD, HANDLE);
typedef BOOL(WINAPI *ZipReadFileProc)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
typedef BOOL(WINAPI *ZipCloseHandleProc)(HANDLE);

// The library handle is set only after all four calls were found, so a non-NULL library means the
// whole table can be used.
struct ZipCalls {
    HMODULE library;
    ZipCreateProc create;
    ZipCreateFileProc createFile;
    ZipReadFileProc read;
    ZipCloseHandleProc close;
};
static ZipCalls gZip;

// Loads the library once. After a failure library stays NULL, so the next call tries again and
// shows the message again.
static int BindZip(void) {
    if (gZip.library)
        return 1;
    HMODULE lib = LoadLibraryW(L"cezip");
    if (lib) {
        gZip.create = (ZipCreateProc)GetProcAddress(lib, "ZipCreate");
        gZip.createFile = (ZipCreateFileProc)GetProcAddress(lib, "ZipCreateFile");
        gZip.read = (ZipReadFileProc)GetProcAddress(lib, "ZipReadFile");
        gZip.close = (ZipCloseHandleProc)GetProcAddress(lib, "ZipCloseHandle");
        if (gZip.create && gZip.createFile && gZip.read && gZip.close) {
            gZip.library = lib;
            return 1;
        }
        // Also reached when the library loads but lacks one of the calls; the message below covers
        // both cases.
        FreeLibrary(lib);
    }
    Nls.ShowMessageD(2,
                     L"You have UnInstalled a program that took with it cezip.dll, which is "
                     L"necessary to the operation of Marlin. Please ReInstall Marlin to replace "
                     L"this dll.",
                     g.main);
    return 0;
}

// On success the caller owns *data, a block of the process heap to be released with HeapFree. At
// most limit bytes are read, so a longer member comes back cut to limit.
int ReadArchiveMember(const WCHAR *member, DWORD limit, BYTE **data, DWORD *size) {
    *data = NULL;
    *size = 0;
    if (!BindZip())
        return 0;
    WCHAR path[MAX_PATH];
    SuitePathOf(path, ZIP_ARCHIVE_STRING);
    HANDLE archive = gZip.create(path, GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    // Both NULL and INVALID_HANDLE_VALUE count as failure.
    if (archive == INVALID_HANDLE_VALUE || !archive)
        return 0;
    HANDLE file = gZip.createFile(archive, member, GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE || !file) {
        gZip.close(archive);
        return 0;
    }
    BYTE *buf = (BYTE *)HeapAlloc(GetProcessHeap(), 0, limit);
    DWORD total = 0;
    // One read may deliver less than asked: with limit 1000 and 600 bytes received, the next asks
    // for 400 at buf + 600.
    while (buf && total < limit) {
        DWORD got = 0;
        if (!gZip.read(file, buf + total, limit - total, &got, NULL) || got == 0)
            break;
        total += got;
    }
    gZip.close(file);
    gZip.close(archive);
    // An empty member is treated as a failed read, and the buffer is released here.
    if (!buf || total == 0) {
        if (buf)
            HeapFree(GetProcessHeap(), 0, buf);
        return 0;
    }
    *data = buf;
    *size = total;
    return 1;
}

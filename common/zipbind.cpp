// Binds the zip library's calls by name on first need, and reports a missing library.
#include "zipbind.h"
#include "nlsbind.h"
#include <string.h>

// Keeps one shared table of the zip library's calls, filled by name. BindZip loads the library,
// has BindCalls fill the slots and stores the handle last, so a set Zip.library means that each
// listed call is bound; ReleaseZip returns the table to zeros.
ZipBinding Zip;

struct ZipCallName {
    const char *name;
    FARPROC *slot;
};

// Makes the exported name and its slot from one word: ZIP_SLOT(ZipReadFile) pairs "ZipReadFile"
// with &Zip.ZipReadFile.
#define ZIP_SLOT(call)                                                                             \
    { #call, (FARPROC *)&Zip.call }

static const ZipCallName kZipCalls[] = {
    ZIP_SLOT(ZipCreate),       ZIP_SLOT(ZipCreateFile), ZIP_SLOT(ZipCloseHandle),
    ZIP_SLOT(ZipReadFile),     ZIP_SLOT(ZipWriteFile),  ZIP_SLOT(ZipFindFirstFile),
    ZIP_SLOT(ZipFindNextFile), ZIP_SLOT(ZipFindClose),  ZIP_SLOT(ZipCreateDirectory),
};

static int BindCalls(HMODULE library) {
    for (const ZipCallName &c : kZipCalls) {
        *c.slot = GetProcAddress(library, c.name);
        if (!*c.slot)
            return 0;
    }
    return 1;
}

int BindZip(HWND owner) {
    if (Zip.library)
        return 1;
    memset(&Zip, 0, sizeof(Zip));
    HMODULE library = LoadLibraryW(ZIP_LIBRARY_NAME);
    if (library && BindCalls(library)) {
        Zip.library = library;
        return 1;
    }
    if (library)
        FreeLibrary(library);
    // BindCalls may have filled some slots before a name failed, and those would point into the
    // freed library.
    memset(&Zip, 0, sizeof(Zip));
    if (Nls.ShowMessageD)
        Nls.ShowMessageD(ZIP_MISSING_KIND, ZIP_MISSING_TEXT, owner);
    return 0;
}

void ReleaseZip(void) {
    if (Zip.library)
        FreeLibrary(Zip.library);
    memset(&Zip, 0, sizeof(Zip));
}

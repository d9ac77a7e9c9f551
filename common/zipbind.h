// The binding of the zip library: programs that read or write archives load "cezip" by name
// on first need and take its calls into this table (Zip.ZipCreate(...), Zip.ZipReadFile(...)).
// Once bound it stays bound until ReleaseZip.
#pragma once
#include "../platform/cezip/cezip.h"

#define ZIP_LIBRARY_NAME L"cezip"
// Shown (message kind 2) when the library or one of its calls is missing.
#define ZIP_MISSING_KIND 2
#define ZIP_MISSING_TEXT                                                                           \
    L"You have UnInstalled a program that took with it cezip.dll, which is necessary to the "      \
    L"operation of Marlin. Please ReInstall Marlin to replace this dll."

struct ZipBinding {
    decltype(&::ZipCreate) ZipCreate;
    decltype(&::ZipCreateFile) ZipCreateFile;
    decltype(&::ZipCloseHandle) ZipCloseHandle;
    decltype(&::ZipReadFile) ZipReadFile;
    decltype(&::ZipWriteFile) ZipWriteFile;
    decltype(&::ZipFindFirstFile) ZipFindFirstFile;
    decltype(&::ZipFindNextFile) ZipFindNextFile;
    decltype(&::ZipFindClose) ZipFindClose;
    decltype(&::ZipCreateDirectory) ZipCreateDirectory;
    HMODULE library;
};

extern ZipBinding Zip;

// Binds the library unless it is bound already: 1 when every call is there. When the library
// or any name is missing, nothing stays loaded, the table is cleared, the missing-library
// message is shown (owned by owner, through the shared library's ShowMessageD) and the
// answer is 0: the caller abandons what needed the library.
int BindZip(HWND owner);
// Frees the library and clears the table, so that the next BindZip loads it again.
void ReleaseZip(void);

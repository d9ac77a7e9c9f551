// Copying a package's files onto the device, noting every file copied and folder made.
#pragma once
#include "record.h"

struct CopyCounts {
    int failedFolders;
    int failedFiles;
    int skippedLinks; // links (reparse points) of the source, neither followed nor copied
};

// Makes the folder and its missing parents; each one made is added to *made.
int MakeFolders(const wchar_t *folder, std::wstring *made);
// Copies what the pattern matches (a folder with all it holds) into the destination folder.
// A link of the source (a reparse point) is left out and counted, never followed.
void CopyPattern(const wchar_t *pattern, const wchar_t *destination, InstalledPackage *p,
                 CopyCounts *counts);

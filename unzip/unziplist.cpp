// The listing of the current archive folder: counted with the zip library's find calls, then
// read into one block of names and an array of records, sorted folders first (a merge sort:
// n log n however many entries the folder holds).
#include "unzip.h"
#include "zipdir.h"
#include <stdlib.h>
#include <string.h>

#define UNZIP_PATTERN_CHARS (2 * UNZIP_PATH_CHARS + 8)

// The search pattern of the current folder: archive path, folder, "*.*".
static int FolderPattern(wchar_t *pattern) {
    size_t a = wcslen(g_unzip.archivePath), f = wcslen(g_unzip.folder);
    if (a + f + 4 > UNZIP_PATTERN_CHARS)
        return 0;
    memcpy(pattern, g_unzip.archivePath, a * sizeof(wchar_t));
    memcpy(pattern + a, g_unzip.folder, f * sizeof(wchar_t));
    memcpy(pattern + a + f, L"*.*", 4 * sizeof(wchar_t));
    return 1;
}

// Counts the entries and the characters of their names with their NULs.
static int CountEntries(const wchar_t *pattern, DWORD *count, size_t *chars) {
    WIN32_FIND_DATAW found;
    *count = 0;
    *chars = 0;
    HANDLE search = Zip.ZipFindFirstFile(pattern, &found);
    if (search == INVALID_HANDLE_VALUE || !search)
        return 0;
    do {
        (*count)++;
        *chars += wcslen(found.cFileName) + 1;
    } while (Zip.ZipFindNextFile(search, &found));
    Zip.ZipFindClose(search);
    return 1;
}

// Whether record a is shown before record b: folders first, then by name without regard to
// case (records of one name keep the order found).
static int ShownBefore(const void *a, const void *b, void *) {
    const UnzipRecord *x = (const UnzipRecord *)a, *y = (const UnzipRecord *)b;
    int xf = (x->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    int yf = (y->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (xf != yf)
        return xf;
    return lstrcmpiW(x->name, y->name) < 0;
}

static int SortRecords(UnzipRecord *records, DWORD n) {
    UnzipRecord *scratch = (UnzipRecord *)malloc((n ? n : 1) * sizeof(UnzipRecord));
    if (!scratch)
        return 0;
    ZipSortStable(records, n, sizeof(UnzipRecord), ShownBefore, NULL, scratch);
    free(scratch);
    return 1;
}

// Fills the records from a second search, taking no more than the first one counted.
static void ReadEntries(const wchar_t *pattern, UnzipListing *listing, DWORD room, size_t chars) {
    WIN32_FIND_DATAW found;
    HANDLE search = Zip.ZipFindFirstFile(pattern, &found);
    if (search == INVALID_HANDLE_VALUE || !search)
        return;
    size_t used = 0;
    do {
        size_t length = wcslen(found.cFileName) + 1;
        if (listing->count == room || used + length > chars)
            break;
        wchar_t *name = listing->block + used;
        memcpy(name, found.cFileName, length * sizeof(wchar_t));
        used += length;
        UnzipRecord *r = &listing->records[listing->count++];
        r->name = name;
        r->created = found.ftCreationTime;
        r->sizeLow = found.nFileSizeLow;
        r->attributes = found.dwFileAttributes;
    } while (Zip.ZipFindNextFile(search, &found));
    Zip.ZipFindClose(search);
}

int UnzipListFolder(UnzipListing *listing) {
    UnzipFreeListing(listing);
    wchar_t pattern[UNZIP_PATTERN_CHARS];
    DWORD count;
    size_t chars;
    if (!FolderPattern(pattern) || !CountEntries(pattern, &count, &chars))
        return 0;
    listing->block = (wchar_t *)malloc(chars * sizeof(wchar_t));
    listing->records = (UnzipRecord *)malloc(count * sizeof(UnzipRecord));
    if (!listing->block || !listing->records) {
        UnzipFreeListing(listing);
        return 0;
    }
    ReadEntries(pattern, listing, count, chars);
    if (!SortRecords(listing->records, listing->count)) {
        UnzipFreeListing(listing);
        return 0;
    }
    return 1;
}

void UnzipFreeListing(UnzipListing *listing) {
    free(listing->block);
    free(listing->records);
    memset(listing, 0, sizeof(*listing));
}

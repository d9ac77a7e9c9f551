// The objects behind cezip's handles: open archives, open members and searches, kept on one
// list of live objects so that a stale or foreign handle is refused rather than followed.
#pragma once
#include <windows.h>
#include "zipdir.h"
#include "zipstream.h"

#define ZIP_TAG_ARCHIVE 0x5A415243u
#define ZIP_TAG_MEMBER 0x5A4D454Du
#define ZIP_TAG_SEARCH 0x5A534541u

struct ZipObject {
    DWORD tag;
    ZipObject *next;
};

struct ZipArchive {
    ZipObject head;
    HANDLE file;
    int writing;
    WCHAR path[MAX_PATH]; // full path, for finding an open archive by name
    // Reading: the directory and the members' paths in the suite's form.
    ZipReader reader;
    ZipName *names;
    WCHAR *namePool;
    ZipDir dir; // the names in path order, for lookups and listings
    // Writing: the archive so far and the paths written, one ZIP_PATH_MAX record each.
    ZipWriter writer;
    WCHAR *written;
    DWORD writtenCount, writtenRoom;
    struct ZipMember *writingMember;
};

struct ZipMember {
    ZipObject head;
    ZipArchive *archive;
    int writing;
    ZipMemberReader reader;
};

// One entry a search found, kept small: a folder of many thousand entries is listed at once.
struct ZipFound {
    DWORD attributes;
    DWORD size;
    FILETIME time;
    DWORD name; // where its name starts in the search's pool
    WORD length;
};

struct ZipSearch {
    ZipObject head;
    DWORD count, next;
    ZipFound *results;
    WCHAR *pool; // the entries' names, one after another
};

void ZipLiveAdd(ZipObject *object, DWORD tag);
void ZipLiveRemove(ZipObject *object);
// The live object of that kind behind a handle, or null.
ZipObject *ZipLiveFind(HANDLE handle, DWORD tag);
// Walks the live objects: the one after object (the first for null), or null.
ZipObject *ZipLiveNext(ZipObject *object);

// Opens an archive for reading with read sharing; null with the reason in GetLastError.
ZipArchive *ZipOpenForReading(const WCHAR *path, DWORD share, LPSECURITY_ATTRIBUTES security);
void ZipFreeArchive(ZipArchive *archive);
// The open archive with this path (reading or writing as asked), or null.
ZipArchive *ZipFindOpenArchive(const WCHAR *path, int writing);
// Adds a folder entry to an archive being written.
int ZipAddFolder(ZipArchive *archive, const WCHAR *path);
// The member's modification time as a file time.
FILETIME ZipEntryTime(const ZipEntry *entry);

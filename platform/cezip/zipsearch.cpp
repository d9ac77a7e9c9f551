// cezip.dll: searches of an archive's folders, and folder entries of archives being written.
#include "cezip.h"
#include "ziphandles.h"
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

// Splits "archive path\folder inside\pattern" at the first prefix that is a file. Without
// one, the whole text is taken inside the archive opened last for reading, if any.
struct ZipPattern {
    // Empty when no prefix of the text was a file; open is then the archive to use.
    WCHAR archive[MAX_PATH];
    // Keeps the separator that followed the archive's path, as in "\in\*.txt"; empty when the text
    // ends with the archive itself.
    WCHAR inner[ZIP_PATH_MAX];
    ZipArchive *open; // the open archive the search uses, when there is one
};

static int IsSeparator(WCHAR c) {
    return c == L'\\' || c == L'/';
}

static int IsFile(const WCHAR *path) {
    // A folder does not count as a file, so SplitPattern goes on to longer prefixes.
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

static ZipArchive *LastOpenForReading(void) {
    // The first match wins, so which archive counts as the last opened rests on the order
    // ZipLiveNext hands them out.
    for (ZipObject *o = ZipLiveNext(NULL); o; o = ZipLiveNext(o))
        if (o->tag == ZIP_TAG_ARCHIVE && !((ZipArchive *)o)->writing)
            return (ZipArchive *)o;
    return NULL;
}

// Whether the first length characters of text name the open archive a (its path, with or
// without its drive) and a separator follows them.
static int NamesOpenArchive(const WCHAR *text, size_t length, const ZipArchive *a) {
    WCHAR prefix[MAX_PATH], full[MAX_PATH];
    // The length is tested before text[length] is read. The separator keeps "\a.zip" from matching
    // the start of "\a.zipx\in". A length of 0 is how the caller says there is no driveless form.
    if (!length || length >= MAX_PATH || wcslen(text) <= length || !IsSeparator(text[length]))
        return 0;
    wcsncpy(prefix, text, length);
    prefix[length] = 0;
    // Works on the text alone and adds the current drive where none is given, so "\docs\a.zip"
    // equals "C:\docs\a.zip" while C: is current. A result of MAX_PATH or more is the room needed,
    // not a path.
    DWORD n = GetFullPathNameW(prefix, MAX_PATH, full, NULL);
    return n > 0 && n < MAX_PATH && !_wcsicmp(full, a->path);
}

// The open archive whose path the text begins with, found without asking the file system:
// a walk of an open archive's folders searches it once a folder.
static int SplitAtOpenArchive(const WCHAR *text, int writing, ZipPattern *p) {
    for (ZipObject *o = ZipLiveNext(NULL); o; o = ZipLiveNext(o)) {
        ZipArchive *a = (ZipArchive *)o;
        // The tag is tested first because a is only a ZipArchive when it matches; the negations
        // compare the two flags as yes or no.
        if (o->tag != ZIP_TAG_ARCHIVE || !a->writing != !writing)
            continue;
        // For "C:\docs\a.zip" whole is 13 and driveless 11. The text "\docs\a.zip\in\*" matches at
        // 11, which leaves "\in\*" as the inner path.
        size_t whole = wcslen(a->path), driveless = a->path[1] == L':' ? whole - 2 : 0;
        size_t length = NamesOpenArchive(text, whole, a)       ? whole
                        : NamesOpenArchive(text, driveless, a) ? driveless
                                                               : 0;
        if (!length || wcslen(text + length) >= ZIP_PATH_MAX)
            continue;
        // Fits, since the path has just equalled a full path shorter than MAX_PATH.
        wcscpy(p->archive, a->path);
        wcscpy(p->inner, text + length);
        p->open = a;
        return 1;
    }
    return 0;
}

static int SplitPattern(const WCHAR *text, int writing, ZipPattern *p) {
    size_t length = wcslen(text);
    memset(p, 0, sizeof(*p));
    if (SplitAtOpenArchive(text, writing, p))
        return 1;
    // Tries each prefix that ends before a separator or at the end of the text, shortest first:
    // "\docs\a.zip\in\*" tries "\docs", a folder, then stops at "\docs\a.zip". Starting at 1 keeps
    // a leading separator from giving an empty prefix.
    for (size_t at = 1; at <= length && at < MAX_PATH; at++) {
        if (at < length && !IsSeparator(text[at]))
            continue;
        wcsncpy(p->archive, text, at);
        p->archive[at] = 0;
        if (!IsFile(p->archive))
            continue;
        const WCHAR *rest = text + at;
        if (wcslen(rest) >= ZIP_PATH_MAX)
            return 0;
        wcscpy(p->inner, rest);
        // May be null: the file exists but is not open in this mode. ZipFindFirstFile then opens
        // it by p->archive.
        p->open = ZipFindOpenArchive(p->archive, writing);
        return 1;
    }
    // Writing has no fallback here; ZipCreateDirectory picks its own through OnlyWriting.
    if (writing || length >= ZIP_PATH_MAX)
        return 0;
    // Clears the last prefix the loop tried.
    p->archive[0] = 0;
    wcscpy(p->inner, text);
    p->open = LastOpenForReading();
    return p->open != NULL;
}

static void KeepFound(const ZipArchive *a, const ZipListItem *item, ZipFound *found, WCHAR *pool,
                      DWORD at) {
    const ZipEntry *e = &a->reader.entries[item->entry];
    const ZipName *name = &a->names[item->entry];
    // The item is one part of the entry's path, given by start and length without a terminator, so
    // the terminator is added after the copy.
    memcpy(pool + at, name->path + item->start, item->length * sizeof(WCHAR));
    pool[at + item->length] = 0;
    // An offset into the pool, not a pointer; FillFound adds it to s->pool.
    found->name = at;
    found->length = item->length;
    found->size = 0;
    if (item->folder) {
        found->attributes = FILE_ATTRIBUTE_DIRECTORY;
    } else {
        // The high byte of madeBy tells which system wrote the attributes. Only for these hosts
        // are the low three bits read as read-only, hidden and system: 0x0014 gives host 0 and
        // keeps them, 0x0314 gives host 3 and drops them.
        int host = e->madeBy >> 8;
        DWORD dos = (host == 0 || host == 11 || host == 14) ? e->externalAttributes & 0x07 : 0;
        found->attributes = FILE_ATTRIBUTE_ARCHIVE | dos;
        found->size = e->size;
    }
    found->time = ZipEntryTime(e);
}

static void FillFound(const ZipSearch *s, DWORD index, WIN32_FIND_DATAW *data) {
    const ZipFound *f = &s->results[index];
    memset(data, 0, sizeof(*data));
    // The extra character is the terminator KeepFound stored.
    memcpy(data->cFileName, s->pool + f->name, (f->length + 1) * sizeof(WCHAR));
    data->dwFileAttributes = f->attributes;
    data->nFileSizeLow = f->size;
    data->ftCreationTime = f->time;
    data->ftLastAccessTime = f->time;
    data->ftLastWriteTime = f->time;
}

static void FreeSearch(ZipSearch *s) {
    // Takes a half-built search too: ListFolder's calloc leaves members not yet allocated null.
    if (!s)
        return;
    free(s->results);
    free(s->pool);
    free(s);
}

// Lists one folder of an archive into a new search; null with ERROR_FILE_NOT_FOUND when
// nothing matches.
static ZipSearch *ListFolder(const ZipArchive *a, const WCHAR *inner) {
    WCHAR folder[ZIP_PATH_MAX];
    wcscpy(folder, inner);
    const WCHAR *wild = L"*";
    WCHAR *cut = NULL;
    // Cuts at the last separator: "\in\*.txt" lists "\in" for "*.txt", "\in\" lists "\in" for "*",
    // and a bare "*.txt" lists the top folder "". The pattern points into inner, which stays
    // uncut.
    for (WCHAR *c = folder; *c; c++)
        if (IsSeparator(*c))
            cut = c;
    if (cut) {
        *cut = 0;
        if (cut[1])
            wild = inner + (cut - folder) + 1;
    } else if (folder[0]) {
        wild = inner;
        folder[0] = 0;
    }
    // Sizes the array ZipDirList fills, so it must be no less than the number of items that call
    // returns.
    DWORD count = ZipDirBelow(&a->dir, folder);
    // At least one element is asked for, as a null from a zero-sized request would read as lack of
    // memory.
    ZipListItem *items = (ZipListItem *)calloc(count ? count : 1, sizeof(ZipListItem));
    ZipSearch *s = (ZipSearch *)calloc(1, sizeof(ZipSearch));
    if (!items || !s) {
        free(items);
        free(s);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    s->count = ZipDirList(&a->dir, folder, wild, items);
    // Names share one pool, each with its terminator: "a.txt" and "in" need 6 + 3 = 9 characters
    // and start at 0 and 6.
    DWORD chars = 0;
    for (DWORD i = 0; i < s->count; i++)
        chars += items[i].length + 1u;
    s->results = (ZipFound *)calloc(s->count ? s->count : 1, sizeof(ZipFound));
    s->pool = (WCHAR *)malloc((chars ? chars : 1) * sizeof(WCHAR));
    if (!s->results || !s->pool || s->count == 0) {
        DWORD error = s->count == 0 ? ERROR_FILE_NOT_FOUND : ERROR_NOT_ENOUGH_MEMORY;
        free(items);
        FreeSearch(s);
        // Set after the frees, so that they cannot replace the error.
        SetLastError(error);
        return NULL;
    }
    // The offset moves on before i does, so it adds the length of the item just kept.
    for (DWORD i = 0, at = 0; i < s->count; at += items[i].length + 1u, i++)
        KeepFound(a, &items[i], &s->results[i], s->pool, at);
    free(items);
    return s;
}

HANDLE WINAPI ZipFindFirstFile(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
    ZipPattern p;
    if (!pattern || !data || !SplitPattern(pattern, 0, &p)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    ZipArchive *a = p.open ? p.open : ZipOpenForReading(p.archive, FILE_SHARE_READ, NULL);
    if (!a)
        return INVALID_HANDLE_VALUE;
    ZipSearch *s = ListFolder(a, p.inner);
    // Saved before ZipFreeArchive, which may change it. The archive can go at once because the
    // search holds copies of all it reports.
    DWORD error = GetLastError();
    if (!p.open)
        ZipFreeArchive(a);
    if (!s) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    // Result 0 exists, since ListFolder returns no empty search.
    FillFound(s, 0, data);
    s->next = 1;
    // Only a complete search is registered; ZipFindNextFile and ZipFindClose accept a handle only
    // if ZipLiveFind knows it.
    ZipLiveAdd(&s->head, ZIP_TAG_SEARCH);
    return (HANDLE)s;
}

BOOL WINAPI ZipFindNextFile(HANDLE search, LPWIN32_FIND_DATAW data) {
    ZipSearch *s = (ZipSearch *)ZipLiveFind(search, ZIP_TAG_SEARCH);
    if (!s || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // next stays at count, so further calls keep failing the same way.
    if (s->next >= s->count) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    FillFound(s, s->next++, data);
    return TRUE;
}

BOOL WINAPI ZipFindClose(HANDLE search) {
    ZipSearch *s = (ZipSearch *)ZipLiveFind(search, ZIP_TAG_SEARCH);
    if (!s) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Taken off the live list before its memory is freed, or the list would lead to freed memory.
    ZipLiveRemove(&s->head);
    FreeSearch(s);
    return TRUE;
}

// The only archive being written, when there is exactly one.
static ZipArchive *OnlyWriting(void) {
    ZipArchive *found = NULL;
    for (ZipObject *o = ZipLiveNext(NULL); o; o = ZipLiveNext(o)) {
        if (o->tag != ZIP_TAG_ARCHIVE || !((ZipArchive *)o)->writing)
            continue;
        // A second one makes the choice ambiguous, so none is returned.
        if (found)
            return NULL;
        found = (ZipArchive *)o;
    }
    return found;
}

BOOL WINAPI ZipCreateDirectory(LPCWSTR path, LPSECURITY_ATTRIBUTES security) {
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ZipPattern p;
    ZipArchive *a = NULL;
    const WCHAR *inner = path;
    // With a match, only the part after the archive's path is added; otherwise inner stays the
    // whole path and goes to the single archive being written.
    if (SplitPattern(path, 1, &p) && p.open) {
        a = p.open;
        inner = p.inner;
    } else {
        a = OnlyWriting();
    }
    if (!a) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    return ZipAddFolder(a, inner);
}

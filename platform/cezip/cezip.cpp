// cezip.dll: archives and members opened, read, written and closed through handles.
#include "cezip.h"
#include "ziphandles.h"
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

// Serves zip archives and their members through handles that are the addresses of objects on one
// live list. The calls here look a handle up by address and tag before using it, so a closed or
// foreign one is refused. ZipCreate opens an archive for reading, loading its names at once, or
// for writing, when entries go out in order. ZipCreateFile then opens a member in the archive's
// mode, and ZipCloseHandle ends either kind. A written archive has one open member at a time and
// is finished only when its own handle is closed.
#define ZIP_CODE_PAGE_DOS 437 // names without the UTF-8 flag

static ZipObject *live;

// The list holds the head field, while callers get the address of the whole archive or member as
// their handle. The casts between the two need head to stay at offset 0.
void ZipLiveAdd(ZipObject *object, DWORD tag) {
    object->tag = tag;
    object->next = live;
    live = object;
}

void ZipLiveRemove(ZipObject *object) {
    // p points at the link itself, either live or some object's next, so removing the first object
    // needs no special case.
    for (ZipObject **p = &live; *p; p = &(*p)->next) {
        if (*p == object) {
            *p = object->next;
            break;
        }
    }
    object->tag = 0;
}

// The handle is only compared with listed addresses, never dereferenced, and the tag keeps a
// member's handle from passing as an archive.
ZipObject *ZipLiveFind(HANDLE handle, DWORD tag) {
    for (ZipObject *o = live; o; o = o->next)
        if ((HANDLE)o == handle && o->tag == tag)
            return o;
    return NULL;
}

ZipObject *ZipLiveNext(ZipObject *object) {
    return object ? object->next : live;
}

static int FullPath(const WCHAR *path, WCHAR *out) {
    DWORD n = GetFullPathNameW(path, MAX_PATH, out, NULL);
    // For a buffer that is too short GetFullPathNameW returns the size it needs, above MAX_PATH,
    // so that counts as failure too.
    return n > 0 && n < MAX_PATH;
}

ZipArchive *ZipFindOpenArchive(const WCHAR *path, int writing) {
    WCHAR full[MAX_PATH];
    if (!FullPath(path, full))
        return NULL;
    for (ZipObject *o = live; o; o = o->next) {
        ZipArchive *a = (ZipArchive *)o;
        // The tag test must come first: until it passes, a may point at another kind of object.
        // The negations make any nonzero value count as writing.
        if (o->tag == ZIP_TAG_ARCHIVE && !a->writing == !writing && !_wcsicmp(a->path, full))
            return a;
    }
    return NULL;
}

// File access for the format code.

static int FileReadAt(void *context, uint32_t offset, void *buf, uint32_t n) {
    HANDLE file = (HANDLE)context;
    LARGE_INTEGER at;
    at.QuadPart = offset; // unsigned: archives up to 4 GiB
    // Seeking before each read lets members of one archive share the file handle, wherever the
    // last read ended.
    if (!SetFilePointerEx(file, at, NULL, FILE_BEGIN))
        return 0;
    DWORD got = 0;
    return ReadFile(file, buf, n, &got, NULL) && got == n;
}

static int FileWrite(void *context, const void *buf, uint32_t n) {
    DWORD put = 0;
    return n == 0 || (WriteFile((HANDLE)context, buf, n, &put, NULL) && put == n);
}

// Names as the suite sees them: wide, "\" separators, no leading or trailing separator.

static UINT NameCodePage(const ZipEntry *e) {
    return (e->flags & ZIP_FLAG_UTF8) ? CP_UTF8 : ZIP_CODE_PAGE_DOS;
}

// Returns the number of characters, or 0 on failure, and adds no terminator. The system's ANSI
// code page is the second try when the entry's own code page fails.
static int Widen(const ZipEntry *e, const uint8_t *name, WCHAR *out, int room) {
    if (e->nameLength == 0)
        return 0;
    int n = MultiByteToWideChar(NameCodePage(e), 0, (const char *)name, e->nameLength, out, room);
    if (n <= 0)
        n = MultiByteToWideChar(CP_ACP, 0, (const char *)name, e->nameLength, out, room);
    return n > 0 ? n : 0;
}

// Folders are entries whose name ends in a separator, or that DOS-style systems marked so.
static int IsFolderEntry(const ZipEntry *e, const uint8_t *name) {
    if (e->nameLength && (name[e->nameLength - 1] == '/' || name[e->nameLength - 1] == '\\'))
        return 1;
    // A madeBy of 0x0B14 gives 11, so the directory bit counts; 0x0314 gives 3, and the bit is
    // ignored.
    int host = e->madeBy >> 8; // 0 FAT, 11 NTFS, 14 VFAT
    return (host == 0 || host == 11 || host == 14) && (e->externalAttributes & ZIP_ATTR_DIRECTORY);
}

static int LoadNames(ZipArchive *a) {
    DWORD count = a->reader.end.entries, total = 0;
    for (DWORD i = 0; i < count; i++)
        total += ZIP_PATH_MAX < a->reader.entries[i].nameLength + 1u
                     ? ZIP_PATH_MAX
                     : a->reader.entries[i].nameLength + 1u;
    a->names = (ZipName *)calloc(count ? count : 1, sizeof(ZipName));
    a->namePool = (WCHAR *)malloc((total ? total : 1) * sizeof(WCHAR));
    if (!a->names || !a->namePool)
        return 0;
    WCHAR *at = a->namePool;
    for (DWORD i = 0; i < count; i++) {
        const ZipEntry *e = &a->reader.entries[i];
        const uint8_t *raw = ZipEntryName(&a->reader, i);
        WCHAR wide[ZIP_PATH_MAX];
        int room = ZIP_PATH_MAX < e->nameLength + 1 ? ZIP_PATH_MAX : e->nameLength + 1;
        int n = Widen(e, raw, wide, ZIP_PATH_MAX - 1);
        wide[n] = 0;
        int length = n ? ZipNormalise(wide, at, room) : -1;
        a->names[i].path = at;
        a->names[i].length = length > 0 ? (uint16_t)length : 0;
        a->names[i].folder = (uint8_t)IsFolderEntry(e, raw);
        if (length < 0)
            at[0] = 0;
        at += room;
    }
    return ZipDirOpen(&a->dir, a->names, count);
}

ZipArchive *ZipOpenForReading(const WCHAR *path, DWORD share, LPSECURITY_ATTRIBUTES security) {
    ZipArchive *a = (ZipArchive *)calloc(1, sizeof(ZipArchive));
    if (!a) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    if (!FullPath(path, a->path)) {
        free(a);
        SetLastError(ERROR_INVALID_NAME);
        return NULL;
    }
    // Reading only: others may read the archive at the same time (a search while it is open).
    a->file = CreateFileW(path, GENERIC_READ, share | FILE_SHARE_READ, security, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, NULL);
    if (a->file == INVALID_HANDLE_VALUE) {
        free(a);
        return NULL;
    }
    LARGE_INTEGER size;
    ZipSource source = {a->file, FileReadAt, 0};
    // Offsets are 32-bit, so a file larger than ZIP_MAX_OFFSET is refused before its size is
    // narrowed.
    int ok = GetFileSizeEx(a->file, &size) && size.QuadPart <= ZIP_MAX_OFFSET;
    source.size = ok ? (uint32_t)size.QuadPart : 0;
    if (!ok || !ZipReaderOpen(&a->reader, &source)) {
        CloseHandle(a->file);
        free(a);
        SetLastError(ERROR_BAD_FORMAT);
        return NULL;
    }
    if (!LoadNames(a)) {
        // The reader is open by now, so the full clean-up is needed; the earlier exits release
        // only the file and the structure.
        ZipFreeArchive(a);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    return a;
}

void ZipFreeArchive(ZipArchive *a) {
    if (a->file != INVALID_HANDLE_VALUE && a->file)
        CloseHandle(a->file);
    ZipReaderClose(&a->reader);
    ZipDirClose(&a->dir);
    free(a->names);
    free(a->namePool);
    free(a->written);
    free(a);
}

static ZipArchive *CreateForWriting(const WCHAR *path, DWORD share, LPSECURITY_ATTRIBUTES security,
                                    DWORD disposition) {
    if (disposition != CREATE_ALWAYS && disposition != CREATE_NEW) {
        SetLastError(ERROR_INVALID_PARAMETER); // archives are written whole, never added to
        return NULL;
    }
    ZipArchive *a = (ZipArchive *)calloc(1, sizeof(ZipArchive));
    if (!a) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    a->writing = 1;
    a->file =
        CreateFileW(path, GENERIC_WRITE, share, security, disposition, FILE_ATTRIBUTE_NORMAL, NULL);
    if (a->file == INVALID_HANDLE_VALUE) {
        free(a);
        return NULL;
    }
    FullPath(path, a->path);
    ZipSink sink = {a->file, FileWrite};
    ZipWriterStart(&a->writer, &sink);
    return a;
}

HANDLE WINAPI ZipCreate(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                        DWORD disposition, DWORD attributes, HANDLE templateFile) {
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // GENERIC_WRITE alone picks the mode, even when GENERIC_READ is set as well. The disposition
    // matters only for writing.
    ZipArchive *a = (access & GENERIC_WRITE) ? CreateForWriting(path, share, security, disposition)
                                             : ZipOpenForReading(path, share, security);
    if (!a)
        return INVALID_HANDLE_VALUE;
    ZipLiveAdd(&a->head, ZIP_TAG_ARCHIVE);
    return (HANDLE)a;
}

// Members.

static int WrittenBefore(ZipArchive *a, const WCHAR *path) {
    for (DWORD i = 0; i < a->writtenCount; i++)
        if (!_wcsicmp(a->written + i * ZIP_PATH_MAX, path))
            return 1;
    return 0;
}

// Names sit in fixed slots of ZIP_PATH_MAX characters, and the room grows 16, 32, 64 and so on.
// The old list stays valid when realloc fails, because the pointer is replaced only on success.
static int RememberWritten(ZipArchive *a, const WCHAR *path) {
    if (a->writtenCount == a->writtenRoom) {
        DWORD room = a->writtenRoom ? a->writtenRoom * 2 : 16;
        WCHAR *grown = (WCHAR *)realloc(a->written, room * ZIP_PATH_MAX * sizeof(WCHAR));
        if (!grown)
            return 0;
        a->written = grown;
        a->writtenRoom = room;
    }
    wcscpy(a->written + a->writtenCount++ * ZIP_PATH_MAX, path);
    return 1;
}

static void DosNow(WORD *date, WORD *time) {
    SYSTEMTIME now;
    FILETIME ft;
    GetLocalTime(&now);
    *date = 0x21; // 1980-01-01, should the clock be unreadable
    *time = 0;
    // Neither conversion shifts the time zone, so the stamp stays in local time, as DOS dates are.
    if (SystemTimeToFileTime(&now, &ft))
        FileTimeToDosDateTime(&ft, date, time);
}

// Begins a member of an archive being written; a path ending in "\" is a folder entry.
static int BeginWritten(ZipArchive *a, const WCHAR *name, int folder) {
    WCHAR path[ZIP_PATH_MAX];
    // One character of room is held back for the slash a folder's name gains below: "sub\new\" is
    // remembered as "sub\new" and stored as "sub/new/".
    int length = ZipNormalise(name, path, ZIP_PATH_MAX - 1);
    if (length <= 0) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    if (WrittenBefore(a, path)) {
        SetLastError(ERROR_FILE_EXISTS); // one member a name
        return 0;
    }
    WCHAR form[ZIP_PATH_MAX];
    for (int i = 0; i <= length; i++)
        form[i] = path[i] == L'\\' ? L'/' : path[i];
    if (folder) {
        form[length] = L'/';
        form[length + 1] = 0;
    }
    char bytes[ZIP_MAX_NAME];
    // The -1 length makes the count include the terminator, which is taken off again: "sub/a.txt"
    // gives 10 - 1 = 9. A failed conversion gives 0 - 1 and is caught by the same test as an empty
    // name.
    int n = WideCharToMultiByte(CP_UTF8, 0, form, -1, bytes, ZIP_MAX_NAME, NULL, NULL) - 1;
    if (n <= 0) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    // Plain ASCII reads the same in either code page, so the UTF-8 mark is set only when some byte
    // is 0x80 or above.
    int utf8 = 0;
    for (int i = 0; i < n; i++)
        if ((unsigned char)bytes[i] >= 0x80)
            utf8 = 1;
    WORD date, time;
    DosNow(&date, &time);
    if (!RememberWritten(a, path) ||
        !ZipWriterBegin(&a->writer, (const uint8_t *)bytes, (uint16_t)n, utf8, time, date)) {
        SetLastError(ERROR_WRITE_FAULT);
        return 0;
    }
    return 1;
}

int ZipAddFolder(ZipArchive *a, const WCHAR *path) {
    if (a->writingMember) {
        SetLastError(ERROR_BUSY);
        return 0;
    }
    // A folder has no data, so its entry is begun and ended at once and writingMember stays NULL.
    return BeginWritten(a, path, 1) && ZipWriterEnd(&a->writer);
}

static HANDLE OpenWritten(ZipArchive *a, LPCWSTR name, DWORD access) {
    if (!(access & GENERIC_WRITE)) {
        SetLastError(ERROR_ACCESS_DENIED); // members being written are not read back
        return INVALID_HANDLE_VALUE;
    }
    if (a->writingMember) {
        SetLastError(ERROR_SHARING_VIOLATION); // one member at a time
        return INVALID_HANDLE_VALUE;
    }
    size_t length = wcslen(name);
    int folder = length > 0 && (name[length - 1] == L'\\' || name[length - 1] == L'/');
    // Allocated before BeginWritten, so running out of memory cannot leave an entry begun with no
    // handle to end it.
    ZipMember *m = (ZipMember *)calloc(1, sizeof(ZipMember));
    if (!m) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    if (!BeginWritten(a, name, folder)) {
        free(m);
        return INVALID_HANDLE_VALUE;
    }
    m->archive = a;
    m->writing = 1;
    a->writingMember = m;
    ZipLiveAdd(&m->head, ZIP_TAG_MEMBER);
    return (HANDLE)m;
}

static HANDLE OpenRead(ZipArchive *a, LPCWSTR name, DWORD access, DWORD disposition) {
    if ((access & GENERIC_WRITE) || disposition == CREATE_ALWAYS || disposition == CREATE_NEW ||
        disposition == TRUNCATE_EXISTING) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    int32_t index = ZipDirLookup(&a->dir, name, 0);
    if (index < 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    ZipMember *m = (ZipMember *)calloc(1, sizeof(ZipMember));
    if (!m) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    if (!ZipMemberOpen(&m->reader, &a->reader, (uint32_t)index)) {
        free(m);
        SetLastError(ERROR_INVALID_DATA);
        return INVALID_HANDLE_VALUE;
    }
    m->archive = a;
    ZipLiveAdd(&m->head, ZIP_TAG_MEMBER);
    return (HANDLE)m;
}

HANDLE WINAPI ZipCreateFile(HANDLE archive, LPCWSTR name, DWORD access, DWORD share,
                            LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD attributes,
                            HANDLE templateFile) {
    ZipArchive *a = (ZipArchive *)ZipLiveFind(archive, ZIP_TAG_ARCHIVE);
    if (!a) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_HANDLE_VALUE;
    }
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    return a->writing ? OpenWritten(a, name, access) : OpenRead(a, name, access, disposition);
}

BOOL WINAPI ZipReadFile(HANDLE member, LPVOID buffer, DWORD count, LPDWORD read,
                        LPOVERLAPPED overlapped) {
    if (read)
        *read = 0;
    ZipMember *m = (ZipMember *)ZipLiveFind(member, ZIP_TAG_MEMBER);
    if (!m || m->writing) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    uint32_t got = 0;
    if (!ZipMemberRead(&m->reader, buffer, count, &got)) {
        // If all the bytes the entry promises came out, the failure is in the checksum; if fewer
        // did, the packed data itself is bad.
        SetLastError(m->reader.produced == m->reader.entry.size ? ERROR_CRC : ERROR_INVALID_DATA);
        return FALSE;
    }
    if (read)
        *read = got;
    return TRUE;
}

BOOL WINAPI ZipWriteFile(HANDLE member, LPCVOID buffer, DWORD count, LPDWORD written,
                         LPOVERLAPPED overlapped) {
    if (written)
        *written = 0;
    ZipMember *m = (ZipMember *)ZipLiveFind(member, ZIP_TAG_MEMBER);
    if (!m || !m->writing) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!ZipWriterWrite(&m->archive->writer, buffer, count)) {
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    if (written)
        *written = count;
    return TRUE;
}

// The member is freed even when ZipWriterEnd fails, so its handle is spent whatever the result.
// Clearing writingMember lets the next member begin.
static BOOL CloseMember(ZipMember *m) {
    BOOL ok = TRUE;
    if (m->writing) {
        ok = ZipWriterEnd(&m->archive->writer);
        m->archive->writingMember = NULL;
    } else {
        ZipMemberClose(&m->reader);
    }
    ZipLiveRemove(&m->head);
    free(m);
    return ok;
}

// Members still open are closed first, so the last member written is complete.
static BOOL CloseArchive(ZipArchive *a) {
    ZipObject *o = ZipLiveNext(NULL);
    while (o) {
        // Taken before CloseMember frees o, whose next field could not be read afterwards.
        ZipObject *next = ZipLiveNext(o);
        if (o->tag == ZIP_TAG_MEMBER && ((ZipMember *)o)->archive == a)
            CloseMember((ZipMember *)o);
        o = next;
    }
    BOOL ok = TRUE;
    if (a->writing) {
        // The writer must finish before the flush and before ZipFreeArchive closes the file it
        // writes to. Failure of either step makes the result FALSE, yet the archive is still
        // released.
        ok = ZipWriterFinish(&a->writer);
        if (!FlushFileBuffers(a->file))
            ok = FALSE;
    }
    ZipLiveRemove(&a->head);
    ZipFreeArchive(a);
    return ok;
}

BOOL WINAPI ZipCloseHandle(HANDLE handle) {
    ZipObject *o;
    BOOL ok;
    if ((o = ZipLiveFind(handle, ZIP_TAG_MEMBER)))
        ok = CloseMember((ZipMember *)o);
    else if ((o = ZipLiveFind(handle, ZIP_TAG_ARCHIVE)))
        ok = CloseArchive((ZipArchive *)o);
    else {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!ok)
        SetLastError(ERROR_WRITE_FAULT);
    return ok;
}

FILETIME ZipEntryTime(const ZipEntry *e) {
    FILETIME ft = {0, 0};
    if (e->hasUnixTime) {
        // Moves seconds since 1970 to the FILETIME base of 1601 and scales them to 100-nanosecond
        // units: unixTime 0 gives 116444736000000000.
        ULONGLONG t = ((ULONGLONG)e->unixTime + 11644473600ull) * 10000000ull;
        ft.dwLowDateTime = (DWORD)t;
        ft.dwHighDateTime = (DWORD)(t >> 32);
        return ft;
    }
    FILETIME local;
    // DOS stamps are local time, so they are converted to UTC to match the branch above. An
    // invalid date leaves the result zero.
    if (DosDateTimeToFileTime(e->dosDate, e->dosTime, &local))
        LocalFileTimeToFileTime(&local, &ft);
    return ft;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    return TRUE;
}

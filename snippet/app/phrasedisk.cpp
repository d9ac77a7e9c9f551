// The phrase file on the device: read whole when opened, worked on in memory, and replaced
// whole through a temporary file when a change is closed.
#include "phrasedisk.h"
#include "fileswap.h"
#include <string.h>
#include <wchar.h>

#define PHRASE_DISK_MAX (64u << 20)

// Lets a disk declared in a function give up its handle on each way out.
PhraseDisk::~PhraseDisk() {
    PhraseDiskClose(this);
}

static int Reserve(PhraseDisk *disk, uint32_t size) {
    if (size <= disk->capacity)
        return 1;
    uint32_t capacity = size + size / 2 + 4096;
    uint8_t *grown =
        (uint8_t *)(disk->bytes
                        ? HeapReAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, disk->bytes, capacity)
                        : HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, capacity));
    if (!grown)
        return 0;
    disk->bytes = grown;
    disk->capacity = capacity;
    return 1;
}

uint32_t PhraseDisk::ReadAt(uint32_t at, uint8_t *buf, uint32_t n) {
    if (at >= length)
        return 0;
    uint32_t got = n < length - at ? n : length - at;
    memcpy(buf, bytes + at, got);
    return got;
}

int PhraseDisk::WriteAt(uint32_t at, const uint8_t *buf, uint32_t n) {
    if (file == INVALID_HANDLE_VALUE || (uint64_t)at + n > PHRASE_DISK_MAX ||
        !Reserve(this, at + n))
        return 0;
    if (at > length)
        memset(bytes + length, 0, at - length);
    memcpy(bytes + at, buf, n);
    if (at + n > length)
        length = at + n;
    changed = 1;
    return 1;
}

uint32_t PhraseDisk::Length() {
    return length;
}

int PhraseDisk::SetLength(uint32_t size) {
    if (file == INVALID_HANDLE_VALUE || size > PHRASE_DISK_MAX || !Reserve(this, size))
        return 0;
    if (size > length)
        memset(bytes + length, 0, size - length);
    length = size;
    changed = 1;
    return 1;
}

static int ReadWhole(PhraseDisk *disk) {
    DWORD high = 0, got = 0;
    DWORD size = GetFileSize(disk->file, &high);
    if ((size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) || high ||
        size > PHRASE_DISK_MAX || !Reserve(disk, size ? size : 1))
        return 0;
    if (size && (!ReadFile(disk->file, disk->bytes, size, &got, NULL) || got != size))
        return 0;
    disk->length = size;
    return 1;
}

int PhraseDiskOpen(PhraseDisk *disk, const wchar_t *path) {
    PhraseDiskClose(disk);
    if (lstrlenW(path) >= MAX_PATH)
        return 0;
    disk->file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, NULL,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (disk->file == INVALID_HANDLE_VALUE)
        return 0;
    lstrcpyW(disk->path, path);
    if (ReadWhole(disk))
        return 1;
    PhraseDiskClose(disk);
    return 0;
}

// Closes the handle and replaces the file with a changed copy.
static int PutCopy(PhraseDisk *disk) {
    if (disk->file == INVALID_HANDLE_VALUE)
        return 1;
    CloseHandle(disk->file);
    disk->file = INVALID_HANDLE_VALUE;
    if (!disk->changed)
        return 1;
    disk->changed = 0;
    FileSwap swap;
    int ok = FileSwapBegin(&swap, disk->path);
    return FileSwapCommit(&swap, ok && FileSwapWrite(&swap, disk->bytes, disk->length));
}

int PhraseDiskSave(PhraseDisk *disk) {
    if (disk->file == INVALID_HANDLE_VALUE)
        return 0;
    int ok = PutCopy(disk);
    disk->file = CreateFileW(disk->path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, NULL,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    return ok && disk->file != INVALID_HANDLE_VALUE;
}

int PhraseDiskClose(PhraseDisk *disk) {
    int ok = PutCopy(disk);
    if (disk->bytes)
        HeapFree(GetProcessHeap(), 0, disk->bytes);
    disk->bytes = NULL;
    disk->length = disk->capacity = 0;
    return ok;
}

int PhraseDiskEnsure(const wchar_t *path) {
    if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES)
        return 1;
    HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    CloseHandle(file);
    return 1;
}

// The folder of path, with its trailing "\\"; 0 when it has none or it does not fit.
static int FolderOf(const wchar_t *path, wchar_t *folder, size_t units) {
    const wchar_t *slash = wcsrchr(path, L'\\');
    if (!slash || (size_t)(slash - path) + 2 > units)
        return 0;
    size_t n = (size_t)(slash - path) + 1;
    wmemcpy(folder, path, n);
    folder[n] = 0;
    return 1;
}

// Writes every byte of disk into copy; 1 when all were read and written.
static int CopyBytes(PhraseDisk *disk, HANDLE copy) {
    uint8_t chunk[PHRASE_MOVE_CHUNK];
    uint32_t size = disk->Length();
    for (uint32_t at = 0; at < size;) {
        uint32_t n = size - at < PHRASE_MOVE_CHUNK ? size - at : PHRASE_MOVE_CHUNK;
        DWORD put = 0;
        if (disk->ReadAt(at, chunk, n) != n || !WriteFile(copy, chunk, n, &put, NULL) || put != n)
            return 0;
        at += n;
    }
    return FlushFileBuffers(copy) != 0;
}

int PhraseDiskKeepCopy(PhraseDisk *disk, const wchar_t *path) {
    wchar_t folder[MAX_PATH], name[MAX_PATH];
    if (!FolderOf(path, folder, MAX_PATH) || !GetTempFileNameW(folder, L"phr", 0, name))
        return 0;
    HANDLE copy =
        CreateFileW(name, GENERIC_WRITE, 0, NULL, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    int copied = copy != INVALID_HANDLE_VALUE && CopyBytes(disk, copy);
    if (copy != INVALID_HANDLE_VALUE)
        CloseHandle(copy);
    if (!copied)
        DeleteFileW(name);
    return copied;
}

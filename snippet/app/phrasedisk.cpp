// The phrase file on the device: positioned reads and writes through one handle.
#include "phrasedisk.h"
#include <wchar.h>

PhraseDisk::~PhraseDisk() {
    PhraseDiskClose(this);
}

static OVERLAPPED At(uint32_t offset) {
    OVERLAPPED position = {};
    position.Offset = offset;
    return position;
}

uint32_t PhraseDisk::ReadAt(uint32_t at, uint8_t *buf, uint32_t n) {
    OVERLAPPED position = At(at);
    DWORD got = 0;
    if (at >= Length() || !ReadFile(file, buf, n, &got, &position))
        return 0;
    return got;
}

int PhraseDisk::WriteAt(uint32_t at, const uint8_t *buf, uint32_t n) {
    OVERLAPPED position = At(at);
    DWORD put = 0;
    return WriteFile(file, buf, n, &put, &position) && put == n;
}

uint32_t PhraseDisk::Length() {
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        return 0;
    return high ? 0xFFFFFFFFu : low;
}

int PhraseDisk::SetLength(uint32_t length) {
    LONG high = 0;
    if (SetFilePointer(file, (LONG)length, &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
        return 0;
    return SetEndOfFile(file) != 0;
}

int PhraseDiskOpen(PhraseDisk *disk, const wchar_t *path) {
    PhraseDiskClose(disk);
    disk->file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, NULL,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    return disk->file != INVALID_HANDLE_VALUE;
}

void PhraseDiskClose(PhraseDisk *disk) {
    if (disk->file != INVALID_HANDLE_VALUE)
        CloseHandle(disk->file);
    disk->file = INVALID_HANDLE_VALUE;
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

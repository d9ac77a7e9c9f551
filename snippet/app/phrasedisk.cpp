// The phrase file on the device: positioned reads and writes through one handle.
#include "phrasedisk.h"

// Lets a disk declared in a function give up its handle on each way out.
PhraseDisk::~PhraseDisk() {
    PhraseDiskClose(this);
}

// OffsetHigh stays zero, so positions are limited to 32 bits. The handle is not opened for
// overlapped work, so calls given this position still finish before they return.
static OVERLAPPED At(uint32_t offset) {
    OVERLAPPED position = {};
    position.Offset = offset;
    return position;
}

uint32_t PhraseDisk::ReadAt(uint32_t at, uint8_t *buf, uint32_t n) {
    OVERLAPPED position = At(at);
    DWORD got = 0;
    // A read that starts at or past the end gives 0, as a failed one does; one that crosses the
    // end returns the shorter count.
    if (at >= Length() || !ReadFile(file, buf, n, &got, &position))
        return 0;
    return got;
}

int PhraseDisk::WriteAt(uint32_t at, const uint8_t *buf, uint32_t n) {
    OVERLAPPED position = At(at);
    DWORD put = 0;
    // A partly written block counts as a failure.
    return WriteFile(file, buf, n, &put, &position) && put == n;
}

uint32_t PhraseDisk::Length() {
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    // A low half of 0xFFFFFFFF can also be a real size, so the last error decides. Sizes over 32
    // bits are capped, not wrapped.
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        return 0;
    return high ? 0xFFFFFFFFu : low;
}

int PhraseDisk::SetLength(uint32_t length) {
    // With a high half given, the low half is taken as unsigned; without it a length of 0x80000000
    // would be a negative distance.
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
    // Makes a repeated close do nothing.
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

// The button file's changes as one: the writes of one change of the tree held in memory, then
// put in place through the journal "Marlin.btj", which the next open replays when the program
// was ended before every write was in place. A change of one write inside one sector needs no
// journal: it reaches the file whole or not at all.
#include "btndisk.h"
#include <string.h>

#define BTN_JOURNAL_MAGIC 0x324A5442u // "BTJ2"
#define BTN_JOURNAL_HEAD 12           // magic, bytes of records, the file's size it was made for
#define BTN_JOURNAL_MAX (16u << 20)
#define BTN_SECTOR 512

// FNV-1a over everything after the magic: the head's counts and the records.
static uint32_t Extend(uint32_t h, const uint8_t *p, uint32_t n) {
    for (uint32_t i = 0; i < n; i++)
        h = (h ^ p[i]) * 16777619u;
    return h;
}

static uint32_t Checksum(const uint8_t *p, uint32_t n) {
    return Extend(2166136261u, p, n);
}

static int RawWrite(HANDLE f, uint32_t at, const void *buf, uint32_t n) {
    if (SetFilePointer(f, (LONG)at, NULL, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return 0;
    DWORD put = 0;
    return WriteFile(f, buf, n, &put, NULL) && put == n;
}

// Writes each record {u32 at, u32 n, n bytes} where it belongs, none past limit (a journal
// only ever changes bytes the file already holds); 0 at a torn or misplaced record.
static int PutRecords(HANDLE f, const uint8_t *rec, uint32_t bytes, uint32_t limit) {
    int ok = 1;
    for (uint32_t i = 0; i + 8 <= bytes;) {
        uint32_t at, n;
        memcpy(&at, rec + i, 4);
        memcpy(&n, rec + i + 4, 4);
        if (n > bytes - i - 8 || (uint64_t)at + n > limit)
            return 0;
        ok = RawWrite(f, at, rec + i + 8, n) && ok;
        i += 8 + n;
    }
    return ok;
}

// 1 when every record is whole and lies inside the first limit bytes.
static int RecordsFit(const uint8_t *rec, uint32_t bytes, uint32_t limit) {
    uint32_t i = 0;
    while (i + 8 <= bytes) {
        uint32_t at, n;
        memcpy(&at, rec + i, 4);
        memcpy(&n, rec + i + 4, 4);
        if (n > bytes - i - 8 || (uint64_t)at + n > limit)
            return 0;
        i += 8 + n;
    }
    return i == bytes;
}

static int Hold(BtnWinIo *io, uint32_t at, const void *buf, uint32_t n) {
    uint32_t need = io->heldBytes + 8 + n;
    if (need > io->heldCapacity) {
        uint32_t capacity = need * 2 + 256;
        uint8_t *grown = (uint8_t *)(io->held ? HeapReAlloc(GetProcessHeap(), 0, io->held, capacity)
                                              : HeapAlloc(GetProcessHeap(), 0, capacity));
        if (!grown)
            return 0;
        io->held = grown;
        io->heldCapacity = capacity;
    }
    memcpy(io->held + io->heldBytes, &at, 4);
    memcpy(io->held + io->heldBytes + 4, &n, 4);
    memcpy(io->held + io->heldBytes + 8, buf, n);
    io->heldBytes = need;
    return 1;
}

// The held writes laid over bytes read at offset at.
static void Overlay(const BtnWinIo *io, uint32_t at, uint8_t *buf, uint32_t got) {
    for (uint32_t i = 0; i + 8 <= io->heldBytes;) {
        uint32_t from, n;
        memcpy(&from, io->held + i, 4);
        memcpy(&n, io->held + i + 4, 4);
        uint64_t lo = from > at ? from : at;
        uint64_t hi =
            (uint64_t)from + n < (uint64_t)at + got ? (uint64_t)from + n : (uint64_t)at + got;
        if (lo < hi)
            memcpy(buf + (lo - at), io->held + i + 8 + (lo - from), (size_t)(hi - lo));
        i += 8 + n;
    }
}

// The journal is always a file of its own making: whatever stands under its name (a link to
// another file shares that file's bytes) is removed, never written through.
static int WriteJournal(const BtnWinIo *io) {
    DeleteFileW(io->journal);
    HANDLE j =
        CreateFileW(io->journal, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    if (j == INVALID_HANDLE_VALUE)
        return 0;
    // The file's size once the change's records are appended: a journal is replayed only over
    // a file of that size, never over one the user put in its place since.
    uint32_t head[3] = {BTN_JOURNAL_MAGIC, io->heldBytes, GetFileSize(io->file, NULL)};
    uint32_t sum = Checksum((const uint8_t *)(head + 1), sizeof head - 4);
    sum = Extend(sum, io->held, io->heldBytes);
    DWORD put = 0;
    int ok = WriteFile(j, head, sizeof head, &put, NULL) && put == sizeof head &&
             WriteFile(j, io->held, io->heldBytes, &put, NULL) && put == io->heldBytes &&
             WriteFile(j, &sum, 4, &put, NULL) && put == 4 && FlushFileBuffers(j);
    CloseHandle(j);
    if (!ok)
        DeleteFileW(io->journal);
    return ok;
}

// Removes a journal whose writes are in place; one that cannot be removed is emptied, so
// that no later open puts its writes over later changes.
static void Retire(const wchar_t *journal) {
    if (DeleteFileW(journal))
        return;
    HANDLE j = CreateFileW(journal, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (j == INVALID_HANDLE_VALUE)
        return;
    SetEndOfFile(j);
    FlushFileBuffers(j);
    CloseHandle(j);
}

static int OneSector(const BtnWinIo *io) {
    uint32_t at, n;
    memcpy(&at, io->held, 4);
    memcpy(&n, io->held + 4, 4);
    return io->heldBytes == 8 + n && n && at / BTN_SECTOR == (at + n - 1) / BTN_SECTOR;
}

static int Commit(BtnWinIo *io) {
    if (io->heldBytes == 0)
        return 1;
    int ok;
    if (OneSector(io) || !io->journal[0] || !WriteJournal(io)) {
        // One sector is whole by itself; without a journal the writes go in as they stand.
        ok = PutRecords(io->file, io->held, io->heldBytes, io->heldFrom);
    } else {
        ok = PutRecords(io->file, io->held, io->heldBytes, io->heldFrom) &&
             FlushFileBuffers(io->file);
        Retire(io->journal);
    }
    io->heldBytes = 0;
    return ok;
}

void BtnWinIo::Begin() {
    if (depth++ == 0) {
        heldFrom = Size();
        heldBytes = 0;
    }
}

int BtnWinIo::End() {
    if (depth == 0 || --depth > 0)
        return 1;
    return Commit(this);
}

BtnWinIo::~BtnWinIo() {
    Commit(this);
    if (held)
        HeapFree(GetProcessHeap(), 0, held);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

uint32_t BtnWinIo::Read(uint32_t at, void *buf, uint32_t n) {
    if (SetFilePointer(file, (LONG)at, NULL, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return 0;
    DWORD got = 0;
    if (!ReadFile(file, buf, n, &got, NULL))
        return 0;
    if (heldBytes)
        Overlay(this, at, (uint8_t *)buf, got);
    return got;
}

int BtnWinIo::Write(uint32_t at, const void *buf, uint32_t n) {
    if (depth == 0 || at >= heldFrom)
        return RawWrite(file, at, buf, n);
    // The part inside the file as it stood at Begin is held; the part behind it is appended.
    uint32_t inside = (uint64_t)at + n > heldFrom ? heldFrom - at : n;
    if (!Hold(this, at, buf, inside))
        return 0;
    return inside == n || RawWrite(file, heldFrom, (const uint8_t *)buf + inside, n - inside);
}

// A file cut (only ever to start it anew) takes the held writes first; later ones are held
// against its new size.
int BtnWinIo::Truncate(uint32_t size) {
    Commit(this);
    if (heldFrom > size)
        heldFrom = size;
    if (SetFilePointer(file, (LONG)size, NULL, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return 0;
    return SetEndOfFile(file) != 0;
}

// Only a journal this program can empty afterwards is replayed (opened for writing, shared
// with no one): one that could not be retired would be put again over every later change.
int BtnReplayJournal(HANDLE file, const wchar_t *journal) {
    HANDLE j = CreateFileW(journal, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (j == INVALID_HANDLE_VALUE)
        return 1;
    DWORD size = GetFileSize(j, NULL), got = 0;
    uint8_t *bytes =
        size != INVALID_FILE_SIZE && size >= BTN_JOURNAL_HEAD + 4 && size <= BTN_JOURNAL_MAX
            ? (uint8_t *)HeapAlloc(GetProcessHeap(), 0, size)
            : NULL;
    int whole = bytes && ReadFile(j, bytes, size, &got, NULL) && got == size;
    int ok = 1;
    if (whole) {
        uint32_t magic, records, madeFor, sum;
        memcpy(&magic, bytes, 4);
        memcpy(&records, bytes + 4, 4);
        memcpy(&madeFor, bytes + 8, 4);
        memcpy(&sum, bytes + size - 4, 4);
        whole = magic == BTN_JOURNAL_MAGIC && records == size - BTN_JOURNAL_HEAD - 4 &&
                Checksum(bytes + 4, records + BTN_JOURNAL_HEAD - 4) == sum;
        DWORD fileSize = GetFileSize(file, NULL);
        // A journal that would write outside the file is none of this file's.
        whole = whole && fileSize != INVALID_FILE_SIZE && fileSize == madeFor &&
                RecordsFit(bytes + BTN_JOURNAL_HEAD, records, fileSize);
        if (whole)
            ok = PutRecords(file, bytes + BTN_JOURNAL_HEAD, records, fileSize) &&
                 FlushFileBuffers(file);
    }
    if (bytes)
        HeapFree(GetProcessHeap(), 0, bytes);
    // Kept when its writes could not all be put in place, so that the next open tries again;
    // one that was put in place is emptied first, so that it is gone for good even when it
    // cannot be deleted (anything else under its name is only unlinked, never written).
    if (whole && ok && SetFilePointer(j, 0, NULL, FILE_BEGIN) == 0) {
        SetEndOfFile(j);
        FlushFileBuffers(j);
    }
    CloseHandle(j);
    if (ok)
        DeleteFileW(journal);
    return ok;
}

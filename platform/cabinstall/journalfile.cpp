// Writing, reading and checking the installer's journal on the device.
#include "journalfile.h"
#include "fileswap.h"
#include "placecheck.h"
#include <windows.h>

// Carries the installer's journal between memory and disk. A write is encoded in full before the
// swap begins, so a journal that does not fit leaves the old file alone. A read must pass the link
// check, the decoder and the place checks in turn before it returns 1.
int WriteJournal(const CiJournal *j) {
    std::vector<uint8_t> bytes;
    FileSwap swap;
    if (!CiJournalEncode(j, &bytes) || !FileSwapBegin(&swap, JOURNAL_PATH))
        return 0;
    int ok = FileSwapWrite(&swap, bytes.data(), (DWORD)bytes.size());
    return FileSwapCommit(&swap, ok);
}

static int ListLiesWhereNamed(const std::vector<wchar_t> &list) {
    for (size_t i = 0, n = CiJournalCount(list); i < n; i++)
        if (!LiesWhereNamed(CiJournalItem(list, i)))
            return 0;
    return 1;
}

int ReadJournal(CiJournal *j) {
    DWORD attributes = GetFileAttributesW(JOURNAL_PATH);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 0;
    // Asked before the open, since CreateFileW would follow a link and read what it leads to.
    if (!LiesWhereNamed(JOURNAL_PATH))
        return -2;
    HANDLE f =
        CreateFileW(JOURNAL_PATH, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return -1;
    DWORD size = GetFileSize(f, NULL), got = 0;
    std::vector<uint8_t> bytes;
    int whole = size != INVALID_FILE_SIZE && size <= CIJ_MAX_BYTES;
    if (whole) {
        // An empty file still gets one byte of buffer, while the decoder is told the true size, 0.
        bytes.resize(size ? size : 1);
        whole = ReadFile(f, bytes.data(), size, &got, NULL) && got == size;
    }
    CloseHandle(f);
    if (!whole || !CiJournalDecode(bytes.data(), size, j) || !CiJournalPlacesAllowed(j))
        return -1;
    // Must precede the list checks: LiesWhereNamed judges against these places, and they stay set
    // after the return.
    PlacesAre(j->text[CIJ_INSTALL_DIR],
              (j->flags & CIJ_OLD_PRESENT) ? j->text[CIJ_OLD_INSTALL_DIR] : NULL);
    for (int l = 0; l < CIJ_LISTS; l++)
        if (!ListLiesWhereNamed(j->list[l]))
            return -1;
    return LiesWhereNamed(j->text[CIJ_SETUP]) ? 1 : -1;
}

int RetireJournal(void) {
    // A journal already absent counts as gone.
    return DeleteFileW(JOURNAL_PATH) || GetFileAttributesW(JOURNAL_PATH) == INVALID_FILE_ATTRIBUTES;
}

int RefuseJournal(void) {
    return MoveFileExW(JOURNAL_PATH, JOURNAL_REFUSED_PATH,
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Copied by range, because the NULs between items would end a C string copy early.
std::vector<wchar_t> JournalList(const std::wstring &list) {
    return std::vector<wchar_t>(list.begin(), list.end());
}

std::wstring ListOfJournal(const std::vector<wchar_t> &list) {
    return std::wstring(list.begin(), list.end());
}

// Writing, reading and checking the installer's journal on the device.
#include "journalfile.h"
#include "fileswap.h"
#include "folderlink.h"
#include <windows.h>

int WriteJournal(const CiJournal *j) {
    std::vector<uint8_t> bytes;
    FileSwap swap;
    if (!CiJournalEncode(j, &bytes) || !FileSwapBegin(&swap, JOURNAL_PATH))
        return 0;
    int ok = FileSwapWrite(&swap, bytes.data(), (DWORD)bytes.size());
    return FileSwapCommit(&swap, ok);
}

// The path as the platform names it whole ("C:\..."), without a trailing backslash.
static int FullPath(const wchar_t *path, wchar_t *full) {
    DWORD n = GetFullPathNameW(path, MAX_PATH, full, NULL);
    if (!n || n >= MAX_PATH)
        return 0;
    while (n > 3 && full[n - 1] == L'\\')
        full[--n] = 0;
    return 1;
}

// 1 when the existing path's final place is its full path (no link on the way).
static int FinalIsFull(const wchar_t *path, const wchar_t *full) {
    DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return 0;
    LinkPlace place;
    if (!LinkPlaceOf(path, &place))
        return 0;
    const wchar_t *final = place.final;
    if (wcsncmp(final, L"\\\\?\\", 4) == 0)
        final += 4;
    size_t n = wcslen(full);
    if (n && full[n - 1] == L'\\')
        n--;
    return place.length - (size_t)(final - place.final) == n + 1 &&
           CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, final, (int)n, full, (int)n) ==
               CSTR_EQUAL;
}

int LiesWhereNamed(const wchar_t *path) {
    wchar_t full[MAX_PATH];
    if (!FullPath(path, full))
        return 0;
    if (GetFileAttributesW(full) != INVALID_FILE_ATTRIBUTES)
        return FinalIsFull(full, full);
    // A name not taken: its folder must lie where it is named (or be missing with it).
    wchar_t *cut = wcsrchr(full, L'\\');
    if (!cut || cut - full < 2)
        return 0;
    if (cut - full == 2)
        cut++;
    *cut = 0;
    return GetFileAttributesW(full) == INVALID_FILE_ATTRIBUTES ? LiesWhereNamed(full)
                                                               : FinalIsFull(full, full);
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
    if (!LiesWhereNamed(JOURNAL_PATH))
        return -1;
    HANDLE f = CreateFileW(JOURNAL_PATH, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0,
                           NULL);
    if (f == INVALID_HANDLE_VALUE)
        return -1;
    DWORD size = GetFileSize(f, NULL), got = 0;
    std::vector<uint8_t> bytes;
    int whole = size != INVALID_FILE_SIZE && size <= CIJ_MAX_BYTES;
    if (whole) {
        bytes.resize(size ? size : 1);
        whole = ReadFile(f, bytes.data(), size, &got, NULL) && got == size;
    }
    CloseHandle(f);
    if (!whole || !CiJournalDecode(bytes.data(), size, j) || !CiJournalPlacesAllowed(j))
        return -1;
    for (int l = 0; l < CIJ_LISTS; l++)
        if (!ListLiesWhereNamed(j->list[l]))
            return -1;
    return LiesWhereNamed(j->text[CIJ_SETUP]) ? 1 : -1;
}

int RetireJournal(void) {
    return DeleteFileW(JOURNAL_PATH) || GetFileAttributesW(JOURNAL_PATH) == INVALID_FILE_ATTRIBUTES;
}

int RefuseJournal(void) {
    return MoveFileExW(JOURNAL_PATH, JOURNAL_REFUSED_PATH,
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

std::vector<wchar_t> JournalList(const std::wstring &list) {
    return std::vector<wchar_t>(list.begin(), list.end());
}

std::wstring ListOfJournal(const std::vector<wchar_t> &list) {
    return std::wstring(list.begin(), list.end());
}

// Moving or copying one item into a folder. An existing file is replaced only once the new
// one is complete: a copy goes to a temporary name first and then takes the old file's place,
// a move replaces it in one step, so a failure half way never loses the old file.
#include "ops.h"
#include "nametext.h"
#include "tempbeside.h"

#define STR_SAME 1364
#define STR_CARD_FOLDER 1365
#define STR_EXISTS 1331
#define STR_MOVE_FAILED 1332
#define STR_COPY_FAILED 1333

static int StartsWithFolder(const wchar_t *path, const wchar_t *folder) {
    int n = lstrlenW(folder);
    return n > 0 && CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, path, n, folder, n) == 2 &&
           (path[n] == L'\\' || path[n] == 0);
}

// Asks before writing over an existing destination; 1 to go on. The answers for all speak
// of files to be written over: an item that replaces nothing always goes.
static int MayReplace(const wchar_t *dest, int *answer) {
    if (*answer == ANSWER_STOPPED)
        return 0;
    if (GetFileAttributesW(dest) == INVALID_FILE_ATTRIBUTES)
        return 1;
    if (*answer == ANSWER_NO_ALL)
        return 0;
    if (*answer == ANSWER_YES_ALL)
        return 1;
    wchar_t text[PATH_CHARS + 128];
    const wchar_t *slash = wcsrchr(dest, L'\\');
    FillNameText(Nls.GetNLS(STR_EXISTS), slash ? slash + 1 : dest, text, PATH_CHARS + 128);
    wchar_t shown[PATH_CHARS];
    lstrcpynW(shown, g_exp.shown, PATH_CHARS);
    *answer = AskAreYouSure(text);
    // The question lets messages through: when a hand-over refilled the list with another
    // folder meanwhile, the answer was given looking at that folder, so nothing more is written.
    if (lstrcmpW(shown, g_exp.shown) != 0)
        *answer = ANSWER_STOPPED;
    return *answer == ANSWER_YES || *answer == ANSWER_YES_ALL;
}

// A read-only destination is kept: the delete before a copy would be refused for it too.
static int IsReadOnlyFile(const wchar_t *path) {
    DWORD a = GetFileAttributesW(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
}

// Copies beside the destination (under a name no longer than its own), then puts the copy in
// the destination's place.
static int CopyReplacing(const wchar_t *source, const wchar_t *dest) {
    if (GetFileAttributesW(dest) == INVALID_FILE_ATTRIBUTES)
        return CopyFileW(source, dest, TRUE) != 0;
    wchar_t temp[PATH_CHARS + MAX_PATH];
    if (IsReadOnlyFile(dest) || !CreateTempBeside(dest, temp, PATH_CHARS + MAX_PATH))
        return 0;
    if (!CopyFileW(source, temp, FALSE) || !PutTempInPlace(temp, dest)) {
        DeleteFileW(temp);
        return 0;
    }
    return 1;
}

static int MoveReplacing(const wchar_t *source, const wchar_t *dest) {
    if (GetFileAttributesW(dest) == INVALID_FILE_ATTRIBUTES)
        return MoveFileW(source, dest) != 0;
    if (IsFolderPath(source) || IsFolderPath(dest) || IsReadOnlyFile(dest))
        return 0; // a folder or a read-only file is never written over
    return MoveFileExW(source, dest, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) != 0;
}

int TransferItem(const wchar_t *source, const wchar_t *destFolder, int copy, int *answer) {
    if (*answer == ANSWER_STOPPED)
        return 0;
    wchar_t dest[PATH_CHARS + MAX_PATH];
    const wchar_t *slash = wcsrchr(source, L'\\');
    const wchar_t *name = slash ? slash + 1 : source;
    int n = lstrlenW(destFolder);
    if (n + lstrlenW(name) + 2 >= PATH_CHARS)
        return 0;
    wsprintfW(dest, destFolder[n - 1] == L'\\' ? L"%s%s" : L"%s\\%s", destFolder, name);
    if (SamePath(source, dest)) {
        Tell(STR_SAME, NULL);
        return 0;
    }
    int folder = IsFolderPath(source);
    wchar_t card[MAX_PATH];
    StorageCardPath(card, MAX_PATH);
    if (folder && card[0] && StartsWithFolder(source, card) != StartsWithFolder(dest, card)) {
        Tell(STR_CARD_FOLDER, NULL);
        return 0;
    }
    if (!MayReplace(dest, answer))
        return 0;
    HCURSOR old = SetCursor(LoadCursorW(NULL, (LPCWSTR)IDC_WAIT));
    int ok = copy ? (!folder && CopyReplacing(source, dest)) : MoveReplacing(source, dest);
    SetCursor(old);
    if (!ok) {
        Tell(copy ? STR_COPY_FAILED : STR_MOVE_FAILED, NULL);
        return 0;
    }
    return folder;
}

// The "Are You Sure?" dialog, kind-0 messages, paths and the storage card.
#include "ops.h"
#include "dialogs/dlgcommon.h"
#include "folderenum.h"
#include "nametext.h"

// Gives the other file operations their question, their messages, their path tests and the storage
// card's folder. AskAreYouSure hands its text to QuestionProc through g_question and returns the
// button's id as the answer. StorageCardPath first reads the path kept in the registry, and only
// when that yields nothing does SearchStorageCard look through the root's folders and store what
// it finds.
#define ID_QUESTION 2111
#define STR_MAX 512

// Only the pointer is kept; the caller's buffer lasts long enough because the dialog is modal.
static const wchar_t *g_question;
static const int kQuestionTexts[] = {ANSWER_YES, ANSWER_NO, ANSWER_YES_ALL, ANSWER_NO_ALL, 0};

static INT_PTR CALLBACK QuestionProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        PrepareDialog(dialog, kQuestionTexts);
        SetWindowTextW(dialog, Nls.GetNLS(1235));
        SetDlgItemTextW(dialog, ID_QUESTION, g_question);
        return TRUE;
    case WM_HELP:
        ShowHelpTopic();
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case ANSWER_YES:
        case ANSWER_NO:
        case ANSWER_YES_ALL:
        case ANSWER_NO_ALL:
            // The buttons' ids are the ANSWER_ values themselves, so the id is returned as it is.
            EndDialog(dialog, LOWORD(wp));
            return TRUE;
        case IDOK:
            EndDialog(dialog, ANSWER_YES);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, ANSWER_NO);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

int AskAreYouSure(const wchar_t *text) {
    g_question = text;
    INT_PTR answer = DialogBoxParamW(g_exp.instance, MAKEINTRESOURCEW(DLG_ARE_YOU_SURE), g_exp.main,
                                     QuestionProc, 0);
    // DialogBoxParamW returns 0 or -1 when the dialog cannot be shown, which counts as No.
    return answer > 0 ? (int)answer : ANSWER_NO;
}

void Tell(UINT number, const wchar_t *value) {
    wchar_t text[STR_MAX];
    FillNameText(Nls.GetNLS(number), value ? value : L"", text, STR_MAX);
    Nls.ShowMessageD(MESSAGE_OK, text, g_exp.main);
}

int CurrentFolder(wchar_t *path, int size) {
    path[0] = 0;
    // A length equal to size is refused too, since the zero needs a place. On failure the path is
    // left empty.
    if (!g_exp.shown[0] || lstrlenW(g_exp.shown) >= size)
        return 0;
    lstrcpyW(path, g_exp.shown);
    return 1;
}

int SamePath(const wchar_t *a, const wchar_t *b) {
    wchar_t fa[MAX_PATH * 2], fb[MAX_PATH * 2];
    if (!GetFullPathNameW(a, MAX_PATH * 2, fa, NULL) ||
        !GetFullPathNameW(b, MAX_PATH * 2, fb, NULL))
        return lstrcmpiW(a, b) == 0;
    int na = lstrlenW(fa), nb = lstrlenW(fb);
    // Makes "C:\Docs\" equal to "C:\Docs", while a drive root such as "C:\", 3 characters long,
    // keeps its backslash.
    if (na > 3 && fa[na - 1] == L'\\')
        fa[na - 1] = 0;
    if (nb > 3 && fb[nb - 1] == L'\\')
        fb[nb - 1] = 0;
    return lstrcmpiW(fa, fb) == 0;
}

int IsFolderPath(const wchar_t *path) {
    DWORD a = GetFileAttributesW(path);
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
    // pass for a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Zeros separate the parts; the written last zero and the literal's own make two at the end.
static const wchar_t kCardValue[] = L"Software\0Quillmoor\0Marlin\0szStorageCard\0";

// The card is the first folder under the root whose volume differs in size from the root's.
static void SearchStorageCard(wchar_t *path, int size) {
    ULARGE_INTEGER avail, rootTotal, freeAll;
    if (!GetDiskFreeSpaceExW(L"\\", &avail, &rootTotal, &freeAll))
        return;
    FolderEnum e;
    WIN32_FIND_DATAW f;
    if (!FolderEnumFirst(&e, L"\\*.*", &f))
        return;
    do {
        if (!(f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        wchar_t folder[MAX_PATH + 2];
        wsprintfW(folder, L"\\%s\\", f.cFileName);
        ULARGE_INTEGER total;
        // An ordinary folder reports the root volume's own total, so a different total marks
        // another volume.
        if (GetDiskFreeSpaceExW(folder, &avail, &total, &freeAll) &&
            total.QuadPart != rootTotal.QuadPart) {
            folder[lstrlenW(folder) - 1] = 0;
            lstrcpynW(path, folder, size);
            // The size is in bytes and counts the zero: "\Card" gives (5 + 1) * 2 = 12.
            DWORD bytes = (DWORD)((lstrlenW(path) + 1) * sizeof(wchar_t));
            Nls.GetSetDelRegData(HKEY_CURRENT_USER, kCardValue, path, &bytes, REG_SZ,
                                 REGDATA_WRITE);
            break;
        }
    } while (FolderEnumNext(&e, &f));
    FolderEnumClose(&e);
}

void StorageCardPath(wchar_t *path, int size) {
    // The last character is held back from the read, so the zero set by memset still ends the text
    // when the stored value fills the buffer.
    DWORD bytes = (DWORD)((size - 1) * sizeof(wchar_t));
    memset(path, 0, size * sizeof(wchar_t));
    if (Nls.GetSetDelRegData(HKEY_CURRENT_USER, kCardValue, path, &bytes, REG_SZ, REGDATA_READ) ==
            ERROR_SUCCESS &&
        path[0])
        return;
    // Drops whatever a failed read left behind; the search writes only when it finds a card, so ""
    // remains otherwise.
    path[0] = 0;
    SearchStorageCard(path, size);
}

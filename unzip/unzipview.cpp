// View: one entry of the current folder copied into the suite's scratch folder "Tmp" and
// opened with the program its type is associated with. The scratch file is left there. A
// file that cannot be opened is reported with the suite's own message, not the platform's. A
// close during the copy stops it; nothing is then left or opened.
#include "unzip.h"
#include <shellapi.h>

#define STR_NO_ASSOCIATION 1279

void UnzipView(const wchar_t *name) {
    g_unzip.problems[0] = 0;
    wchar_t scratch[UNZIP_PATH_CHARS + 8], entry[UNZIP_PATH_CHARS];
    Nls.GetOurPathD(scratch, NULL);
    size_t length = wcslen(scratch) + wcslen(Nls.GetNLS(STR_TMP)) + 1 + wcslen(name);
    if (!UnzipEntryAllowed(name) || !UnzipEntryPath(name, entry) || length >= UNZIP_PATH_CHARS) {
        UnzipNoteProblem(name);
        UnzipReportProblems(g_unzip.dialog);
        return;
    }
    wcscat(scratch, Nls.GetNLS(STR_TMP));
    wcscat(scratch, L"\\");
    wcscat(scratch, name);
    g_unzip.busy = 1;
    HCURSOR previous = SetCursor(LoadCursorW(NULL, (LPCWSTR)IDC_WAIT));
    // Messages are answered during the copy: a close stops it at the next block, and the
    // program then ends without opening anything.
    int copied = UnzipCopyEntry(entry, scratch);
    SetCursor(previous);
    g_unzip.busy = 0;
    if (g_unzip.closing)
        return;
    if (!copied) {
        UnzipNoteProblem(name);
        UnzipReportProblems(g_unzip.dialog);
        return;
    }
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = g_unzip.frame;
    info.lpFile = scratch;
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info))
        return;
    DWORD error = GetLastError();
    if (error == ERROR_NO_ASSOCIATION || (INT_PTR)info.hInstApp == SE_ERR_NOASSOC) {
        Nls.ShowMessageD(MSG_KIND_REFUSED, Nls.GetNLS(STR_NO_ASSOCIATION), g_unzip.dialog);
        return;
    }
    UnzipNoteProblem(name);
    UnzipReportProblems(g_unzip.dialog);
}

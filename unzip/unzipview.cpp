// View: one entry of the current folder copied into the suite's scratch folder "Tmp" and
// opened with the program its type is associated with. The scratch file is left there.
#include "unzip.h"
#include <shellapi.h>

void UnzipView(const wchar_t *name) {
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
    int copied = UnzipCopyEntry(entry, scratch, 0);
    SetCursor(previous);
    g_unzip.busy = 0;
    if (!copied) {
        UnzipNoteProblem(name);
        UnzipReportProblems(g_unzip.dialog);
        return;
    }
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.hwnd = g_unzip.frame;
    info.lpFile = scratch;
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&info);
}

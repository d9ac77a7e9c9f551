// Help: the platform's help viewer "PegHelp.exe" started on a page of the suite's help file,
// and the caption help button of dialogs.
#include "wrennls.h"
#include <wchar.h>

// The viewer in the Windows folder, and the command line it gets.
static const WCHAR kHelpViewer[] = L"PegHelp.exe";
static const WCHAR kHelpCommand[] = L"Marlin.htm#%ls";
static const WCHAR kContextPage[] = L"Marlin%2.2d.htp";
// Context topics open page (topic & 0xFF) + 50.
static const int kContextPageBase = 50;
#define HELP_LINE_CHARS 400
#define HELP_TOPIC_CHARS 32

// 0 when the viewer could not be started.
int WINAPI HelpGannetD(const WCHAR *topic, HMODULE) {
    WCHAR viewer[MAX_PATH];
    UINT n = GetWindowsDirectoryW(viewer, MAX_PATH);
    if (n == 0 || n + 2 + wcslen(kHelpViewer) > MAX_PATH)
        return 0;
    if (viewer[n - 1] != L'\\')
        wcscat(viewer, L"\\");
    wcscat(viewer, kHelpViewer);
    WCHAR line[HELP_LINE_CHARS];
    int head = _snwprintf(line, HELP_LINE_CHARS, L"\"%ls\" ", viewer);
    if (head < 0)
        return 0;
    _snwprintf(line + head, HELP_LINE_CHARS - head, kHelpCommand, topic ? topic : L"");
    line[HELP_LINE_CHARS - 1] = 0;
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi;
    if (!CreateProcessW(viewer, line, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return 0;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 1;
}

int WINAPI ContextHelpD(HMODULE module, int topic) {
    WCHAR page[HELP_TOPIC_CHARS];
    _snwprintf(page, HELP_TOPIC_CHARS, kContextPage, (topic & 0xFF) + kContextPageBase);
    page[HELP_TOPIC_CHARS - 1] = 0;
    return HelpGannetD(page, module);
}

int WINAPI SetContextHelp(HWND window) {
    LONG ex = GetWindowLongW(window, GWL_EXSTYLE);
    SetWindowLongW(window, GWL_EXSTYLE, ex | WS_EX_CONTEXTHELP);
    SetWindowPos(window, NULL, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return 1;
}

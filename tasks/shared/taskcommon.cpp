// Pieces both task programs use.
#include "taskcommon.h"
#include "ceplatform.h"
#include <commctrl.h>

// Wraps registry, string, window and process lookups so that a failed one still leaves the caller
// something defined, such as the full screen or an empty path. The library has to be bound before
// the settings, list strings or a task walk are asked for. HideSipButton and RestoreSipButton
// share the caller's flag, which starts at -1 for not yet known.
extern "C" DWORD WINAPI K32GetModuleFileNameExW(HANDLE process, HMODULE module, LPWSTR name,
                                                DWORD chars);

static const wchar_t kSettingsPath[] = L"Software\0Quillmoor\0Marlin\0riRegInfo\0";
static const wchar_t kSipButton[] = L"MS_SIPBUTTON";
#define STR_SHELL_CLASS 1210
#define STR_SHELL_TITLE 1211
#define STR_CURSOR_WINDOW 1479

int ReadShellSettings(ShellSettings *settings) {
    // Cleared first, so fields that the read does not fill stay zero.
    memset(settings, 0, sizeof(*settings));
    DWORD size = sizeof(*settings);
    return Nls.GetSetDelRegData(HKEY_CURRENT_USER, kSettingsPath, settings, &size, REG_BINARY,
                                REGDATA_READ) == ERROR_SUCCESS;
}

// Repeated calls keep the first finding: once *shown is 1, a later call that meets the button
// already hidden leaves it at 1, so the restore still happens. Only -1 can turn into 0.
void HideSipButton(int *shown) {
    HWND sip = FindWindowW(kSipButton, NULL);
    if (!sip)
        return;
    if (IsWindowVisible(sip)) {
        *shown = 1;
        ShowWindow(sip, SW_HIDE);
    } else if (*shown < 0) {
        *shown = 0;
    }
}

void RestoreSipButton(int *shown) {
    HWND sip = FindWindowW(kSipButton, NULL);
    // SW_SHOWNA brings the button back without activating it. The reset to -1 below makes a second
    // restore do nothing.
    if (sip && *shown == 1)
        ShowWindow(sip, SW_SHOWNA);
    *shown = -1;
}

void ListStringItem(UINT listString, int n, wchar_t *out, int chars) {
    const wchar_t *item = Nls.GetNLS(listString);
    // The walk stops at the empty item that ends the list. In "A", "BC", "" item 1 begins at unit
    // 2, and any n from 2 up stops at unit 5, the empty item.
    for (int i = 0; i < n && *item; i++)
        item += wcslen(item) + 1;
    lstrcpynW(out, item, chars);
}

HWND AddToolTips(HWND toolbar, const int *commands, const wchar_t *const *texts, int count) {
    HWND tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, NULL, WS_POPUP | TTS_ALWAYSTIP,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, toolbar,
                                NULL, NULL, NULL);
    if (!tips)
        return NULL;
    for (int i = 0; i < count; i++) {
        TOOLINFOW tool = {};
        tool.cbSize = sizeof(tool);
        // The tooltip window watches the tool bar's mouse messages itself, so no relaying is
        // needed. Each rectangle is read once, so the buttons must already be in place.
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = toolbar;
        tool.uId = (UINT_PTR)commands[i];
        SendMessageW(toolbar, TB_GETRECT, (WPARAM)commands[i], (LPARAM)&tool.rect);
        tool.lpszText = (LPWSTR)texts[i];
        SendMessageW(tips, TTM_ADDTOOLW, 0, (LPARAM)&tool);
    }
    return tips;
}

void StartTasksWalk(TaskWalk *walk, const TaskRules *rules, HWND own) {
    wchar_t cls[TASK_TEXT_CHARS], title[TASK_TEXT_CHARS];
    lstrcpynW(cls, Nls.GetNLS(STR_SHELL_CLASS), TASK_TEXT_CHARS);
    lstrcpynW(title, Nls.GetNLS(STR_SHELL_TITLE), TASK_TEXT_CHARS);
    lstrcpynW(walk->cursorTitle, Nls.GetNLS(STR_CURSOR_WINDOW), TASK_TEXT_CHARS);
    walk->rules = rules;
    walk->shell = FindWindowW(cls, title);
    walk->own = own;
}

int WindowProgramFile(HWND window, wchar_t *path, DWORD chars) {
    DWORD pid = 0;
    path[0] = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process)
        return 0;
    DWORD n = K32GetModuleFileNameExW(process, NULL, path, chars);
    CloseHandle(process);
    // A count that fills the buffer means the path was cut, so it is treated as a failure, not
    // passed on as a wrong file name.
    if (n == 0 || n >= chars) {
        path[0] = 0;
        return 0;
    }
    return 1;
}

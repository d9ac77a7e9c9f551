// Acting on the chosen task: the shortcut sound, then switching to the task or closing it;
// the program ends after the act.
#include "tasklist.h"
#include <commctrl.h>
#include <mmsystem.h>

static const wchar_t kShortSoundPath[] = L"Software\0Quillmoor\0Marlin\0szShortSound\0";
static const int kSoundAttempts = 101;

static void PlayShortcutSound(void) {
    wchar_t file[MAX_PATH];
    memset(file, 0, sizeof(file));
    DWORD size = sizeof(file) - sizeof(wchar_t);
    if (Nls.GetSetDelRegData(HKEY_CURRENT_USER, kShortSoundPath, file, &size, REG_SZ,
                             REGDATA_READ) != ERROR_SUCCESS ||
        !file[0])
        lstrcpynW(file, Nls.GetNLS(STR_SHORTCUT_SOUND), MAX_PATH);
    if (GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES)
        return;
    for (int i = 0; i < kSoundAttempts; i++)
        if (sndPlaySoundW(file, SND_ASYNC | SND_NODEFAULT))
            break;
}

static HWND SelectedWindow(void) {
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = g_tl.selected;
    if (!SendMessageW(g_tl.list, LVM_GETITEMW, 0, (LPARAM)&item))
        return NULL;
    return (HWND)item.lParam;
}

// While the task closes, its own question or "Nuke It?" may be open: the list is disabled and
// ignores Exit Tasks and close requests, so that nothing ends the question unanswered.
static void CloseChosenTask(HWND task) {
    g_tl.acting = 1;
    EnableWindow(g_tl.main, FALSE);
    Nls.CloseTask(task);
    EnableWindow(g_tl.main, TRUE);
    g_tl.acting = 0;
}

// The task is acted on before the list closes: the close request is posted only afterwards,
// so a question that closing a task may ask ("Nuke It?") is answered before the list goes.
void ActOnSelected(void) {
    if (g_tl.selected < 0 || g_tl.acting)
        return;
    if (g_tl.settings.flags & SET8_SHORTCUT_SOUND)
        PlayShortcutSound();
    HWND task = SelectedWindow();
    if (task && g_tl.mode == CMD_CLOSE_TASK) {
        CloseChosenTask(task);
        FillTaskList();
    } else if (task) {
        SetForegroundWindow(task);
    }
    g_tl.mode = CMD_RUN;
    ShowMode();
    PostMessageW(g_tl.main, WM_CLOSE, 0, 0);
}

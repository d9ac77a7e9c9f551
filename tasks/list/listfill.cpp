// Filling the task list: one large-icon entry per task, with the icon of its program.
#include "tasklist.h"
#include "trace.h"
#include <commctrl.h>
#include <shellapi.h>

struct TaskCount {
    TaskWalk walk;
    int count;
};

static BOOL CALLBACK CountTasksProc(HWND window, LPARAM lp) {
    TaskCount *c = (TaskCount *)lp;
    if (IsTask(&c->walk, window, NULL))
        c->count++;
    return TRUE;
}

// The program's first large icon; the desktop's own program shows the platform shell's.
static HICON ProgramIcon(HWND window) {
    wchar_t path[MAX_PATH];
    if (!WindowProgramFile(window, path, MAX_PATH))
        return NULL;
    wchar_t name[MAX_PATH], desktop[MAX_PATH];
    lstrcpynW(name, Nls.GetFileName(path), MAX_PATH);
    CharLowerW(name);
    lstrcpynW(desktop, Nls.GetNLS(STR_DESKTOP_PROGRAM), MAX_PATH);
    if (wcscmp(name, desktop) == 0)
        lstrcpynW(path, Nls.GetNLS(STR_PLATFORM_SHELL), MAX_PATH);
    HICON icon = NULL;
    if (ExtractIconExW(path, 0, &icon, NULL, 1) == 0 || icon == (HICON)1)
        return NULL;
    return icon;
}

// Every entry takes the image the image list answers for its icon, so a program without an
// icon shows none and does not move the icons of the entries after it.
static void AddEntry(HWND window, const wchar_t *title, int index) {
    int image = -1;
    HICON icon = ProgramIcon(window);
    if (icon) {
        image = ImageList_AddIcon(g_tl.images, icon);
        DestroyIcon(icon);
    }
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    item.iItem = index;
    item.pszText = (LPWSTR)title;
    item.iImage = image;
    item.lParam = (LPARAM)window;
    item.stateMask = LVIS_SELECTED;
    SendMessageW(g_tl.list, LVM_INSERTITEMW, 0, (LPARAM)&item);
}

struct TaskAdd {
    TaskWalk walk;
    int added;
};

static BOOL CALLBACK AddTasksProc(HWND window, LPARAM lp) {
    TaskAdd *a = (TaskAdd *)lp;
    wchar_t title[TASK_TEXT_CHARS];
    if (IsTask(&a->walk, window, title))
        AddEntry(window, title, a->added++);
    return TRUE;
}

void FillTaskList(void) {
    TaskCount count;
    StartTasksWalk(&count.walk, &kTaskListRules, g_tl.main);
    count.count = 0;
    EnumWindows(CountTasksProc, (LPARAM)&count);

    ListView_DeleteAllItems(g_tl.list);
    HIMAGELIST old = g_tl.images;
    ListView_SetBkColor(g_tl.list, g_tl.settings.background);
    ListView_SetTextBkColor(g_tl.list, g_tl.settings.background);
    ListView_SetTextColor(g_tl.list, g_tl.settings.colors[0]);
    g_tl.images = ImageList_Create(TASKS_ICON_SIZE, TASKS_ICON_SIZE, ILC_COLOR16 | ILC_MASK,
                                   count.count + 1, count.count + 1);
    ListView_SetImageList(g_tl.list, g_tl.images, LVSIL_NORMAL);
    if (old)
        ImageList_Destroy(old);
    SetWindowLongW(g_tl.list, GWL_STYLE,
                   (GetWindowLongW(g_tl.list, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_ICON);

    TaskAdd add;
    add.walk = count.walk;
    add.added = 0;
    EnumWindows(AddTasksProc, (LPARAM)&add);
    g_tl.selected = -1;
    Trace(L"Set LV");
    TraceNumber((int)g_tl.settings.background);
}

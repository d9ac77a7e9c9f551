// Showing the task box: the gauges, the task lines, the box's size and place measured from
// the text, and the screen under it saved; closing puts the screen back.
#include "taskbox.h"
#include "boxgauge.h"
#include "ceplatform.h"
#include <commctrl.h>
#include <stdio.h>

// The list is laid out this wide, so no line wraps, and first this high for measuring.
static const int kListWidth = 512;
static const int kMeasureHeight = 120;
// The text width E lies between these.
static const int kTextMinWidth = 120;
static const int kTextMaxWidth = 210;
static const int kBoxMargin = 30;
static const int kGaugeHeight = 13;
static const int kBoxExtraHeight = 31;
static const int kListLeft = 5;
static const int kToolHeight = 25;
static const int kGaugeBarLeft = 50;
static const int kGaugeBarTop = 2;
static const int kGaugeBarHeight = 10;
static const int kGaugeBarSpare = 57;

// The walk of the task lines.
struct LineWalk {
    TaskWalk walk;
    size_t used;
};

static BOOL CALLBACK AddLineProc(HWND window, LPARAM lp) {
    LineWalk *w = (LineWalk *)lp;
    wchar_t title[TASK_TEXT_CHARS];
    if (w->used >= BOX_TEXT_COLLECT || g_box.taskCount >= BOX_MAX_TASKS)
        return FALSE;
    if (!IsTask(&w->walk, window, title))
        return TRUE;
    size_t n = wcslen(title);
    // A line needs its title and CR LF, and the text keeps room for the closing CR LF.
    if (w->used + n + 4 >= BOX_TEXT_UNITS)
        return FALSE;
    // A title's own line breaks become blanks: each task keeps one line, the one its handle
    // stands for.
    for (size_t i = 0; i < n; i++)
        g_box.text[w->used + i] = title[i] == L'\r' || title[i] == L'\n' ? L' ' : title[i];
    w->used += n;
    g_box.text[w->used++] = L'\r';
    g_box.text[w->used++] = L'\n';
    g_box.tasks[g_box.taskCount++] = window;
    return TRUE;
}

int CollectTaskLines(void) {
    LineWalk w;
    StartTasksWalk(&w.walk, &kTaskBoxRules, g_box.box);
    w.used = 0;
    g_box.taskCount = 0;
    memset(g_box.tasks, 0, sizeof(g_box.tasks));
    EnumWindows(AddLineProc, (LPARAM)&w);
    g_box.text[w.used++] = L'\r';
    g_box.text[w.used++] = L'\n';
    g_box.text[w.used] = 0;
    return g_box.taskCount;
}

static int CharX(int index) {
    LRESULT at = SendMessageW(g_box.list, EM_POSFROMCHAR, (WPARAM)index, 0);
    return at == -1 ? 0 : (short)LOWORD(at);
}

static int CharY(int index) {
    LRESULT at = SendMessageW(g_box.list, EM_POSFROMCHAR, (WPARAM)index, 0);
    return at == -1 ? 0 : (short)HIWORD(at);
}

// The widest line (the place of the character before each CR) and the place of the last
// character, from the text as the list lays it out.
static void MeasureText(int *width, int *height) {
    int len = (int)wcslen(g_box.text);
    int widest = 0;
    for (int i = 1; i < len; i++) {
        if (g_box.text[i] != L'\r' || g_box.text[i - 1] == L'\n')
            continue;
        int x = CharX(i - 1);
        if (x > widest)
            widest = x;
    }
    *width = widest;
    *height = len > 0 ? CharY(len - 1) : 0;
}

static void PlaceGauge(int id, int barId, UINT label, int value, int top, int width) {
    HWND gauge = GetDlgItem(g_box.box, id);
    HWND bar = GetDlgItem(gauge, barId);
    wchar_t name[16], text[32];
    lstrcpynW(name, Nls.GetNLS(label), 16);
    _snwprintf(text, 32, L"%s %d%%", name, value > GAUGE_MAX ? GAUGE_MAX : value);
    text[31] = 0;
    SetWindowTextW(gauge, text);
    MoveWindow(gauge, 0, top, width, kGaugeHeight, FALSE);
    MoveWindow(bar, kGaugeBarLeft, kGaugeBarTop, width - kGaugeBarSpare, kGaugeBarHeight, FALSE);
    SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendMessageW(bar, PBM_SETPOS, (WPARAM)value, 0);
    ShowWindow(bar, SW_SHOWNA);
    ShowWindow(gauge, SW_SHOWNA);
}

static int BatteryValue(void) {
    StubInfo stub = {};
    Nls.GetStubInfo(&stub);
    return BatteryGaugeValue(stub.batteryTimeMs, g_box.settings.batteryLife);
}

static int MemoryValue(void) {
    MEMORYSTATUS memory = {};
    memory.dwLength = sizeof(memory);
    CeGlobalMemoryStatus(&memory);
    return MemoryGaugeValue(memory.dwMemoryLoad);
}

// The gauges the settings ask for, from the top; the height they take.
static int PlaceGauges(int width) {
    int top = 0;
    if (g_box.settings.startFlags & SET26_BATTERY_GAUGE) {
        PlaceGauge(IDC_BOX_BATTERY, IDC_BOX_BATTERY_BAR, STR_BATTERY, BatteryValue(), top, width);
        top += kGaugeHeight;
    }
    if (g_box.settings.startFlags & SET26_MEMORY_GAUGE) {
        PlaceGauge(IDC_BOX_MEMORY, IDC_BOX_MEMORY_BAR, STR_MEMORY, MemoryValue(), top, width);
        top += kGaugeHeight;
    }
    return top;
}

static void SaveScreenUnder(const RECT *r) {
    HDC screen = GetDC(NULL);
    HDC mem = CreateCompatibleDC(screen);
    g_box.saved = CreateCompatibleBitmap(screen, r->right - r->left, r->bottom - r->top);
    if (mem && g_box.saved) {
        HGDIOBJ old = SelectObject(mem, g_box.saved);
        BitBlt(mem, 0, 0, r->right - r->left, r->bottom - r->top, screen, r->left, r->top, SRCCOPY);
        SelectObject(mem, old);
        g_box.savedRect = *r;
    }
    if (mem)
        DeleteDC(mem);
    ReleaseDC(NULL, screen);
}

static void RestoreScreenUnder(void) {
    if (!g_box.saved)
        return;
    const RECT *r = &g_box.savedRect;
    HDC screen = GetDC(NULL);
    HDC mem = CreateCompatibleDC(screen);
    if (mem) {
        HGDIOBJ old = SelectObject(mem, g_box.saved);
        BitBlt(screen, r->left, r->top, r->right - r->left, r->bottom - r->top, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    ReleaseDC(NULL, screen);
    DeleteObject(g_box.saved);
    g_box.saved = NULL;
}

void ScrollListToTop(void) {
    SendMessageW(g_box.list, EM_SETSEL, 0, 0);
    SendMessageW(g_box.list, EM_SCROLLCARET, 0, 0);
    LRESULT first = SendMessageW(g_box.list, EM_GETFIRSTVISIBLELINE, 0, 0);
    if (first > 0)
        SendMessageW(g_box.list, EM_LINESCROLL, 0, -first);
}

void ShowBox(void) {
    CollectTaskLines();
    MoveWindow(g_box.list, kListLeft, 0, kListWidth, kMeasureHeight, FALSE);
    SetWindowTextW(g_box.list, g_box.text);
    int widest, height;
    MeasureText(&widest, &height);
    int textWidth = widest < kTextMinWidth   ? kTextMinWidth
                    : widest > kTextMaxWidth ? kTextMaxWidth
                                             : widest;
    int boxWidth = textWidth + kBoxMargin;
    int gauges = PlaceGauges(boxWidth);
    int boxHeight = gauges + height + kBoxExtraHeight;

    RECT desktop;
    CeVisibleDesktop(&desktop);
    int x = desktop.right - boxWidth;
    int y = g_box.version30 ? desktop.top : desktop.bottom - boxHeight;
    SetWindowPos(g_box.box, HWND_TOP, x, y, boxWidth, boxHeight, SWP_NOACTIVATE);
    MoveWindow(g_box.list, kListLeft, gauges, kListWidth, height, FALSE);
    ScrollListToTop();
    RECT client;
    GetClientRect(g_box.box, &client);
    int toolWidth = g_box.buttonCount * 22 + 4;
    MoveWindow(g_box.toolWindow, client.right - toolWidth, client.bottom - kToolHeight, toolWidth,
               kToolHeight, FALSE);
    SetBoxMode(CMD_BOX_RUN);
    RECT under = {x, y, x + boxWidth, y + boxHeight};
    SaveScreenUnder(&under);
    ShowWindow(g_box.box, SW_SHOW);
    SetForegroundWindow(g_box.box);
    SetFocus(g_box.toolWindow);
}

// While an act is under way (a task closing, a question open) the box stays: closing it would
// end the question unanswered. The act looks at the front again when it is over.
void CloseBox(void) {
    if (g_box.closing || g_box.acting)
        return;
    g_box.closing = 1;
    g_box.taskCount = 0;
    memset(g_box.tasks, 0, sizeof(g_box.tasks));
    ShowWindow(g_box.box, SW_HIDE);
    RestoreScreenUnder();
    DestroyWindow(g_box.box);
}

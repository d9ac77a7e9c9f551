// The handheld's dialogs have the window class "Dialog". Registering it as a process-wide
// class with the platform's dialog procedure lets templates name it and lets other programs
// find dialogs with FindWindowW("Dialog", title). The class keeps its dialogs on the visible
// desktop, below the platform's task bar, as the handheld's window manager does; the suite's
// other dialogs are placed there as they open (CeKeepOnVisibleDesktop).
#define CEPLATFORM_IMPLEMENTATION
#include "ceplatform.h"
#include "../aygshell/aygshell.h"

BOOL WINAPI CeVisibleDesktop(RECT *area) {
    SetRect(area, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    HMODULE ayg = LoadLibraryW(L"aygshell");
    if (!ayg)
        return FALSE;
    SHSipInfoProc sipInfo = (SHSipInfoProc)GetProcAddress(ayg, "SHSipInfo");
    SIPINFO info = {};
    info.cbSize = sizeof(info);
    BOOL found = sipInfo && sipInfo(SPI_GETSIPINFO, 0, &info, 0) &&
                 info.rcVisibleDesktop.right > info.rcVisibleDesktop.left &&
                 info.rcVisibleDesktop.bottom > info.rcVisibleDesktop.top;
    if (found)
        *area = info.rcVisibleDesktop;
    FreeLibrary(ayg);
    return found;
}

// The start of a window of this length on an area: inside it as far as it fits, never
// before the area's start.
static int StartWithin(int start, int length, int areaStart, int areaEnd) {
    if (start + length > areaEnd)
        start = areaEnd - length;
    return start < areaStart ? areaStart : start;
}

static void PlaceWithin(const RECT *area, int *x, int *y, int cx, int cy) {
    *x = StartWithin(*x, cx, area->left, area->right);
    *y = StartWithin(*y, cy, area->top, area->bottom);
}

static BOOL IsTopLevel(HWND window) {
    return !(GetWindowLongW(window, GWL_STYLE) & WS_CHILD);
}

void WINAPI CeKeepOnVisibleDesktop(HWND window) {
    RECT r, area;
    if (!window || !IsTopLevel(window) || !GetWindowRect(window, &r))
        return;
    CeVisibleDesktop(&area);
    int x = r.left, y = r.top;
    PlaceWithin(&area, &x, &y, r.right - r.left, r.bottom - r.top);
    if (x != r.left || y != r.top)
        SetWindowPos(window, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A move of a dialog of the class is kept on the visible desktop.
static void KeepMoveOnVisibleDesktop(HWND window, WINDOWPOS *pos) {
    if ((pos->flags & SWP_NOMOVE) || !IsTopLevel(window))
        return;
    int cx = pos->cx, cy = pos->cy;
    if (pos->flags & SWP_NOSIZE) {
        RECT r;
        GetWindowRect(window, &r);
        cx = r.right - r.left;
        cy = r.bottom - r.top;
    }
    RECT area;
    CeVisibleDesktop(&area);
    PlaceWithin(&area, &pos->x, &pos->y, cx, cy);
}

static LRESULT CALLBACK DialogClassProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_WINDOWPOSCHANGING)
        KeepMoveOnVisibleDesktop(window, (WINDOWPOS *)lp);
    LRESULT r = DefDlgProcW(window, msg, wp, lp);
    // The template's place, or where the dialog put itself as it opened.
    if (msg == WM_INITDIALOG)
        CeKeepOnVisibleDesktop(window);
    return r;
}

// The class's procedure lives in the module that registered it. A library or applet that
// registered it and was then unloaded leaves the class with a procedure nowhere: such a class
// is registered anew before a dialog of it opens.
static BOOL ClassProcIsLoaded(const WNDCLASSW *cls) {
    HMODULE owner;
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              (LPCWSTR)(void *)cls->lpfnWndProc, &owner);
}

BOOL WINAPI CeRegisterDialogClass(HINSTANCE instance) {
    WNDCLASSW existing;
    if (GetClassInfoW(instance, L"Dialog", &existing)) {
        if (ClassProcIsLoaded(&existing))
            return TRUE;
        UnregisterClassW(L"Dialog", existing.hInstance);
    }
    WNDCLASSW wc = {};
    wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpfnWndProc = DialogClassProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"Dialog";
    return RegisterClassW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void WINAPI CeUnregisterDialogClass(HINSTANCE instance) {
    WNDCLASSW existing;
    if (GetClassInfoW(instance, L"Dialog", &existing) && existing.hInstance == instance)
        UnregisterClassW(L"Dialog", instance);
}

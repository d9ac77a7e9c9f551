// Jobtray's start and end: the binding of the shared library, the box dialog and its message
// loop; the box closes when activation leaves the program.
#include "taskbox.h"
#include "ceplatform.h"
#include <commctrl.h>

TaskBoxState g_box;

// Posted once a tap on the list has been handled by the list itself (caret placed).
#define BOX_LIST_TAPPED (WM_APP + 1)

// The list acts on taps; it never keeps the focus, so the box's keys and the next tap work.
static LRESULT CALLBACK ListProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT r = CallWindowProcW(g_box.listProc, window, msg, wp, lp);
    if (msg == WM_LBUTTONDOWN)
        PostMessageW(g_box.box, BOX_LIST_TAPPED, 0, 0);
    if (msg == WM_SETFOCUS && g_box.toolWindow)
        SetFocus(g_box.toolWindow);
    return r;
}

static void OnInitBox(HWND box) {
    g_box.box = box;
    SetWindowTextW(box, BOX_TITLE);
    g_box.list = GetDlgItem(box, IDC_BOX_LIST);
    SysFontSetting font = {};
    Nls.GetSetSysFontID(FONT_USAGE_JOBTRAY, &font, 0);
    LOGFONTW lf = {};
    Nls.MakeFontDesc(&lf, (const WCHAR *)font.face, font.height, font.weight, (BYTE)font.italic);
    g_box.listFont = CreateFontIndirectW(&lf);
    if (g_box.listFont)
        SendMessageW(g_box.list, WM_SETFONT, (WPARAM)g_box.listFont, 0);
    SendMessageW(g_box.list, EM_SETLIMITTEXT, BOX_TEXT_UNITS, 0);
    Nls.SubClass(box, IDC_BOX_LIST, &g_box.listProc, ListProc);
    SetParent(GetDlgItem(box, IDC_BOX_BATTERY_BAR), GetDlgItem(box, IDC_BOX_BATTERY));
    SetParent(GetDlgItem(box, IDC_BOX_MEMORY_BAR), GetDlgItem(box, IDC_BOX_MEMORY));
    g_box.faceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    CreateBoxTools();
}

// Activation that leaves the program closes the box; while an act runs (a task closing, a
// question open) the box stays, and the test is made again when the act is over.
static void OnActivateApp(BOOL active) {
    if (!active && !g_box.acting)
        PostMessageW(g_box.box, WM_CLOSE, 0, 0);
}

static INT_PTR OnListColour(HDC dc) {
    SetTextColor(dc, g_box.settings.colors[3]);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return (INT_PTR)g_box.faceBrush;
}

static INT_PTR CALLBACK BoxProc(HWND box, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG:
        OnInitBox(box);
        return FALSE;
    case WM_ACTIVATE:
        // The focus goes to the tool bar, never to the list: the dialog's own handling would
        // select the whole list and scroll it to its end.
        if (LOWORD(wp) != WA_INACTIVE && g_box.toolWindow)
            SetFocus(g_box.toolWindow);
        return TRUE;
    case WM_ACTIVATEAPP:
        OnActivateApp((BOOL)wp);
        return TRUE;
    case WM_COMMAND:
        OnBoxCommand(LOWORD(wp));
        return TRUE;
    case BOX_LIST_TAPPED:
        OnListTapped();
        return TRUE;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        if ((HWND)lp == g_box.list)
            return OnListColour((HDC)wp);
        break;
    case WM_CLOSE:
        CloseBox();
        return TRUE;
    case WM_DESTROY:
        PostQuitMessage(0);
        return TRUE;
    }
    return FALSE;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    if (!BindNls())
        return 0;
    g_box.instance = instance;
    g_box.mode = CMD_BOX_RUN;
    if (Nls.InitNLS()) {
        Nls.GetColorModeD(NULL, &g_box.color, &g_box.version211, &g_box.version30);
        ReadShellSettings(&g_box.settings);
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&icc);
        CeRegisterDialogClass(instance);
        HWND box = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_TASK_BOX), NULL, BoxProc, 0);
        if (box) {
            ShowBox();
            MSG msg;
            while (GetMessageW(&msg, NULL, 0, 0) > 0) {
                if (!IsDialogMessageW(box, &msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageW(&msg);
                }
            }
        }
        if (g_box.listFont)
            DeleteObject(g_box.listFont);
        if (g_box.faceBrush)
            DeleteObject(g_box.faceBrush);
        Nls.CloseNLS();
    }
    ReleaseNls();
    return 0;
}

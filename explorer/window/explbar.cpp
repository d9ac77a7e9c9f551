// The command bar: the maker's "WrenMap" tool control with the ten buttons of the bar and
// their tool tips, placed at the top, or at the bottom of the screen where the visible
// desktop begins lower down.
#include "explorer.h"
#include "aygshell.h"
#include "ceplatform.h"
#include "wrenctrl.h"

#define BAR_BUTTONS 10
#define BAR_SPOT_TOP 1
#define BAR_SPOT_BOTTOM 23
#define BAR_LOW_TOP 13

static const UINT kBarCommands[BAR_BUTTONS] = {
    CMD_MENU_BAR, 1174, 1184, 1185, 1186, 1175, CMD_PROPERTIES, CMD_FIND_FILES, CMD_HELP, CMD_EXIT};
static wchar_t g_tips[256];

static void GiveHotSpots(void) {
    const wchar_t *list = Nls.GetNLS(STR_TOOL_TIPS);
    // The tips are a list string: copy it whole, up to its empty item.
    int at = 0;
    while (at < 254 && (list[at] || (at > 0 && list[at - 1]))) {
        g_tips[at] = list[at];
        at++;
    }
    g_tips[at] = g_tips[at + 1] = 0;
    WrenMapSpot spots[BAR_BUTTONS] = {};
    const wchar_t *tip = g_tips;
    int width = g_exp.version30 ? 20 : 23, left = g_exp.version30 ? 3 : 5;
    for (int i = 0; i < BAR_BUTTONS; i++) {
        spots[i].left = left + width * i;
        spots[i].right = left + width * (i + 1);
        spots[i].top = BAR_SPOT_TOP;
        spots[i].bottom = BAR_SPOT_BOTTOM;
        spots[i].tip = tip;
        spots[i].command = kBarCommands[i];
        spots[i].active = 1;
        if (*tip)
            tip += lstrlenW(tip) + 1;
    }
    SendMessageW(g_exp.bar, WMM_SETSPOTS, BAR_BUTTONS, (LPARAM)spots);
}

// Where the visible desktop begins lower down, the bar goes to the bottom of the screen.
static void PlaceBar(void) {
    RECT visible;
    if (VisibleDesktop(&visible) && visible.top > BAR_LOW_TOP) {
        RECT r;
        GetWindowRect(g_exp.bar, &r);
        int h = r.bottom - r.top;
        MoveWindow(g_exp.bar, 0, g_exp.screenH - h - visible.top, g_exp.screenW, h, TRUE);
    }
}

static int CreateWrenMap(void) {
    g_exp.wrenctrl = LoadLibraryW(L"wrenctrl");
    if (!g_exp.wrenctrl)
        return 0;
    InitWrenControlsProc init =
        (InitWrenControlsProc)GetProcAddress(g_exp.wrenctrl, "InitWrenControls");
    if (!init || !init(g_exp.instance, 1))
        return 0;
    g_exp.bar = CreateWindowExW(0, WRENMAP_CLASS, NULL, WS_CHILD, 0, 0, 10, 10, g_exp.main,
                                (HMENU)ID_BAR, g_exp.instance, NULL);
    if (!g_exp.bar)
        return 0;
    UINT id = g_exp.version30 ? BITMAP_BAR_V3 : BITMAP_BAR_OLDER;
    g_exp.barBitmap = (HBITMAP)LoadImageW(g_exp.instance, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0,
                                          LR_CREATEDIBSECTION);
    if (g_exp.barBitmap) {
        Nls.SetBmpToSysCol(&g_exp.barBitmap);
        BITMAP bm;
        GetObjectW(g_exp.barBitmap, sizeof(bm), &bm);
        SetWindowPos(g_exp.bar, NULL, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOZORDER | SWP_NOMOVE);
    }
    SendMessageW(g_exp.bar, WMM_SETIMAGE, IMAGE_BITMAP, (LPARAM)g_exp.barBitmap);
    GiveHotSpots();
    PlaceBar();
    ShowWindow(g_exp.bar, SW_SHOWNA);
    return 1;
}

// Without the maker's control: the command bands, a menu band and a band of nine buttons
// (Delete to Exit) with their tool tips, widths and row break kept in the view record.
static HWND MenuBand(HWND bands) {
    HWND bar = CreateWindowExW(0, TOOLBARCLASSNAMEW, NULL,
                               WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NORESIZE |
                                   CCS_NODIVIDER | CCS_NOPARENTALIGN,
                               0, 0, 60, 24, bands, NULL, g_exp.instance, NULL);
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(bar, TB_SETBITMAPSIZE, 0, MAKELONG(0, 0));
    TBBUTTON b = {};
    b.iBitmap = I_IMAGENONE;
    b.idCommand = CMD_MENU_BAR;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = BTNS_AUTOSIZE | BTNS_SHOWTEXT;
    b.iString = (INT_PTR)Nls.GetNLS(CMD_MENU_BAR);
    SendMessageW(bar, TB_ADDBUTTONSW, 1, (LPARAM)&b);
    return bar;
}

static HWND ButtonBand(HWND bands) {
    TBBUTTON buttons[BAR_BUTTONS - 1] = {};
    for (int i = 0; i < BAR_BUTTONS - 1; i++) {
        buttons[i].iBitmap = i;
        buttons[i].idCommand = (int)kBarCommands[i + 1];
        buttons[i].fsState = TBSTATE_ENABLED;
    }
    return CreateToolbarEx(bands,
                           WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NORESIZE |
                               CCS_NODIVIDER | CCS_NOPARENTALIGN,
                           0, BAR_BUTTONS - 1, g_exp.instance, BITMAP_BANDS, buttons,
                           BAR_BUTTONS - 1, 16, 16, 16, 16, sizeof(TBBUTTON));
}

static void InsertBand(HWND child, int width, int breakLine, int minWidth) {
    REBARBANDINFOW band = {};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_STYLE;
    band.fStyle = RBBS_CHILDEDGE | RBBS_GRIPPERALWAYS | (breakLine ? RBBS_BREAK : 0);
    band.hwndChild = child;
    band.cyMinChild = 22;
    band.cxMinChild = minWidth;
    band.cx = width;
    SendMessageW(g_exp.bar, RB_INSERTBANDW, (WPARAM)-1, (LPARAM)&band);
}

static void CreateCommandBands(void) {
    g_exp.bar =
        CreateWindowExW(WS_EX_TOOLWINDOW, REBARCLASSNAMEW, NULL,
                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | RBS_VARHEIGHT |
                            RBS_BANDBORDERS | CCS_NODIVIDER | CCS_TOP,
                        0, 0, g_exp.screenW, 26, g_exp.main, (HMENU)ID_BAR, g_exp.instance, NULL);
    if (!g_exp.bar)
        return;
    // The menu band is never narrower than its button, whatever width was kept.
    HWND menu = MenuBand(g_exp.bar);
    SIZE size = {};
    SendMessageW(menu, TB_GETMAXSIZE, 0, (LPARAM)&size);
    InsertBand(menu, g_exp.settings.band1Width, 0, size.cx);
    InsertBand(ButtonBand(g_exp.bar), g_exp.settings.band2Width,
               (g_exp.settings.viewFlags & VIEW_NEW_ROW) != 0, 0);
}

// The user ended dragging a band: the widths and the row break are kept.
void OnBandsChanged(void) {
    REBARBANDINFOW band = {};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_STYLE | RBBIM_SIZE;
    if (SendMessageW(g_exp.bar, RB_GETBANDINFOW, 0, (LPARAM)&band))
        g_exp.settings.band1Width = (int16_t)band.cx;
    if (SendMessageW(g_exp.bar, RB_GETBANDINFOW, 1, (LPARAM)&band)) {
        g_exp.settings.band2Width = (int16_t)band.cx;
        if (band.fStyle & RBBS_BREAK)
            g_exp.settings.viewFlags |= VIEW_NEW_ROW;
        else
            g_exp.settings.viewFlags &= (uint16_t)~VIEW_NEW_ROW;
    }
    LayoutPanes();
}

// The tool tip of a band button: its item of the list string.
const wchar_t *BandTip(UINT command) {
    static wchar_t tip[64];
    const wchar_t *item = Nls.GetNLS(STR_TOOL_TIPS);
    for (int i = 0; i < BAR_BUTTONS && *item; i++, item += lstrlenW(item) + 1) {
        if (kBarCommands[i] != command)
            continue;
        lstrcpynW(tip, item, 64);
        return tip;
    }
    return NULL;
}

void CreateCommandBar(void) {
    if (CreateWrenMap())
        return;
    if (g_exp.bar)
        DestroyWindow(g_exp.bar);
    g_exp.bar = NULL;
    CreateCommandBands();
}

void FreeCommandBar(void) {
    if (g_exp.barBitmap)
        DeleteObject(g_exp.barBitmap);
    g_exp.barBitmap = NULL;
}

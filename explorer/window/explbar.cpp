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
    HMODULE ayg = LoadLibraryW(L"aygshell");
    SHSipInfoProc sipInfo =
        ayg ? (SHSipInfoProc)GetProcAddress(ayg, MAKEINTRESOURCEA(SHSIPINFO_ORDINAL)) : NULL;
    SIPINFO info = {};
    info.cbSize = sizeof(info);
    if (sipInfo && sipInfo(SPI_GETSIPINFO, 0, &info, 0) &&
        info.rcVisibleDesktop.top > BAR_LOW_TOP) {
        RECT r;
        GetWindowRect(g_exp.bar, &r);
        int h = r.bottom - r.top;
        MoveWindow(g_exp.bar, 0, g_exp.screenH - h - info.rcVisibleDesktop.top, g_exp.screenW, h,
                   TRUE);
    }
    if (ayg)
        FreeLibrary(ayg);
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

void CreateCommandBar(void) {
    if (CreateWrenMap())
        return;
    if (g_exp.bar)
        DestroyWindow(g_exp.bar);
    g_exp.bar = NULL;
}

void FreeCommandBar(void) {
    if (g_exp.barBitmap)
        DeleteObject(g_exp.barBitmap);
    g_exp.barBitmap = NULL;
}

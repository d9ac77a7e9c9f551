// The tool control across the desktop: its bitmap, its ten hot spots, the tap-mode buttons
// and showing or hiding it. When wrenctrl.dll is missing the command bands stand in.
#include "deskstate.h"
#include "deskparts.h"
#include "wrenctrl.h"

// Creates the button bar as a control from wrenctrl.dll, gives it a bitmap and clickable spots,
// and falls back to the command bands when that fails. The tap mode lives in g.tapMode and is
// mirrored on four of the spots; while a slide runs, a new choice waits in g.heldTapMode. Toggling
// flips the settings bit first, then either shows or hides the bar at once or leaves that to the
// slide animation.
#define TOOL_BITMAP_V3 288
#define TOOL_BITMAP_OLDER 322
#define TOOL_TIPS_STRING 1604
#define TOOL_SPOT_COUNT 10
#define TOOL_SPOT_TOP 1
#define TOOL_SPOT_BOTTOM 23
#define TOOL_FIRST_TAP_SPOT 1 // Run, Delete, Properties and Cut follow in this order

struct ToolSpotPlace {
    UINT command;
    short v3Left, v3Right, olderLeft, olderRight;
};

// The older columns, 23 pixels wide from x = 5, match the cells the slide draws. Order matters:
// tips are paired by position, and the tap-mode buttons must stay at spots 1 to 4.
static const ToolSpotPlace kToolSpots[TOOL_SPOT_COUNT] = {
    {CMD_MENU_BAR, 3, 23, 5, 28},       {CMD_RUN, 23, 43, 28, 51},
    {CMD_DELETE, 43, 63, 51, 74},       {CMD_PROPERTIES, 63, 83, 74, 97},
    {CMD_CUT, 83, 103, 97, 120},        {CMD_PASTE, 103, 123, 120, 143},
    {CMD_NEW, 123, 143, 143, 166},      {CMD_UNDO, 143, 163, 166, 189},
    {CMD_CONTENTS, 163, 183, 189, 212}, {CMD_HIDE_DESKTOP, 183, 203, 212, 235},
};

// Entry i belongs to spot TOOL_FIRST_TAP_SPOT + i: CMD_PROPERTIES, entry 2, is spot 3.
static const UINT kTapModes[] = {CMD_RUN, CMD_DELETE, CMD_PROPERTIES, CMD_CUT};

static void GiveHotSpots(void) {
    // Static, so the tip pointers given to the control stay valid after this function returns.
    static WCHAR tips[256];
    CopyListString(tips, 256, TOOL_TIPS_STRING);
    WrenMapSpot spots[TOOL_SPOT_COUNT] = {};
    const WCHAR *tip = tips;
    for (int i = 0; i < TOOL_SPOT_COUNT; i++) {
        const ToolSpotPlace &p = kToolSpots[i];
        spots[i].left = g.version3 ? p.v3Left : p.olderLeft;
        spots[i].right = g.version3 ? p.v3Right : p.olderRight;
        spots[i].top = TOOL_SPOT_TOP;
        spots[i].bottom = TOOL_SPOT_BOTTOM;
        spots[i].tip = tip;
        spots[i].command = p.command;
        spots[i].active = 1;
        // Steps over a tip and its NUL but stays on the empty item that ends the list, so spots
        // beyond the last tip get an empty string.
        if (*tip)
            tip += lstrlenW(tip) + 1;
    }
    SendMessageW(g.tool, WMM_SETSPOTS, TOOL_SPOT_COUNT, (LPARAM)spots);
}

static int CreateWrenMap(void) {
    g.wrenctrl = LoadLibraryW(L"wrenctrl");
    if (!g.wrenctrl)
        return 0;
    InitWrenControlsProc init =
        (InitWrenControlsProc)GetProcAddress(g.wrenctrl, "InitWrenControls");
    if (!init || !init(g.instance, 1)) {
        FreeLibrary(g.wrenctrl);
        g.wrenctrl = NULL;
        return 0;
    }
    g.tool = CreateWindowExW(0, WRENMAP_CLASS, NULL, WS_CHILD, 0, 0, 10, 10, g.main, NULL,
                             g.instance, NULL);
    if (!g.tool)
        return 0;
    UINT id = g.version3 ? TOOL_BITMAP_V3 : TOOL_BITMAP_OLDER;
    g.toolBitmap = (HBITMAP)LoadImageW(g.instance, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0,
                                       LR_CREATEDIBSECTION);
    if (g.toolBitmap) {
        g.handles.bitmaps++;
        // Takes the handle's address and so can replace it; the size and WMM_SETIMAGE therefore
        // use g.toolBitmap afterwards.
        Nls.SetBmpToSysCol(&g.toolBitmap);
        BITMAP bm;
        GetObjectW(g.toolBitmap, sizeof(bm), &bm);
        SetWindowPos(g.tool, NULL, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOZORDER | SWP_NOMOVE);
    }
    SendMessageW(g.tool, WMM_SETIMAGE, IMAGE_BITMAP, (LPARAM)g.toolBitmap);
    GiveHotSpots();
    if (ToolShown())
        ShowWindow(g.tool, SW_SHOWNA);
    return 1;
}

void CreateToolControl(void) {
    if (CreateWrenMap())
        return;
    Nls.ShowMessageD(2,
                     L"You have UnInstalled a program that took with it wrenctrl.dll, which is "
                     L"necessary to the operation of Marlin. Please ReInstall Marlin to replace "
                     L"this dll.",
                     g.main);
    CreateCommandBands();
}

// Shows the tap mode on the four tap-mode buttons (all released while a slide runs).
static void ShowTapButtons(UINT mode) {
    if (!g.tool)
        return;
    for (int i = 0; i < 4; i++) {
        WrenMapSpot state = {};
        // A mode of 0 equals no entry, which releases all four buttons.
        state.pressed = kTapModes[i] == mode;
        state.stateValid = 1;
        state.redraw = 1;
        SendMessageW(g.tool, WMM_SETSPOTSTATE, TOOL_FIRST_TAP_SPOT + i, (LPARAM)&state);
    }
}

void ShowTapMode(void) {
    ShowTapButtons(g.sliding ? 0 : g.tapMode);
}

void SetTapMode(UINT mode) {
    // EndSlideIn later moves the held mode into g.tapMode and presses its button.
    if (g.sliding) {
        g.heldTapMode = mode;
        return;
    }
    g.tapMode = mode;
    ShowTapMode();
}

UINT CurrentTapMode(void) {
    return g.sliding && g.heldTapMode ? g.heldTapMode : g.tapMode;
}

void ReleaseTapButtons(void) {
    ShowTapButtons(0);
}

void ToggleToolControl(void) {
    g.settings.startFlags ^= SET26_TOOL_HIDDEN;
    HWND bar = g.tool ? g.tool : g.bands;
    if (!bar)
        return;
    int show = ToolShown();
    if (!g.tool || (g.settings.viewFlags & SET58_NO_ANIMATION)) {
        ShowWindow(bar, show ? SW_SHOWNA : SW_HIDE);
        LayoutDesktop();
        InvalidateRect(g.list, NULL, TRUE);
        return;
    }
    // When hiding, the layout must wait: StartSlideIn first copies the list window's pixels as
    // frame background, then lays out the children itself.
    if (show)
        LayoutDesktop();
    StartSlideIn(!show);
}

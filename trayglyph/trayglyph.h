// Trayglyph, the tray-icon launcher: one icon in the notification area whose single tap,
// double tap and tap-and-hold start the suite's programs, switch and close tasks, or capture
// the screen. The state of the one hidden window.
#pragma once
#include <windows.h>
#include "nlsbind.h"
#include "tapstate.h"

#define TRAY_CLASS L"MrlTrayglyph"
#define TRAY_TITLE L"Wren Trayglyph"

#define IDI_TRAYGLYPH 100
#define IDI_TRAY_ICON 2167

// The icon's number; its stylus events arrive as this command with the mouse message.
#define TRAY_ICON_ID 42001
// Sent by the properties applets after storing the settings record.
#define TRAY_CMD_REREAD 43015
// Menu choices: the action is the command less this.
#define TRAY_CMD_FIRST_ACTION 48100

#define TRAY_TIMER_TAP 2005
#define TRAY_TIMER_CAPTURE 2007
#define TRAY_TAP_MS 500
#define TRAY_CAPTURE_DELAY_MS 4000
// The menu opens with its bottom-right corner at the screen's width and this height.
#define TRAY_MENU_BOTTOM 320
// How far out of sight the window stands while it holds its menu, when it must be shown.
#define TRAY_MENU_HOST_OFFSET 10

struct TrayState {
    HINSTANCE instance;
    HWND window;
    DWORD screen[2];
    BYTE color, version211, version30;
    TrayBindings bindings;
    TrayTapState tap;
    int iconAdded;
};

extern TrayState g_tray;

// trayactions.cpp: carries out an action (numbers that do nothing are passed over), and
// opens the menu of all actions.
void TrayPerform(int action);
void TrayOpenMenu(void);

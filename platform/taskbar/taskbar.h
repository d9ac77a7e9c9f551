// The platform task bar across the top of the device screen (window class "HHTaskBar"): the
// Start button, the title of the program in front, the notification area with the programs'
// icons, and the time.
#pragma once
#include <windows.h>
#include "notifyrecord.h"

#define TASKBAR_CLASS L"HHTaskBar"
#define TRAY_ICON_CLASS L"WrenTrayIcon"
#define TASKBAR_HEIGHT 26
#define TASKBAR_TIMER_CLOCK 1
#define TASKBAR_TICK_MS 1000

// The bar's parts, from the left and from the right edge.
#define TASKBAR_START_WIDTH 44
#define TASKBAR_SIP_WIDTH 24
#define TASKBAR_CLOCK_WIDTH 38
#define TRAY_SLOT_WIDTH 20
#define TRAY_MAX_ICONS 12

struct TrayIcon {
    HWND control; // the icon's own child window on the bar; NULL when the slot is free
    HWND owner;
    UINT id;
    UINT callback;
    int hasCallback;
    uint32_t pixels[NOTIFY_ICON_SIZE * NOTIFY_ICON_SIZE];
};

// hider.cpp: the program that hid one of the bar's windows, held until the window is shown.
struct Hider {
    HANDLE process;
};
// From the window's WM_SHOWWINDOW of a ShowWindow call (not the bar's own).
void HiderNote(Hider *hider, BOOL shown);
// Each tick: the window shown again if its hider has ended.
void HiderCheck(Hider *hider, HWND window);

struct TaskbarState {
    HINSTANCE instance;
    HWND bar;
    HWND start;
    TrayIcon icons[TRAY_MAX_ICONS];
    wchar_t time[16];
    wchar_t title[64];
    HWND lastFront;   // the window in front at the last tick
    int menuOpen;     // the Start menu is open (the bar holds the activation meanwhile)
    HWND repairFront; // the front program while the bar was last redrawn in front
    int repairs;      // how often, for that program
    int selfHiding;   // the bar hides and shows itself (to be drawn in front)
    Hider hider;      // the program that hid the bar
};

extern TaskbarState g_bar;

// taskbar.cpp: the input panel and its button never stay active: when the platform hands
// one of them the activation (as it may when the active program ends), the program on top
// gets it. (The bar itself takes the front only for its Start menu.)
int TaskbarOwnsWindow(HWND window);
void TaskbarPassActivationOn(void);
// The bar (with the panel and its button) back at the head of the topmost windows; force
// makes it leave the band and come back, which the screen follows even where the window
// order already had it first.
void TaskbarKeepOnTop(int force);

// startmenu.cpp: the Start menu under the Start button; its commands start here.
#define START_FIRST_COMMAND 1000
void StartMenuOpen(void);

// sippanel.cpp: the input panel and its button ("MS_SIPBUTTON") on the bar's right end.
int SipCreateWindows(void);
// The panel and the button back over windows brought to the front above them.
void SipKeepOnTop(void);
// The dialog in front moves so that its focused field and its buttons are not under the
// raised panel; it goes back once the panel is down.
void SipFitFront(void);
// The input-panel button shown again when the program that hid it has ended.
void SipShowOrphanedButton(void);

// trayicons.cpp: the notification area.
int TrayRegisterClass(HINSTANCE instance);
// A NotifyRecord handed over by WM_COPYDATA; 1 when it was carried out.
int TrayHandleRecord(const COPYDATASTRUCT *copy);
// Icons whose window is gone leave the bar.
void TrayDropOrphans(void);
// Places the icons right to left, ending where the clock begins.
void TrayLayout(void);
int TrayIconCount(void);

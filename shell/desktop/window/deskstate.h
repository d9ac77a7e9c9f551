// The desktop's global state: one process, one thread, everything in static storage. The
// window ids, command ids, timers and settings bits the shell's files share are named here.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "ceplatform.h"
#include "nlsbind.h"

// Windows and children.
#define DESK_CLASS_STRING 1210 // "Mrl"
#define DESK_TITLE_STRING 1211 // "Marlin"
#define DESK_ICON 309
#define DESK_LIST_ID 2114
#define DESK_BANDS_ID 2002
#define DESK_BAR_ID 2003
#define DESK_TOOLBAR_ID 2004

// Timers of the main window.
#define TIMER_SLIDE 2017
#define TIMER_SLIDE_MS 1200
#define TIMER_HOLD 2018
#define TIMER_HOLD_MS 500

// Commands (the string number of each label).
#define CMD_RUN 1137
#define CMD_DELETE 1138
#define CMD_PROPERTIES 1139
#define CMD_NEW 1140
#define CMD_BACKUP 1142
#define CMD_RESTORE 1143
#define CMD_COMPACT 1144
#define CMD_DELETE_FILE 1145
#define CMD_MAKE_CTLPNL 1147
#define CMD_MAKE_EXPLORER 1148
#define CMD_MAKE_RECYCLE 1149
#define CMD_MAKE_TASKS 1150
#define CMD_MAKE_CLOCK 1151
#define CMD_MAKE_TOOLBAR 1152
#define CMD_MAKE_HIVEWRIGHT 1582
#define CMD_UNINSTALL 1153
#define CMD_EXIT 1154
#define CMD_UNDO 1156
#define CMD_CUT 1157
#define CMD_PASTE 1158
#define CMD_LARGE_ICONS 1159
#define CMD_SYSINFO 1164
#define CMD_SHOW_TIPS 1165
#define CMD_CONTENTS 1167
#define CMD_REL_NOTES 1168
#define CMD_FAQ 1722
#define CMD_ABOUT 1169
#define CMD_MENU_BAR 1690
#define CMD_MENU_TOP 1691
#define CMD_ARRANGE 1729
#define CMD_GRAB_SHORTS 1730
#define CMD_FROM_BIG5 1469
#define CMD_FROM_GB 1470
#define CMD_FROM_HZ 1471
#define CMD_FROM_ANSI 1472
#define CMD_KILL_NLS 1583
#define CMD_CANCEL 1607
#define CMD_TRANSLATION 1619
#define CMD_HIBERNATE_BUTTON 41005
#define CMD_HIDE_DESKTOP 43014
#define CMD_RELOAD_SETTINGS 43015
#define WM_HIBERNATE 0x3FF

// Settings bits (word offsets into the settings record in the comments).
#define SET8_SOUND 0x0001             // 8 bit 0
#define SET8_TIPS 0x0002              // 8 bit 1
#define SET8_WALLPAPER 0x0004         // 8 bit 2
#define SET8_BAND_BREAK 0x0008        // 8 bit 3
#define SET8_TILED 0x0020             // 8 bit 5
#define SET8_HIBERNATE 0x0080         // 8 bit 7
#define SET8_SMALL_ICONS 0x0800       // 8 bit 11
#define SET8_SELF_CLOSED 0x8000       // 8 bit 15
#define SET26_TOOL_HIDDEN 0x0001      // 26 bit 0
#define SET26_DOUBLE_TAP 0x8000       // 26 bit 15
#define SET54_AUTO_ROTATE 0x0001      // 54 bit 0
#define SET54_WHITE 0x0002            // 54 bit 1
#define SET54_OPAQUE 0x0004           // 54 bit 2
#define SET54_TOOL_HIDE 0x0020        // 54 bit 5
#define SET58_NO_ANIMATION 0x0004     // 58 bit 2
#define SET58_NO_FIRST_COLOURS 0x0008 // 58 bit 3
#define SET58_FREE_POSITIONS 0x0010   // 58 bit 4
#define SET58_AUTO_IMPORT 0x0020      // 58 bit 5

// Icon layout of the desktop list.
#define ICON_FIRST_X 21
#define ICON_FIRST_Y 2
#define ICON_LARGE_SPACING_X 75
#define ICON_LARGE_SPACING_Y 64
#define ICON_SMALL_SPACING_X 110
#define ICON_SMALL_SPACING_Y 26
#define ICON_WRAP_MARGIN 48
#define TOOL_HEIGHT 25
#define EDGE_ZONE 10

struct HandleCounts {
    int bitmaps, icons, memory, imageLists, files, dcs;
};

struct DeskState {
    HINSTANCE instance;
    HWND main, list, tool, bands;
    HFONT fonts[SUITE_FONT_COUNT];
    ShellSettings settings;
    DWORD screen[2]; // width, height
    BYTE color, version211, version3;
    int showTips;
    UINT tapMode;
    UINT heldTapMode; // chosen while the slide-in runs, 0 when none
    int selected;
    DWORD sipState;
    WPARAM lastActivate;
    int storageCard;
    int haveZip;
    WCHAR exePath[MAX_PATH];
    DWORD lastImportTick;
    HandleCounts handles;
    // The tool control and its slide-in.
    HMODULE wrenctrl;
    HBITMAP toolBitmap;
    int sliding;
    LRESULT slideHandle;
    HBITMAP slideStrip;
    // The desktop list.
    int itemCount;
    int dropTarget;
    int dragging;
    int dragItem;
    int menuShown;
    POINT stylusDown, stylusMove;
    HIMAGELIST images;
    HBITMAP wallpaper;
    int wallWidth, wallHeight;
    int cutIndex;
    WNDPROC listProc;
    int sipButtonShown; // -1 unknown, else the remembered SW_ value
    int helpTopic;      // the context-help topic of the dialog on show
};

extern DeskState g;

inline int ScreenWidth() {
    return (int)g.screen[0];
}
inline int ScreenHeight() {
    return (int)g.screen[1];
}
inline int ToolShown() {
    return !(g.settings.startFlags & SET26_TOOL_HIDDEN);
}
inline int FreePositions() {
    return (g.settings.viewFlags & SET58_FREE_POSITIONS) != 0;
}
inline int SmallIcons() {
    return (g.settings.flags & SET8_SMALL_ICONS) != 0;
}

// A path in the installation folder.
void SuitePath(WCHAR *out, const WCHAR *name);
void SuitePathOf(WCHAR *out, UINT nameString);
// Registry values of the suite key by name (REG_SZ), 1 when read.
int ReadSuiteString(const WCHAR *name, WCHAR *out, DWORD chars);
int WriteSuiteString(const WCHAR *name, const WCHAR *value);
int ReadSuiteBinary(const WCHAR *name, void *data, DWORD *size);
int WriteSettings(void);
int FileExists(const WCHAR *path);
// Copies a list string of the table (items ended by NULs, then an empty item), cut to fit
// cap units; 1 when it holds something.
int CopyListString(WCHAR *out, int cap, UINT number);
// Starts a program by path with arguments (CreateProcessW); 1 when it started.
int StartProgram(const WCHAR *path, const WCHAR *args);
int StartInstalled(const WCHAR *exeName);

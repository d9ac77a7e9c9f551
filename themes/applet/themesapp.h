// The themes applet themes.cpl: its control-panel entry, the owner window and the three-page
// sheet (Themes, Fonts, System), and the state the pages share.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "nlsbind.h"
#include "themelook.h"
#include "hsv.h"

// Strings of the table.
#define STR_PAGE_THEMES 1692
#define STR_PAGE_FONTS 1569
#define STR_PAGE_SYSTEM 1706
#define STR_COLOR_NAMES 1693
#define STR_CURRENT_THEME 1726
#define STR_INFO 1727
#define STR_SAVE 1091
#define STR_CANT_PROCESS 1658
#define STR_FYI_KIND 12
#define STR_SHELL_CLASS 1210
#define STR_SHELL_TITLE 1211

// Pages, their index at settings offset 56 and their help topics.
#define IDD_THEMES 290
#define IDD_FONTS 278
#define IDD_SYSTEM 2145
#define IDD_CHOOSER 294
#define PAGE_THEMES 7
#define PAGE_FONTS 3
#define PAGE_SYSTEM 6
#define HELP_THEMES 40
#define HELP_FONTS 35
#define HELP_SYSTEM 41

// Themes page controls.
#define IDC_COLOR_NAMES 2231
#define IDC_COLOR_TEXT 2232
#define IDC_SWATCH 2233
#define IDC_THEME_LIST 2234
#define IDC_HUE 2237
#define IDC_SAT 2238
#define IDC_VAL 2239
#define IDC_PREVIEW 2240
#define IDC_RECENT 2243
#define IDC_CHOOSER 2251
#define IDC_SAVE_INFO 1091
#define IDB_PREVIEW 293
#define IDB_CHOOSER 295
#define RECENT_COUNT 7
#define RECENT_SIZE 16
#define CHOOSER_SKIN 1736

// The applet's owner window.
#define OWNER_CLASS L"ThmProps"
#define OWNER_TITLE L"Theme Properties"
// The sheet carries the applet's own description: the properties applet takes any sheet
// titled "Marlin Properties" for its own, already open.
#define SHEET_CAPTION L"Themes Properties"
#define SHELL_RELOAD 43015

struct ThemesApp {
    HINSTANCE instance;
    HWND owner, sheet;
    ShellSettings settings;
    ShellSettings opened; // the record as it was read: what the pages changed is stored
    DWORD screen[2];
    BYTE color;
    DWORD sipState;
    int helpTopic;
};

extern ThemesApp g_app;

// The page's help topic and index once it is shown; the input panel as the page wants it.
void PageActivated(int index, int topic, int raiseSip);
// The help page of the page shown.
void PageHelp(void);
// The set-up every page gets when it opens.
void PageInit(HWND page);
// The text of a string number, copied (the library's strings are overwritten by later calls).
void CopyText(UINT number, wchar_t *out, int chars);
// "Can't process" and the names (one, or a list), shown over owner.
void ShowCantProcess(HWND owner, const wchar_t *what);

INT_PTR CALLBACK ThemesPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK FontsPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK SystemPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp);

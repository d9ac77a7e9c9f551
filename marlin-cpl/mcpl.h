// marlin.cpl, the shell-properties applet: four property pages over the shell's settings
// record (shortcuts and sounds, images, the tray icon, start-up), stored at each Apply; the
// shell and the tray-icon program are told to reload when the sheet closes.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "nlsbind.h"
#include "mcplrules.h"

#define MCPL_TITLE L"Marlin Properties"
#define MCPL_TEXT_CHARS 64

struct McplState {
    HINSTANCE module;
    ShellSettings settings; // the record the pages edit
    int watchEnabled;       // the stub record enables the battery watch
    int bitsPerPixel;
    int colour;
    uint16_t tapKept; // the tap-action word as the tray page found it
    int helpTopic;
};

extern McplState g_mcpl;

// Common page behaviour (mcplpage.cpp).
// Writes the record and tells the older task program.
void McplStoreAndNotify(void);
// A suite-key text value: read (the default string fallback when absent) and written.
void McplReadSuiteText(const wchar_t *value, const wchar_t *fallback, wchar_t *out, int size);
void McplWriteSuiteText(const wchar_t *value, const wchar_t *text);
// The installation folder ("szExePath"), with its trailing backslash.
void McplInstallFolder(wchar_t *out, int size);
int McplChecked(HWND page, int id);
void McplCheck(HWND page, int id, int on);
// Sets or clears bits of a flags word from a check box.
void McplCheckInto(HWND page, int id, uint16_t *word, uint16_t bits);

// A page: its index (stored at offset 56) and help topic, whether it raises the input panel
// while shown, and its handlers (command answers 1 when it took the command; cancel may be
// null).
struct McplPageDef {
    int index;
    int topic;
    int raisesSip;
    INT_PTR (*init)(HWND page);
    void (*apply)(HWND page);
    int (*command)(HWND page, int id, int code);
    void (*cancel)(HWND page);
};
extern const McplPageDef g_mcplShortcutsPage, g_mcplImagesPage, g_mcplTrayPage, g_mcplStartupPage;
// The dialog procedure of every page; the page's McplPageDef comes as its lParam.
INT_PTR CALLBACK McplPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp);

// The start-up shortcuts for the stored start flags (mcplstartfiles.cpp).
void McplUpdateStartupShortcuts(void);

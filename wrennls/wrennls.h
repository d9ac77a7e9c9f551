// The exports of the shared library wrennls.dll: strings by number, registry path lists and
// the shared records, task helpers, dialog, font, bitmap and help helpers. Programs do not
// link against the library; they bind every export by name (common/nlsbind.h).
#pragma once
#include <windows.h>
#include <commctrl.h>
#include "records.h"

#ifdef __cplusplus
extern "C" {
#endif

// Registry path list modes of GetSetDelRegData.
#define REGDATA_READ 0
#define REGDATA_WRITE 1
#define REGDATA_DELETE 2

// The font usages of GetSetSysFontID (0 to 3 are the platform's system fonts).
#define FONT_USAGE_FIRST_SUITE 4
#define FONT_USAGE_JOBTRAY 7
#define FONT_USAGE_DIALOG_TITLE 8
#define FONT_USAGE_LAST 16
#define SUITE_FONT_COUNT 13

// The device's font faces as LoadFontNamesD lists them: a 1024-byte table of at most 16
// entries of 32 units (unit 0 is 1 for TrueType, units 1 to 31 the face name).
struct FontFaceList {
    WCHAR *faces;
    DWORD reserved1;
    DWORD count;
    DWORD reserved2;
};
#define FONT_FACE_MAX 16
#define FONT_FACE_ENTRY_CHARS 32

// Strings by number.
int WINAPI InitNLS(void);
int WINAPI CloseNLS(void);
const WCHAR *WINAPI GetNLS(UINT number);
int WINAPI CopyNLS(WCHAR *dest, UINT number);
int WINAPI SetNLSChildText(HWND window);
int WINAPI SetNLSDlgText(HWND window, UINT number);

// Registry, paths and the shared records.
LONG WINAPI GetSetDelRegData(HKEY root, const WCHAR *pathList, void *data, DWORD *size, DWORD type,
                             int mode);
int WINAPI RegStrAppend(WCHAR *pathList, const WCHAR *item);
int WINAPI GetOurPathD(WCHAR *buffer, HMODULE module);
WCHAR *WINAPI GetFileName(const WCHAR *path);
WCHAR *WINAPI GetFileExt(WCHAR *path);
int WINAPI GetSetSysFontID(int id, SysFontSetting *setting, BYTE write);
int WINAPI InitStubInfo(StubInfo *info);
int WINAPI GetStubInfo(StubInfo *info);
int WINAPI SetStubInfo(StubInfo *info);
// A change of the stub record: edits the record in place; 1 to store it, 0 to leave it.
typedef int(WINAPI *StubEditProc)(StubInfo *record, void *context);
// Reads the stub record, lets edit change it and stores it, all under the suite's named lock
// of the record, so that no other program's update falls between the read and the write.
// Every program that changes fields of the record goes through here. 1 when stored.
int WINAPI UpdateStubInfo(StubEditProc edit, void *context);
int WINAPI GetSettingsD(ShellSettings *settings);
int WINAPI GetColorModeD(DWORD *size, BYTE *color, BYTE *version211, BYTE *version30);
int WINAPI SetVars(BYTE color, ShellSettings *settings);

// Tasks.
HWND WINAPI GetTopTask(void);
int WINAPI GoToTask(int n);
int WINAPI DoNextTask(void);
int WINAPI CloseTask(HWND window);
int WINAPI CheckMessages(void);

// Dialogs, fonts, message boxes and help.
int WINAPI SetDlgChildFonts(HWND dialog);
int WINAPI LoadFontNamesD(FontFaceList *list);
int WINAPI MakeFontDesc(LOGFONTW *font, const WCHAR *face, int height, int weight, BYTE italic);
int WINAPI MakeMarlinFontsD(HFONT *fonts);
int WINAPI ShowMessageD(int kind, const WCHAR *text, HWND owner);
int WINAPI HelpGannetD(const WCHAR *topic, HMODULE module);
int WINAPI ContextHelpD(HMODULE module, int topic);
int WINAPI SetContextHelp(HWND window);
int WINAPI SetSipD(int show, DWORD *state);
int WINAPI SubClass(HWND dialog, int id, WNDPROC *oldProc, WNDPROC newProc);
int WINAPI UnSubClass(HWND dialog, int id, WNDPROC proc);
int WINAPI SetWindStyle(HWND window, DWORD mask, DWORD bits);
int WINAPI SelectAllText(HWND edit, int line);
int WINAPI RectToWind(HWND window, const RECT *rect, BYTE repaint);
int WINAPI InitCombo(HWND dialog, int id, const WCHAR *list);

// Tool bars and bitmaps.
int WINAPI InitToolBarStruct(int count, TBBUTTON *buttons, const int *commands, const int *images);
HWND WINAPI MakeToolBar(HINSTANCE instance, int count, TBBUTTON *buttons, const int *commands,
                        const int *images, HWND parent, int toolBarId, int imageCount,
                        UINT bitmapId, int imageWidth, int imageHeight);
int WINAPI SetBmiHead(BITMAPINFO *info);
int WINAPI SetBmiHeadM(BITMAPINFO *info);
int WINAPI SetBmiPal2(BITMAPINFO *info);
int WINAPI SetBmpToSysCol(HBITMAP *bitmap);
int WINAPI CaptureScreen(void);

// The shell's Localize commands: compiles "Localize.txt" of folder (with its trailing
// backslash) in the code page (0 ANSI, 950 Big5, 936 GB, 52936 HZ) into "Marlin.nls" of that
// folder, then serves the new table. The translation file is replaced only after the new one
// has been written and read back. The outcome (a LocalizeKind of localize.h, its values and
// its message) goes to result when given; with an owner window the message is also shown in
// a message box. 1 when Marlin.nls was produced. Not part of the programs' binding list.
struct LocalizeResult {
    int kind;
    int value;
    int value2;
    WCHAR caption[64];
    WCHAR text[128];
};
int WINAPI CompileLocalize(const WCHAR *folder, UINT codePage, HWND owner, LocalizeResult *result);

// Kept for older callers; they take no action.
int WINAPI PlaceNotifyIcon(void);
int WINAPI RemoveNotifyIcon(void);

#ifdef __cplusplus
}
#endif

// Task, dialog, font, bitmap and help exports that are built later. Until then each one
// exists by name and answers its failure value, so that programs can bind the library.
#include "wrennls.h"

// Built later with the dialog helpers.
int WINAPI SetDlgChildFonts(HWND) {
    return 0;
}
// Built later with the font helpers.
int WINAPI LoadFontNamesD(FontFaceList *) {
    return 0;
}
// Built later with the font helpers.
int WINAPI MakeFontDesc(LOGFONTW *, const WCHAR *, int, int, BYTE) {
    return 0;
}
// Built later with the font helpers.
int WINAPI MakeMarlinFontsD(HFONT *) {
    return 0;
}
// Built later with the message boxes.
int WINAPI ShowMessageD(int, const WCHAR *, HWND) {
    return 0;
}
// Built later with the help helpers.
int WINAPI HelpGannetD(const WCHAR *, HMODULE) {
    return 0;
}
// Built later with the help helpers.
int WINAPI ContextHelpD(HMODULE, int) {
    return 0;
}
// Built later with the help helpers.
int WINAPI SetContextHelp(HWND) {
    return 0;
}
// Built later with the dialog helpers.
int WINAPI SetSipD(int, DWORD *) {
    return 0;
}
// Built later with the dialog helpers.
int WINAPI SubClass(HWND, int, WNDPROC *, WNDPROC) {
    return 0;
}
// Built later with the dialog helpers.
int WINAPI UnSubClass(HWND, int, WNDPROC) {
    return 0;
}
// Built later with the dialog helpers.
int WINAPI SetWindStyle(HWND, DWORD, DWORD) {
    return 0;
}
// Built later with the dialog helpers.
int WINAPI SelectAllText(HWND, int) {
    return 0;
}
// Built later with the dialog helpers.
int WINAPI RectToWind(HWND, const RECT *, BYTE) {
    return 0;
}
// Built later with the dialog helpers.
int WINAPI InitCombo(HWND, int, const WCHAR *) {
    return 0;
}

// Built later with the tool bar helpers.
int WINAPI InitToolBarStruct(int, TBBUTTON *, const int *, const int *) {
    return 0;
}
// Built later with the tool bar helpers.
HWND WINAPI MakeToolBar(HINSTANCE, int, TBBUTTON *, const int *, const int *, HWND, int, int, UINT,
                        int, int) {
    return NULL;
}
// Built later with the bitmap helpers.
int WINAPI SetBmiHead(BITMAPINFO *) {
    return 0;
}
// Built later with the bitmap helpers.
int WINAPI SetBmiHeadM(BITMAPINFO *) {
    return 0;
}
// Built later with the bitmap helpers.
int WINAPI SetBmiPal2(BITMAPINFO *) {
    return 0;
}
// Built later with the bitmap helpers.
int WINAPI SetBmpToSysCol(HBITMAP *) {
    return 0;
}
// Built later with the screen capture.
int WINAPI CaptureScreen(void) {
    return 0;
}

// Built later with the dialog helpers.
int WINAPI PlaceNotifyIcon(void) {
    return 0;
}
// Built later with the dialog helpers.
int WINAPI RemoveNotifyIcon(void) {
    return 0;
}

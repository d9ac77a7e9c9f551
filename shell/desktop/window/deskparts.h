// The pieces of the desktop program and the calls between them.
#pragma once
#include <windows.h>

// The main window (deskwnd.cpp) and its commands (deskcmd.cpp).
LRESULT CALLBACK DeskWindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
int OnDeskCommand(UINT id);
void CheckExePath(void);

// Layout of the children (desklayout.cpp).
void LayoutDesktop(void);

// The tool control, or the command bands in its place (desktool.cpp, deskbands.cpp).
void CreateToolControl(void);
void ShowTapMode(void);
void ReleaseTapButtons(void);
void SetTapMode(UINT mode);
// The tap mode a tap performs now: one chosen while the slide-in runs counts at once.
UINT CurrentTapMode(void);
void ToggleToolControl(void);
void StartSlideIn(int fromList);
void EndSlideIn(void);
int CreateCommandBands(void);
void OnBandsEndDrag(void);

// The desktop list (listfill.cpp, listtap.cpp, listdrag.cpp, listmenu.cpp).
void CreateDesktopList(void);
void ClearDesktop(void);
void FillDesktop(void);
void RefillDesktop(void);
// Item i's place in the image list, its icon made on the first call after a fill;
// I_IMAGENONE when the item has no image.
int ItemImage(int i);
// The list's background and label colours from the settings record.
void SetListColours(void);
LRESULT OnListNotify(NMHDR *n);
// The keys of the list; 1 when the key was one of the desktop's.
int OnListKey(WORD key);
// Whether a typed character is one of the desktop's letter keys.
int IsDesktopKeyChar(WCHAR c);
void OnHoldTimer(void);
void OnMainStylusMove(int x, int y);
void OnMainStylusUp(int x, int y);
void EndDrag(int drop);
void TapAction(void);
void ShowDesktopMenu(UINT command);
void ShowContextMenu(POINT screen);
void ToggleSmallIcons(void);
void ArrangeIcons(void);
void GoToParent(void);

// Wallpaper (wallpaper.cpp).
void LoadCurrentWallpaper(void);
void FreeWallpaper(void);
void PaintWallpaperBand(HDC dc, const RECT *r);

// The button file seen from the desktop (deskbtn.cpp).
void OpenButtonFileAtStart(void);
void CloseButtonFileAtEnd(void);
void LoadIconPositions(void);
DWORD CurrentFolderOffset(void);
int ButtonFileOpen(void);

// Dialogs and messages (desktip.cpp, deskabout.cpp, deskuninst.cpp).
void ShowTipOfTheDay(void);
void ShowAbout(void);
// The context-help topic that a dialog's help request ("?" in its caption) shows: set before
// the dialog opens, shown only on that request.
void SetHelpTopic(int topic);
void ShowContextHelp(void);
void Uninstall(void);
void FindStorageCard(void);
const WCHAR *BandTip(UINT command);
void BeginDrag(int item);

// Localization (desklocal.cpp).
void CompileTranslation(UINT command);
void KillTranslation(void);
void DumpTranslation(void);

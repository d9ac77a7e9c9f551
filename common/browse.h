// The suite's Browse dialog: a file and folder picker that shows one folder at a time as a
// flat list (a "Parent" row to go up, then the folders, then the files that pass up to two
// extension filters) and hands back a full file path or a folder path.
//
// Where its template comes from: the dialog (2144) and its four list images (2224 to 2227)
// are resources of browse.rc in this folder. A program or applet that shows the dialog
// includes that file from its own resource script,
//     #include "browse.rc"
// (the common folder is on the include path of everything that links wrencommon), and passes
// its own module handle to Browse, which loads the template and the images from that module.
// An applet passes its DLL's handle, not the host program's.
#pragma once
#include <windows.h>

// The path buffer the caller supplies: the starting folder on entry (ending in "\", "\" for
// the root), the choice on exit. The dialog never writes past this many characters.
#define BROWSE_PATH_CHARS 260
// An extension filter: the extension without its dot, at most this many characters.
#define BROWSE_EXT_CHARS 16

// Runs the modal dialog over owner with the template and images of module. title replaces
// the dialog's caption when given; firstExt and secondExt (or null) restrict the files
// listed; in folder mode only folders can be chosen. WM_HELP opens helpTopic. 1 when the user
// confirmed (path then holds the chosen file, or the chosen folder ending in "\"), 0 when
// the user cancelled (path is then unchanged).
int Browse(HINSTANCE module, HWND owner, int helpTopic, wchar_t *path, const wchar_t *title,
           const wchar_t *firstExt, const wchar_t *secondExt, int folderMode);

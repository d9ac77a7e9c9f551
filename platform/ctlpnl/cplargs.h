// The control-panel host's command line: an applet file (bare, or in double quotes), then
// comma-separated fields: the number of the applet within the file and the page it opens on.
// "cplmain.cpl,5,0" is applet 5 on page 0; "\Windows\passwrd.cpl,x,1,0" is the file's first
// applet ("x" is not a number) on page 1. Fields after the page are carried, not read.
#pragma once
#include <stddef.h>

#define CPL_ARGS_PATH_MAX 260
#define CPL_ARGS_PAGE_MAX 64
// An applet number is read up to this value; larger numbers stay at it (no file has so many).
#define CPL_ARGS_APPLET_LIMIT 100000

struct CplArgs {
    wchar_t file[CPL_ARGS_PATH_MAX];     // the applet file as written, without quotes
    int applet;                          // index of the applet within the file, 0 by default
    int hasPage;                         // 1 when a page field was given
    int page;                            // the page as a number (0 when it is not one)
    wchar_t pageText[CPL_ARGS_PAGE_MAX]; // the text from the page field on, e.g. "1,0"
};

// Fills args from the command-line text; 1 when an applet file was named. A file name that
// does not fit is refused (0) rather than cut.
int ParseCplArgs(const wchar_t *text, CplArgs *args);

// 1 when the path names a folder or drive of its own ("\x", "C:x"), 0 for a bare file name.
int CplPathHasFolder(const wchar_t *path);

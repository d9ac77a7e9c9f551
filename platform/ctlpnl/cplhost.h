// Driving one control-panel applet: load the ".cpl", ask it about its applets, open the one
// asked for (on the asked-for page) and let it go again.
#pragma once
#include <windows.h>
#include "cplargs.h"
#include <cpl.h>

// Why an applet could not be opened.
enum CplHostResult {
    CPLHOST_OPENED = 0,     // the applet ran
    CPLHOST_MISSING = 1,    // no such file on the device
    CPLHOST_NOT_APPLET = 2, // the file is no applet, or refused to start (CPL_INIT)
    CPLHOST_NO_SUCH = 3,    // the file has fewer applets than the number asked for
    CPLHOST_NO_FILE = 4     // the command line named no file
};

// The most applets of one file that the host asks about.
#define CPLHOST_MAX_APPLETS 64

// The device path of the applet file: bare names are looked for in "\Windows\". 0 when the path
// does not fit (path then holds a cut copy, which names no file to load).
int CplDevicePath(const wchar_t *file, wchar_t *path, int chars);
// The path to load: a device path beginning with one backslash is taken on the drive the host
// itself runs from, whatever the current folder.
void CplLoadPath(const wchar_t *devicePath, wchar_t *path, int chars);

// Loads the applet file at path and runs applet args->applet; returns a CplHostResult.
int CplRunApplet(const wchar_t *path, const CplArgs *args);

// Asks the applet file at path about each of its applets (CPL_NEWINQUIRE), handing each
// answer to each(), and lets the file go again; 0 when it is no applet file.
typedef void (*CplInquireProc)(void *context, int applet, const NEWCPLINFOW *info);
int CplInquire(const wchar_t *path, CplInquireProc each, void *context);

// The suite's installation folder ("szExePath", with its closing backslash); 0 without one.
int CplSuiteFolder(wchar_t *folder, int chars);

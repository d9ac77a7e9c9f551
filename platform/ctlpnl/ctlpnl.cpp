// CtlPnl.exe, the device's control-panel host: "\Windows\CtlPnl.exe" with an applet file and
// optionally the applet's number and page ("cplmain.cpl,5,0") opens that applet; without an
// applet it opens the folder of all the device's applets. The exit
// code is 0 when the applet ran, else the CplHostResult shown on the host's own page.
#include <windows.h>
#include "cplargs.h"
#include "cplhost.h"
#include "unavailable.h"
#include "appletfolder.h"

static int HasArguments(const wchar_t *commandLine) {
    for (const wchar_t *c = commandLine; c && *c; c++)
        if (*c != L' ' && *c != L'\t')
            return 1;
    return 0;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    CplArgs args;
    wchar_t path[MAX_PATH] = L"", load[MAX_PATH + 2];
    int result = CPLHOST_NO_FILE;
    if (!HasArguments(commandLine))
        return ShowAppletFolder(instance) ? CPLHOST_OPENED : CPLHOST_NO_FILE;
    if (ParseCplArgs(commandLine, &args)) {
        if (CplDevicePath(args.file, path, MAX_PATH)) {
            CplLoadPath(path, load, MAX_PATH + 2);
            result = CplRunApplet(load, &args);
        } else {
            // No file of the device has so long a path: the name is reported as it was given.
            lstrcpynW(path, args.file, MAX_PATH);
            result = CPLHOST_MISSING;
        }
    }
    if (result != CPLHOST_OPENED)
        ShowUnavailablePage(instance, path, args.applet, result);
    return result;
}

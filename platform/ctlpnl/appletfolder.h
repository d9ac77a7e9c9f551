// The control panel's folder: started without an applet, the host shows every applet of the
// device (the files "*.cpl" of the Windows folder and of the suite's folder) as icons by name,
// as a handheld's Settings folder does; a tap on one opens it in a host of its own.
#pragma once
#include <windows.h>

#define APPLET_FOLDER_CLASS L"WrenCtlPnlFolder"
#define APPLET_FOLDER_TITLE L"Control Panel"
#define APPLET_FOLDER_MAX 64

// Shows the folder until it is closed; 1 when it could be shown.
int ShowAppletFolder(HINSTANCE instance);

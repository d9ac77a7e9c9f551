// cplmain.cpl, the device's main control-panel file: its numbered applets, of which Power,
// Owner Information and Clock have pages here; the others are not available on this device.
#pragma once
#include <windows.h>

#define CPLMAIN_APPLETS 19
#define CPLMAIN_OWNER 2
#define CPLMAIN_POWER 3
#define CPLMAIN_CLOCK 16

// Where the platform keeps the owner's information.
#define OWNER_KEY L"ControlPanel\\Owner"

extern HINSTANCE g_cplInstance;

// Each page runs modally; 1 when it was shown.
int ShowPowerPage(HWND parent);
int ShowOwnerPage(HWND parent);
int ShowClockPage(HWND parent);

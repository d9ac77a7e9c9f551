// Voltmind, the battery watch: a hidden window whose timer keeps the battery accounts of the
// stub record, and the notice it shows after each further full hour on battery.
#pragma once
#include <windows.h>
#include "nlsbind.h"

#define VOLT_CLASS L"MrlVoltmind"
#define VOLT_TITLE L"Wren Voltmind"
// Posted by a second start to the running watch: count again if the watch is enabled.
#define VOLT_WAKE (WM_APP + 1)

struct VoltState {
    HINSTANCE instance;
    HWND window;
    HWND notice;         // the open notice, if any
    int timerRunning;    // 1 while timer 42012 runs
    DWORD countingSince; // the tick count at which the timer last started
};

extern VoltState g_volt;

// The timer: starts it (when the stub record enables the watch) and runs one tick.
void VoltStartCounting(void);
void VoltTick(void);
// Shows the notice for the whole hours on battery, unless one is open.
void VoltShowNotice(int hours);

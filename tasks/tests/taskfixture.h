// Shared pieces of the task programs' device tests: the settings record, stand-in tasks,
// the places of list entries and tool buttons in the programs' windows, and real stylus
// input on them.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "winfixture.h"
#include "records.h"

// The settings bits the task programs read.
#define TEST_SET8_SOUND 0x0001
#define TEST_SET8_CAPTURE 0x2000
#define TEST_SET26_BATTERY 0x0008
#define TEST_SET26_MEMORY 0x0010
#define TEST_SET26_DOUBLE_TAP 0x8000

// A settings record with the given flags and rated battery life; the colours are the list
// colours the programs use (background 64, task list text 68, task box text 80).
ShellSettings TestSettings(uint16_t flags8, uint16_t flags26, int16_t batteryLife = 0);
void WriteSettings(const ShellSettings &s);
// The stub record's time used on battery.
void WriteBatteryTimeUsed(uint32_t ms);

// Waits until the condition holds (polling every 20 ms), at most ms milliseconds.
template <class F> bool WaitFor(F condition, DWORD ms = 10000) {
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start >= ms)
            return false;
        wt::Pump(20);
    }
    return true;
}

// A list view entry's box and a tool button's box, in screen coordinates, read from the
// program that owns them.
RECT ListItemRect(HWND list, int item);
RECT ToolButtonRect(HWND toolbar, int command);
int ToolButtonState(HWND toolbar, int command);
// The texts of all entries of a list view.
std::vector<std::wstring> ListTitles(HWND list);
// A real tap at the centre of a box (screen coordinates).
void TapAt(const RECT &r);
// A real stylus drag: down at from, moved in steps, up at to.
void DragBetween(POINT from, POINT to);
// The first child of parent with this class (any depth), or NULL.
HWND FindChildOfClass(HWND parent, const wchar_t *cls);
// Whether a window is the foreground window, polled.
bool BecomesForeground(HWND window, DWORD ms = 5000);

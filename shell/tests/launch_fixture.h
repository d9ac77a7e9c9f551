// The launching tests' fixture: this test program plays the shell. It binds wrennls, owns a
// main window that counts the WM_CLOSE it is sent and a desktop list that takes the focus,
// and hands both to the launching module with a settings record of its own.
#pragma once
#include <gtest/gtest.h>
#include "wrentest.h"
#include "launch.h"
#include <string>
#include <vector>

// One start recorded by launchprobe.exe.
struct ProbeStart {
    std::wstring module;            // the file that ran
    std::wstring commandLine;       // its whole command line
    std::wstring argsText;          // the argument text its entry point was given
    std::vector<std::wstring> args; // its arguments as its own parser sees them
};

class LaunchTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Re-reads the platform version (after wt::SetPlatformVersion) and sets the host again.
    void InitHost();
    // Puts a copy of launchprobe.exe at path (a C: path).
    void InstallProbe(const std::wstring &path);
    // Waits until launchprobe.exe has recorded at least count starts; returns them all.
    std::vector<ProbeStart> WaitStarts(size_t count);
    // Runs a program button as the desktop does: RunButton, then the hibernate rule when it
    // asks for it. Returns what RunButton returned.
    int Run(const wchar_t *application, const wchar_t *parameters);
    // Pumps messages for a moment and returns the WM_CLOSE the main window got meanwhile.
    int ClosesReceived();

    ShellSettings settings = {};
    LaunchHost host = {};
    HWND mainWindow = NULL;
    HWND desktopList = NULL;
};

// A window found once it is shown: a dialog is found before its WM_INITDIALOG has run.
HWND WaitShown(const wchar_t *cls, const wchar_t *title);

// The built-in icons for the tests: the desktop's own icons are not part of this program, so
// those ids are answered with icons of launching. Every id asked for is recorded, in order.
HICON TestBuiltInIcon(int id);
extern std::vector<int> gBuiltInAsked;

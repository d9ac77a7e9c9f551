// Shared pieces of the library's device tests: the bound library, stand-in tasks, and real
// clicks on the buttons of dialogs and message boxes.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "wrentest.h"
#include "nlsbind.h"

// Binds wrennls.dll from the suite's folder and starts its string table.
class NlsTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// A stand-in task (taskwindow.exe) and its window.
struct TaskProgram {
    wt::Program program;
    HWND window = NULL;
    // Starts the program (or a copy of it at exe) with args and waits for its window; false
    // when none appears.
    bool Start(const std::wstring &args, const std::wstring &exe = L"C:\\Tests\\taskwindow.exe");
};

// Waits for a top-level window of this class and title owned by this process.
HWND WaitOwnWindow(const wchar_t *cls, const wchar_t *title, DWORD ms = 10000);
// A real stylus tap at the centre of a dialog's control.
void TapControl(HWND dialog, int id);
// Saves the screen as a BMP on the device (and, kept devices, for a look on the host).
void SaveScreen(const wchar_t *name);

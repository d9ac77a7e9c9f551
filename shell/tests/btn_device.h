// The device's half of the button file's test fixtures: its button file as it is, and
// dialogs answered from a second thread.
#pragma once
#include <string>
#include "btn_fixture.h"
#include "btndisk.h"

// A button file of the device in the installation folder, as it is.
struct DiskFile {
    TestHost test;
    ButtonFile bf;
    DiskFile(int colour = 1);
    ~DiskFile();
    bool Open();
};

// Presses button id (0: closes the window, -1: its caption's close button) of the first
// window titled title once it is
// shown, from a second thread, after keeping the text of its control textId and, when shot
// is given, a screenshot of the device.
struct Press {
    const wchar_t *title;
    int id;
    int textId;
    const wchar_t *shot;
    std::wstring text;
    bool seen;
    void *thread;
};
void PressLater(Press *press);
void Join(Press *press);

// Small fixtures for the button file's tests: a host that records the messages it is asked
// to show and answers questions as told (the positions go to the device's registry), files
// in memory and on the device, and readable views of a folder's items.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "btndisk.h"
#include "btnfile.h"

struct TestHost {
    std::vector<std::pair<int, uint32_t>> messages; // kind, string number
    int yesNo = 6;
    int recycleAnswer = BTN_RECYCLE_CANCEL;
    int asked = 0;
    int (*ask)(TestHost *host) = nullptr; // when set, answers the Recycle Bin question
    BtnHost host = {};
    TestHost();
    bool Saw(uint32_t text) const;
};

// A new button file, held in memory or on the device ("Marlin.btn" of the installation
// folder, made anew), in the colour layout unless told otherwise.
struct TestFile {
    TestHost test;
    BtnMemIo io; // the bytes of a file held in memory
    ButtonFile bf;
    bool disk;
    explicit TestFile(bool onDisk, int colour = 1);
    ~TestFile();
};

struct MemFile : TestFile {
    explicit MemFile(int colour = 1) : TestFile(false, colour) {}
};

// A button file of the device in the installation folder, as it is.
struct DiskFile {
    TestHost test;
    ButtonFile bf;
    DiskFile(int colour = 1);
    ~DiskFile();
    bool Open();
};

// Names the cases of tests that run on both kinds of file.
std::string FileKind(const testing::TestParamInfo<bool> &info);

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

std::string FileBytes(ButtonFile *bf);
// The labels of a folder's items in chain order: the name, or "<bin>" and "<cpl>" for the
// special folders, "^" for a Parent link.
std::vector<std::wstring> Labels(ButtonFile *bf, uint32_t folder);
// The offset of the item of folder with that label, or 0.
uint32_t Find(ButtonFile *bf, uint32_t folder, const std::wstring &label);
int IndexOf(ButtonFile *bf, uint32_t folder, const std::wstring &label);
uint32_t MakeButton(ButtonFile *bf, uint32_t folder, const wchar_t *name);
// A folder made as the Button Properties dialog makes it: it gets its Parent link at once.
uint32_t MakeFolder(ButtonFile *bf, uint32_t folder, const wchar_t *name);
uint32_t RecycleBin(ButtonFile *bf);
void Show(ButtonFile *bf, uint32_t folder); // validated and given its Parent link, as shown
void PutWord(ButtonFile *bf, uint32_t at, uint32_t value);
uint32_t GetWord(ButtonFile *bf, uint32_t at);

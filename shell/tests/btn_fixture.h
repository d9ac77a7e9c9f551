// Small fixtures for the button file's tests: a host that records the messages it is asked
// to show and answers questions as told, files in memory and on the device, and readable
// views of a folder's items. The device's half is btn_device.h.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "btnfile.h"
#include "widetext.h"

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

// The kinds of file the cases that run on both are given: false for memory, true for the
// device's file (where there is a device).
std::vector<bool> FileKinds();
// Names the cases of tests that run on both kinds of file.
std::string FileKind(const testing::TestParamInfo<bool> &info);
// The file of the device for a TestFile: made anew and opened, and closed.
void OpenDeviceFile(TestFile *file);
void CloseDeviceFile(TestFile *file);

// The positions value as the test host keeps it (in the suite key of the device's registry,
// or in memory where there is no device): BtnHost.PositionsValue, forgetting it, reading it.
long TestPositionsValue(void *ctx, int mode, void *data, uint32_t *bytes);
void ForgetStoredPositions();
bool StoredPositions(std::string *bytes);
// Little-endian words of stored bytes.
inline uint32_t StoredWord(const std::string &b, size_t at) {
    return (uint8_t)b[at] | (uint32_t)(uint8_t)b[at + 1] << 8;
}
inline uint32_t StoredDword(const std::string &b, size_t at) {
    return StoredWord(b, at) | StoredWord(b, at + 2) << 16;
}

std::string FileBytes(ButtonFile *bf);
// The labels of a folder's items in chain order: the name, or "<bin>" and "<cpl>" for the
// special folders, "^" for a Parent link.
std::vector<WideText> Labels(ButtonFile *bf, uint32_t folder);
// The offset of the item of folder with that label, or 0.
uint32_t Find(ButtonFile *bf, uint32_t folder, const WideText &label);
int IndexOf(ButtonFile *bf, uint32_t folder, const WideText &label);
uint32_t MakeButton(ButtonFile *bf, uint32_t folder, const wchar_t *name);
// A folder made as the Button Properties dialog makes it: it gets its Parent link at once.
uint32_t MakeFolder(ButtonFile *bf, uint32_t folder, const wchar_t *name);
uint32_t RecycleBin(ButtonFile *bf);
void Show(ButtonFile *bf, uint32_t folder); // validated and given its Parent link, as shown
void PutWord(ButtonFile *bf, uint32_t at, uint32_t value);
uint32_t GetWord(ButtonFile *bf, uint32_t at);

// The tests' side of the stub record and the shell's settings record: written and read back
// whole in the device's registry.
#pragma once
#include <gtest/gtest.h>
#include "wrentest.h"
#include "records.h"
#include <string.h>

namespace stubtest {

const wchar_t kSuiteKey[] = L"Software\\Quillmoor\\Marlin";
// The capture counter the tests put in the record: others' field, kept by every writer.
const int16_t kCaptureNumber = 77;

// A settings record, so that the battery watch finds a set-up suite.
inline void WriteSettings() {
    ShellSettings s = {};
    s.iconLeft = 21;
    ASSERT_TRUE(
        wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", REG_BINARY, &s, sizeof(s)));
}

// The record written whole while holding the record's lock, as every writer does: a watch
// running meanwhile updates it before or after, never across the write.
inline void WriteStubLocked(const StubInfo &s) {
    HANDLE lock = CreateMutexW(NULL, FALSE, STUB_LOCK_NAME);
    ASSERT_NE(nullptr, lock);
    DWORD waited = WaitForSingleObject(lock, 10000);
    ASSERT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED);
    bool written =
        wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"siStubInfo", REG_BINARY, &s, sizeof(s));
    ReleaseMutex(lock);
    CloseHandle(lock);
    ASSERT_TRUE(written);
}

// A record last updated now, on battery with a high battery.
inline void WriteStub(uint32_t used, uint16_t flags) {
    StubInfo s = {};
    s.tickAtUpdate = GetTickCount();
    s.batteryTimeMs = used;
    s.rechargeFactor = 10;
    s.flags = flags;
    s.batteryFlag = 1;
    s.captureNumber = kCaptureNumber;
    WriteStubLocked(s);
}

inline StubInfo ReadStub() {
    StubInfo s = {};
    std::string bytes;
    if (wt::RegReadBytes(HKEY_CURRENT_USER, kSuiteKey, L"siStubInfo", &bytes) &&
        bytes.size() == sizeof(s))
        memcpy(&s, bytes.data(), sizeof(s));
    return s;
}

} // namespace stubtest

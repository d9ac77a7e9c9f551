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

// A record last updated now, on battery with a high battery.
inline void WriteStub(uint32_t used, uint16_t flags) {
    StubInfo s = {};
    s.tickAtUpdate = GetTickCount();
    s.batteryTimeMs = used;
    s.rechargeFactor = 10;
    s.flags = flags;
    s.batteryFlag = 1;
    s.captureNumber = kCaptureNumber;
    ASSERT_TRUE(
        wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"siStubInfo", REG_BINARY, &s, sizeof(s)));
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

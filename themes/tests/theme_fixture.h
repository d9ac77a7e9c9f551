// The shared library and the zip library bound in a test's device, as the applet binds them.
#pragma once
#include <gtest/gtest.h>
#include "wrentest.h"
#include "nlsbind.h"
#include "zipbind.h"
#include <string>

// Gives a member of a written archive a wrong CRC, in its local header and in the central
// directory, as a damaged copy would have; the number of places changed (2 when found).
inline int BreakMemberCrc(const std::wstring &archive, const std::string &member) {
    std::string zip;
    if (!wt::ReadFileBytes(archive, &zip))
        return 0;
    int patched = 0;
    for (size_t at = zip.find(member); at != std::string::npos; at = zip.find(member, at + 1)) {
        if (at >= 30 && zip.compare(at - 30, 4, "PK\x03\x04") == 0) {
            zip[at - 30 + 14] ^= 0x5A;
            patched++;
        }
        if (at >= 46 && zip.compare(at - 46, 4, "PK\x01\x02") == 0) {
            zip[at - 46 + 16] ^= 0x5A;
            patched++;
        }
    }
    return wt::WriteFileBytes(archive, zip) ? patched : 0;
}

class ThemeDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDllDirectoryW(wt::SuiteDir().c_str());
        ASSERT_EQ(1, BindNls());
        SetDllDirectoryW(L"C:\\windows");
        ASSERT_TRUE(BindZip(NULL));
        SetDllDirectoryW(NULL);
        Nls.InitNLS();
    }
    void TearDown() override {
        ReleaseZip();
        Nls.CloseNLS();
        ReleaseNls();
    }
};

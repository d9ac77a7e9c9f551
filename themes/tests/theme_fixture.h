// The shared library and the zip library bound in a test's device, as the applet binds them.
#pragma once
#include <gtest/gtest.h>
#include "wrentest.h"
#include "nlsbind.h"
#include "zipbind.h"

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

// Shared pieces of the string and settings tests: the library bound by name from the suite's
// folder, and small string helpers.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "wrentest.h"
#include "nlsbind.h"

// Binds wrennls.dll by name from folder (a device path) with the programs' binding table.
int BindNlsFrom(const std::wstring &folder);

// Each test binds the suite's library and starts its string table.
class NlsLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
};

// The string number as GetNLS returns it (to its first NUL).
std::wstring Nls_(UINT number);
// A list string as GetNLS returns it, items up to the empty one.
std::vector<std::wstring> NlsList(const wchar_t *list);
// The UTF-16 contents of a byte string.
std::wstring Utf16(const std::string &bytes);
// The shell's compile command of the bound library; the message box shows only with an owner.
int CompileLocalize_(const std::wstring &folder, UINT codePage, LocalizeResult *result,
                     HWND owner = NULL);

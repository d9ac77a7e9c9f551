// The installed programs' headers: a PE32 program gets the device's platform version as its
// subsystem version, keeping its time; anything else is left byte for byte as it was.
#include "setup_fixture.h"
#include <gtest/gtest.h>

namespace {

// Puts small images into one folder, runs the install exit step on it and compares each file with
// what it should have become. ImageCases takes the good image and spoils it in one way per case,
// or gives it another name; ExpectStampedAs writes the files, runs the step and checks bytes and
// write times for one platform version. That version and the files' old times have to be set
// before the step runs.
const wchar_t kFolder[] = L"C:\\Stamp";
const size_t kHeadersAt = 0x80;
const size_t kOptionalAt = kHeadersAt + 24;
// The signature takes 4 bytes and the file header 20, so the optional header starts at 152, and
// the major and minor subsystem version words lie at 200 and 202.
const size_t kVersionAt = kOptionalAt + 48;

// Stores the low byte first, as PE headers do: 0x20B becomes 0B 02. The string must already reach
// past at + 1.
void Put16(std::string *b, size_t at, unsigned v) {
    (*b)[at] = (char)(v & 0xFF);
    (*b)[at + 1] = (char)(v >> 8);
}
void Put32(std::string *b, size_t at, unsigned long v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// A small program image: DOS header, PE signature, file header, PE32 optional header with the
// subsystem version 4.0, and a tail.
std::string Image() {
    std::string b(kOptionalAt + 224 + 64, '\0');
    b[0] = 'M';
    b[1] = 'Z';
    Put16(&b, 24, 0x40);
    Put32(&b, 60, kHeadersAt);
    b.replace(kHeadersAt, 4, std::string("PE\0\0", 4));
    Put16(&b, kHeadersAt + 4, 0x14C);
    Put16(&b, kHeadersAt + 20, 224);
    Put16(&b, kOptionalAt, 0x10B);
    Put16(&b, kVersionAt, 4);
    Put16(&b, kVersionAt + 2, 0);
    // Bytes 376 to 439 all get different values, so a tail that was cut, moved or overwritten
    // shows up in the comparison.
    for (size_t i = kOptionalAt + 224; i < b.size(); i++)
        b[i] = (char)i;
    return b;
}

struct ImageCase {
    const wchar_t *name;
    std::string bytes;
    bool stamped;
};

std::vector<ImageCase> ImageCases() {
    std::vector<ImageCase> cases;
    cases.push_back({L"good.exe", Image(), true});
    std::string b = Image();
    b[1] = 'X';
    cases.push_back({L"notmz.exe", b, false});
    b = Image();
    Put16(&b, 24, 0x1C);
    cases.push_back({L"oldreloc.exe", b, false});
    b = Image();
    b[kHeadersAt + 1] = 'X';
    cases.push_back({L"notpe.exe", b, false});
    b = Image();
    Put16(&b, kOptionalAt, 0x20B);
    cases.push_back({L"pe32plus.exe", b, false});
    b = Image().substr(0, kOptionalAt + 100);
    cases.push_back({L"truncated.exe", b, false});
    b = Image();
    Put32(&b, 60, (unsigned long)b.size() + 100);
    cases.push_back({L"pastend.exe", b, false});
    // Offsets near the 32-bit limit whose low bits name the real headers.
    b = Image();
    Put32(&b, 60, 0xFFFF0000UL + kHeadersAt);
    cases.push_back({L"farheaders.exe", b, false});
    b = Image();
    Put32(&b, 60, 0x80000000UL + kHeadersAt);
    cases.push_back({L"twogig.exe", b, false});
    cases.push_back({L"short.exe", std::string("MZ", 2), false});
    // Only programs are looked at.
    cases.push_back({L"library.dll", Image(), false});
    return cases;
}

FILETIME OldTime() {
    SYSTEMTIME t = {2001, 2, 0, 3, 4, 5, 6, 0};
    FILETIME f;
    SystemTimeToFileTime(&t, &f);
    return f;
}

bool SetWriteTime(const std::wstring &path, const FILETIME &time) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    BOOL ok = SetFileTime(f, NULL, NULL, &time);
    CloseHandle(f);
    return ok != 0;
}

bool WriteTime(const std::wstring &path, FILETIME *time) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    *time = data.ftLastWriteTime;
    return true;
}

void ExpectStampedAs(const char *platform, unsigned major, unsigned minor) {
    wt::SetPlatformVersion(std::wstring(platform, platform + strlen(platform)).c_str());
    CreateDirectoryW(kFolder, NULL);
    std::vector<ImageCase> cases = ImageCases();
    const FILETIME old = OldTime();
    for (const ImageCase &c : cases) {
        std::wstring path = std::wstring(kFolder) + L"\\" + c.name;
        ASSERT_TRUE(wt::WriteFileBytes(path, c.bytes));
        // Has to follow the writing of the bytes, which would itself renew the time.
        ASSERT_TRUE(SetWriteTime(path, old));
    }
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    EXPECT_EQ(st::InstallExit(setup, kFolder), SETUP_EXIT_DONE);
    for (const ImageCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << L" on platform " << platform);
        std::wstring path = std::wstring(kFolder) + L"\\" + c.name;
        std::string expected = c.bytes;
        if (c.stamped) {
            Put16(&expected, kVersionAt, major);
            Put16(&expected, kVersionAt + 2, minor);
        }
        EXPECT_EQ(st::FileText(path), expected);
        FILETIME now;
        ASSERT_TRUE(WriteTime(path, &now));
        EXPECT_EQ(CompareFileTime(&now, &old), 0);
    }
}

TEST(SetupProgramHeaders, OnlyWholePe32ProgramsGetThePlatformVersion) {
    ExpectStampedAs("3.0", 3, 0);
}

TEST(SetupProgramHeaders, TheVersionIsTheRunningPlatforms) {
    // The minor version is a whole number, stored as the word 11, so a reader that stops after one
    // digit fails here.
    ExpectStampedAs("2.11", 2, 11);
}

} // namespace

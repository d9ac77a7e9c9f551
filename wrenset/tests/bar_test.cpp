// The suite in the bar product: without the bar's library nothing of it happens; with it (a
// stand-in that notes its calls) the icon and the eight functions are registered in order, the
// help shortcut is written, and removal takes the functions' values away.
#include "setup_fixture.h"
#include <gtest/gtest.h>
#include <sstream>

namespace {

const wchar_t kBar[] = L"C:\\windows\\skyrailh.dll";
const wchar_t kLog[] = L"C:\\skyrail.log";
const wchar_t kHelpLink[] = L"C:\\windows\\Help\\Marlin.lnk";
const wchar_t kFolder[] = L"\\Program Files\\Wren Suite";

// Returns one list of fields for each logged call, or nothing when there is no log. An empty last
// field is dropped by getline, so such a call comes back one field short and fails the size checks
// in the tests.
std::vector<std::vector<std::string>> LogLines() {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(st::FileText(kLog));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream f(line);
        std::string field;
        while (std::getline(f, field, '\t'))
            fields.push_back(field);
        lines.push_back(fields);
    }
    return lines;
}

// Two digits make a byte, so "4c000000" gives the four bytes that read as 76; an odd last digit is
// dropped.
std::string Unhex(const std::string &hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += (char)strtoul(hex.substr(i, 2).c_str(), NULL, 16);
    return bytes;
}

// Checks the record's numbers at their offsets and that every other byte but the pointers'
// is 0.
void ExpectRecord(const std::string &record, size_t size,
                  const std::vector<std::pair<size_t, unsigned long>> &numbers,
                  const std::vector<size_t> &pointers, size_t wordsAt = 0,
                  const std::vector<unsigned> &words = {}) {
    // A failure here leaves this helper but not the calling test. The check has to come first,
    // because the offsets below index into the record and into seen.
    ASSERT_EQ(record.size(), size);
    std::vector<bool> seen(size, false);
    for (auto &n : numbers) {
        EXPECT_EQ(wt::Dword(record, n.first), n.second) << "offset " << n.first;
        for (size_t i = 0; i < 4; i++)
            seen[n.first + i] = true;
    }
    for (size_t p : pointers) {
        // An address can differ from run to run, so it only has to be non-null; the texts behind
        // it are compared from the log's later fields.
        EXPECT_NE(wt::Dword(record, p), 0u) << "pointer at " << p;
        for (size_t i = 0; i < 4; i++)
            seen[p + i] = true;
    }
    for (size_t i = 0; i < words.size(); i++) {
        EXPECT_EQ(wt::Word(record, wordsAt + 2 * i), words[i]) << "word " << i;
        seen[wordsAt + 2 * i] = seen[wordsAt + 2 * i + 1] = true;
    }
    // Catches a field that is filled without being listed: in the icon record these are bytes 4 to
    // 11, 16 to 19, 28 to 31, 36 to 39, 44 to 51 and 72 to 75.
    for (size_t i = 0; i < size; i++)
        if (!seen[i])
            EXPECT_EQ(record[i], 0) << "byte " << i;
}

TEST(SetupBar, WithoutTheBarsLibraryNothingOfTheBarHappens) {
    DeleteFileW(kBar);
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    EXPECT_EQ(st::InstallExit(setup, kFolder), SETUP_EXIT_DONE);
    EXPECT_FALSE(wt::FileExists(kHelpLink));
    EXPECT_EQ(setup.uninstallInit(NULL, kFolder), SETUP_INIT_CONTINUE);
    EXPECT_FALSE(wt::FileExists(kLog));
    EXPECT_FALSE(wt::RegKeyExists(HKEY_CURRENT_USER, L"Software\\WrenTest\\Bar"));
}

// The label is the text behind offset 20 of a function's record; commands and icons are the lists
// behind 44 and 64, their parts joined by "|" in the log.
struct FunctionRow {
    unsigned number;
    const char *label;
    const char *commands;
    const char *icons;
};

// The rows follow the order of registration, which is neither numeric nor the order of the words
// in the icon record.
const FunctionRow kFunctions[] = {
    {1033, "/Marlin/Marlin", "\\Program Files\\Wren Suite\\Marlin.exe",
     "\\Program Files\\Wren Suite\\Marlin.exe"},
    {1035, "/Marlin/Tasks", "\\Program Files\\Wren Suite\\WrenTasks.exe",
     "\\Program Files\\Wren Suite\\WrenTasks.exe"},
    {1034, "/Marlin/Explorer", "\\Program Files\\Wren Suite\\Explorer.exe",
     "\\Program Files\\Wren Suite\\Explorer.exe"},
    {1037, "/Marlin/SysInfo", "\\Windows\\CtlPnl.exe|wrensi.cpl", "\\Windows\\wrensi.cpl"},
    {1040, "/Marlin/Wren Props", "\\Windows\\CtlPnl.exe|marlin.cpl", "\\Windows\\marlin.cpl"},
    {1039, "/Marlin/Slide Show", "\\Program Files\\Wren Suite\\Pictor.exe",
     "\\Program Files\\Wren Suite\\Pictor.exe"},
    {1038, "/Marlin/Snippet", "\\Program Files\\Wren Suite\\Snippet.exe",
     "\\Program Files\\Wren Suite\\Snippet.exe"},
    {1036, "/Marlin/Jobtray", "\\Program Files\\Wren Suite\\Jobtray.exe",
     "\\Program Files\\Wren Suite\\Jobtray.exe"},
};

TEST(SetupBar, TheBarReceivesTheIconAndTheFunctions) {
    ASSERT_TRUE(CopyFileW(wt::DevicePathOfHostFile(BAR_DOUBLE_DLL).c_str(), kBar, FALSE));
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    EXPECT_EQ(st::InstallExit(setup, kFolder), SETUP_EXIT_DONE);
    std::vector<std::vector<std::string>> log = LogLines();
    // One key line, one icon line, two lines for each of the eight functions and one refresh make
    // 19, which keeps the indexing below in range.
    ASSERT_EQ(log.size(), 1u + 1u + 16u + 1u);
    EXPECT_EQ(log[0], (std::vector<std::string>{"key", "1"}));

    ASSERT_EQ(log[1].size(), 6u);
    EXPECT_EQ(log[1][0], "icon");
    EXPECT_EQ(log[1][1], "5");
    ExpectRecord(Unhex(log[1][2]), 76, {{0, 76}, {12, 1}, {24, 1005}, {52, 1005}}, {20, 32, 40}, 56,
                 {1036, 1033, 1034, 1037, 1040, 1035, 1038, 1039});
    EXPECT_EQ(log[1][3], "Quillmoor");
    EXPECT_EQ(log[1][4], "/Quillmoor/Marlin");
    EXPECT_EQ(log[1][5], "\\Program Files\\Wren Suite\\Marlin.exe|>2274");

    for (size_t i = 0; i < 8; i++) {
        const FunctionRow &f = kFunctions[i];
        for (int call = 0; call < 2; call++) {
            const std::vector<std::string> &line = log[2 + 2 * i + call];
            SCOPED_TRACE(testing::Message() << "function " << f.number << " call " << call);
            ASSERT_EQ(line.size(), 7u);
            EXPECT_EQ(line[0], "function");
            EXPECT_EQ(line[1], call == 0 ? "10" : "5");
            std::vector<std::pair<size_t, unsigned long>> numbers = {
                {0, 104}, {32, f.number}, {36, 2}, {100, call == 0 ? 0 : f.number}};
            ExpectRecord(Unhex(line[2]), 104, numbers, {20, 28, 44, 64});
            EXPECT_EQ(line[3], f.label);
            EXPECT_EQ(line[4], "Quillmoor");
            EXPECT_EQ(line[5], f.commands);
            EXPECT_EQ(line[6], f.icons);
        }
    }
    EXPECT_EQ(log.back(), (std::vector<std::string>{"refresh"}));
    // The number before "#" is the length of the text after it: 8 for "\Windows" and 11 for
    // "\Marlin.htc".
    EXPECT_EQ(st::FileText(kHelpLink), "19#\\Windows\\Marlin.htc");
}

TEST(SetupBar, RemovalTakesAwayTheSuitesFunctionsOnly) {
    ASSERT_TRUE(CopyFileW(wt::DevicePathOfHostFile(BAR_DOUBLE_DLL).c_str(), kBar, FALSE));
    const wchar_t kFunctionsKey[] = L"Software\\WrenTest\\Bar\\Key0";
    const wchar_t kProviderKey[] = L"Software\\WrenTest\\Bar\\Key2\\Providers\\Quillmoor";
    // A function that is not the suite's, stored beforehand in the same key; removal must leave
    // it.
    ASSERT_TRUE(wt::RegWriteString(HKEY_CURRENT_USER, kFunctionsKey, L"F09999", L"other"));
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    EXPECT_EQ(st::InstallExit(setup, kFolder), SETUP_EXIT_DONE);
    std::wstring value;
    // Shows that the install really stored the functions, without which the checks for their
    // absence would prove nothing.
    ASSERT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, kFunctionsKey, L"F01036", &value));
    // Drops the install's calls, so that the log compared below holds the removal's alone.
    ASSERT_TRUE(DeleteFileW(kLog));
    EXPECT_EQ(setup.uninstallInit(NULL, kFolder), SETUP_INIT_CONTINUE);
    std::vector<std::vector<std::string>> log = LogLines();
    EXPECT_EQ(log,
              (std::vector<std::vector<std::string>>{{"key", "2"}, {"key", "0"}, {"refresh"}}));
    for (const FunctionRow &f : kFunctions) {
        wchar_t name[16];
        swprintf(name, 16, L"F%05u", f.number);
        EXPECT_FALSE(wt::RegReadString(HKEY_CURRENT_USER, kFunctionsKey, name, &value)) << name;
        swprintf(name, 16, L"P%05u", f.number);
        EXPECT_FALSE(wt::RegReadString(HKEY_CURRENT_USER, kProviderKey, name, &value)) << name;
    }
    EXPECT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, kFunctionsKey, L"F09999", &value));
    EXPECT_FALSE(wt::FileExists(kHelpLink));
}

} // namespace

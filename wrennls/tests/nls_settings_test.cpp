// Registry path lists, the settings and stub records, the font usages, the path helpers and
// the colour mode of the bound library, against the device's real registry.
#include "nlstestlib.h"
#include "ceplatform.h"

namespace {

const wchar_t kSuiteKey[] = L"Software\\Quillmoor\\Marlin";

// Builds the list form that the registry calls take: a NUL after each item and one more at the
// end, so {"a", "b"} becomes a, NUL, b, NUL, NUL. The last item names the value and those before
// it are the nested keys.
std::wstring List(std::initializer_list<const wchar_t *> items) {
    std::wstring s;
    for (const wchar_t *item : items)
        s += std::wstring(item) + L'\0';
    return s + L'\0';
}

// The result of the read is not checked: a missing value comes back as an empty string, which the
// tests use to tell that nothing is stored.
std::string Stored(const wchar_t *name) {
    std::string bytes;
    wt::RegReadBytes(HKEY_CURRENT_USER, kSuiteKey, name, &bytes);
    return bytes;
}

// Turns a record into a string, so that one comparison covers its whole memory, including fields
// the tests do not name.
std::string Bytes(const void *data, size_t size) {
    return std::string((const char *)data, size);
}

// idleMinutes: the device's battery idle time-out (180 s unless a test sets it) in minutes.
void ExpectNewRecordDefaults(const ShellSettings &s, int idleMinutes = 3) {
    EXPECT_EQ(21, s.iconLeft);
    EXPECT_EQ(2, s.iconTop);
    EXPECT_EQ(75, s.iconSpacingX);
    EXPECT_EQ(80, s.iconSpacingY);
    EXPECT_EQ(4, s.flags);
    EXPECT_EQ(1, s.bandWidth1);
    EXPECT_EQ(239, s.bandWidth2);
    EXPECT_EQ(1, s.bandWidth3);
    EXPECT_EQ(239, s.bandWidth4);
    EXPECT_EQ(160, s.word18);
    EXPECT_EQ(0x82, s.trayActions);
    EXPECT_EQ(8, s.batteryLife);
    EXPECT_EQ(idleMinutes, s.idleTimeout);
    EXPECT_EQ(21140, s.gestures[4]);
    EXPECT_EQ(660, s.gestures[5]);
    EXPECT_EQ(5, s.dragTime);
    EXPECT_EQ(0xFE00, s.viewerFlags);
    EXPECT_EQ(0, s.lastPage);
    // This default is not a constant but the platform's current colour, so it is asked for again
    // here.
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), s.background);
    EXPECT_EQ(2, s.word84);
}

} // namespace

using RegPaths = NlsLibraryTest;

TEST_F(RegPaths, ReadingAValueOfAMissingKeyCreatesTheKey) {
    std::wstring list = List({L"Software", L"Quillmoor", L"Probe", L"Deeper", L"szValue"});
    wchar_t buffer[32];
    DWORD size = sizeof(buffer);
    // The error concerns the value only: the read fails, and yet the missing keys on its path now
    // exist.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, Nls.GetSetDelRegData(HKEY_CURRENT_USER, list.c_str(), buffer,
                                                         &size, 0, REGDATA_READ));
    EXPECT_TRUE(wt::RegKeyExists(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Probe\\Deeper"));
}

TEST_F(RegPaths, WritesReadsAndDeletesValuesAndTheDefaultValue) {
    std::wstring list = List({L"Software", L"Quillmoor", L"Marlin", L"szStartUp"});
    const wchar_t text[] = L"\\Windows\\StartUp";
    // Sizes are in bytes and include the NUL: 17 units, 34 bytes.
    DWORD size = sizeof(text);
    EXPECT_EQ(0, Nls.GetSetDelRegData(HKEY_CURRENT_USER, list.c_str(), (void *)text, &size, REG_SZ,
                                      REGDATA_WRITE));
    std::wstring stored;
    ASSERT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, kSuiteKey, L"szStartUp", &stored));
    EXPECT_EQ(text, stored);
    // With no buffer and a size of 0 the call succeeds and reports the bytes needed, again 34.
    DWORD needed = 0;
    EXPECT_EQ(
        0, Nls.GetSetDelRegData(HKEY_CURRENT_USER, list.c_str(), NULL, &needed, 0, REGDATA_READ));
    EXPECT_EQ(sizeof(text), needed);
    EXPECT_EQ(0, Nls.GetSetDelRegData(HKEY_CURRENT_USER, list.c_str(), NULL, NULL, 0, 7));
    EXPECT_EQ(0,
              Nls.GetSetDelRegData(HKEY_CURRENT_USER, list.c_str(), NULL, NULL, 0, REGDATA_DELETE));
    EXPECT_FALSE(wt::RegReadString(HKEY_CURRENT_USER, kSuiteKey, L"szStartUp", &stored));

    ASSERT_TRUE(wt::RegWriteString(HKEY_CURRENT_USER, kSuiteKey, L"", L"unnamed"));
    // The item "DeFault" stands for the key's unnamed value, which was written just above with an
    // empty name; the odd capitals show that its case does not matter.
    std::wstring def = List({L"Software", L"Quillmoor", L"Marlin", L"DeFault"});
    wchar_t buffer[32] = {};
    size = sizeof(buffer);
    EXPECT_EQ(0,
              Nls.GetSetDelRegData(HKEY_CURRENT_USER, def.c_str(), buffer, &size, 0, REGDATA_READ));
    EXPECT_EQ(std::wstring(L"unnamed"), buffer);
}

TEST_F(RegPaths, RefusesListsWithoutKeysOrWithMoreThanNine) {
    DWORD v = 1, size = sizeof(v);
    // A single item is taken as the value name, which leaves no key to open.
    std::wstring bare = List({L"value"});
    EXPECT_NE(0, Nls.GetSetDelRegData(HKEY_CURRENT_USER, bare.c_str(), &v, &size, REG_DWORD,
                                      REGDATA_WRITE));
    // "Software" and a to i are ten keys, one too many. The list further down stops at h, which
    // makes nine and is accepted; the value name does not count.
    std::wstring deep =
        List({L"Software", L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"i", L"value"});
    EXPECT_NE(0, Nls.GetSetDelRegData(HKEY_CURRENT_USER, deep.c_str(), &v, &size, REG_DWORD,
                                      REGDATA_WRITE));
    std::wstring nine =
        List({L"Software", L"a", L"b", L"c", L"d", L"e", L"f", L"g", L"h", L"value"});
    EXPECT_EQ(0, Nls.GetSetDelRegData(HKEY_CURRENT_USER, nine.c_str(), &v, &size, REG_DWORD,
                                      REGDATA_WRITE));
}

TEST_F(RegPaths, AppendingAnItemKeepsTheListEnded) {
    wchar_t buffer[64];
    std::wstring start = List({L"Software", L"Quillmoor", L"Marlin"});
    // The copy includes the closing NUL, which the append needs to find the end of the list.
    memcpy(buffer, start.data(), start.size() * 2);
    EXPECT_EQ(1, Nls.RegStrAppend(buffer, L"szStartUp"));
    // The new item starts where the closing NUL stood and a new one follows it, so the list grows
    // by 9 letters and one NUL, 10 units.
    EXPECT_EQ(List({L"Software", L"Quillmoor", L"Marlin", L"szStartUp"}),
              std::wstring(buffer, start.size() + 10));
}

using Settings = NlsLibraryTest;

TEST_F(Settings, FreshDeviceCreatesTheDefaultRecordAndReadsItBack) {
    ASSERT_TRUE(Stored(L"riRegInfo").empty());
    ShellSettings s;
    // The filler makes a field that the call leaves unset show up as 0x55 bytes and not as a
    // plausible zero.
    memset(&s, 0x55, sizeof(s));
    EXPECT_EQ(1, Nls.GetSettingsD(&s));
    ExpectNewRecordDefaults(s);
    EXPECT_EQ(0, s.startFlags & SETTINGS_START_BEST_COLOR);
    // The first read has also written the new record to the registry, byte for byte as returned.
    EXPECT_EQ(Bytes(&s, sizeof(s)), Stored(L"riRegInfo"));

    // Planted between the two reads: the second one finds a stored record and returns it
    // unchanged, but must still remove this value.
    ASSERT_TRUE(wt::RegWriteString(HKEY_CURRENT_USER, kSuiteKey, L"szStorageCard", L"\\Card"));
    ShellSettings again;
    EXPECT_EQ(1, Nls.GetSettingsD(&again));
    EXPECT_EQ(Bytes(&s, sizeof(s)), Bytes(&again, sizeof(again)));
    std::wstring card;
    EXPECT_FALSE(wt::RegReadString(HKEY_CURRENT_USER, kSuiteKey, L"szStorageCard", &card));
}

TEST_F(Settings, StoredRecordIsKeptWithPerFieldDefaultsAndNotRewritten) {
    // Fields left at zero here show which zeros are replaced on reading. iconTop and idleTimeout
    // stay 0, while word18 becomes 160, dragTime 5 and trayActions 0x82.
    ShellSettings stored = {};
    stored.iconLeft = 40;
    stored.iconSpacingX = 100;
    stored.lastPage = 7;
    stored.background = 0x123456;
    stored.startFlags = SETTINGS_START_BEST_COLOR | 0x0002;
    stored.shell130 = 99;
    // bandWidth1 is 0, so the whole group takes its defaults and this 50 is read back as 239.
    stored.bandWidth2 = 50;  // the four band words follow the first one
    stored.gestures[5] = 77; // and the last gesture word follows the one at 44
    ASSERT_TRUE(wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", REG_BINARY, &stored,
                                  sizeof(stored)));
    ShellSettings s;
    EXPECT_EQ(1, Nls.GetSettingsD(&s));
    EXPECT_EQ(40, s.iconLeft);
    EXPECT_EQ(0, s.iconTop);
    EXPECT_EQ(100, s.iconSpacingX);
    EXPECT_EQ(7, s.lastPage);
    EXPECT_EQ(0x123456u, s.background);
    EXPECT_EQ(0x0002, s.startFlags); // best colour only on 8 bits per pixel
    EXPECT_EQ(99, s.shell130);
    EXPECT_EQ(160, s.word18);
    EXPECT_EQ(5, s.dragTime);
    EXPECT_EQ(0x82, s.trayActions);
    EXPECT_EQ(0, s.idleTimeout);
    EXPECT_EQ(1, s.bandWidth1);
    EXPECT_EQ(239, s.bandWidth2);
    EXPECT_EQ(21140, s.gestures[4]);
    EXPECT_EQ(660, s.gestures[5]);
    // The defaults are filled in only in the caller's copy; the registry still holds the zeros and
    // the colour flag.
    EXPECT_EQ(Bytes(&stored, sizeof(stored)), Stored(L"riRegInfo"));
}

TEST_F(Settings, ImpossiblePageGivesDefaultsInMemoryOnly) {
    // 600 seconds must come back as 10 minutes, which shows that the default follows the device's
    // setting and is not a fixed 3.
    ASSERT_TRUE(wt::RegWriteDword(HKEY_LOCAL_MACHINE, CE_DEVICE_KEY, L"BatteryIdleTimeout", 600));
    ShellSettings stored = {};
    stored.iconLeft = 50;
    // Page 9 discards the whole record, not just this field: iconLeft is read back as 21 and not
    // as 50. Page 7 in the test above is still accepted.
    stored.lastPage = 9;
    ASSERT_TRUE(wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", REG_BINARY, &stored,
                                  sizeof(stored)));
    ShellSettings s;
    EXPECT_EQ(1, Nls.GetSettingsD(&s));
    ExpectNewRecordDefaults(s, 10);
    EXPECT_EQ(Bytes(&stored, sizeof(stored)), Stored(L"riRegInfo"));
}

TEST_F(Settings, ShortRecordKeepsItsFieldsWithZerosBehind) {
    ShellSettings stored = {};
    stored.iconLeft = 33;
    stored.iconTop = 44;
    stored.flags = 0x2001;
    stored.background = 0xABCDEF;
    stored.bandWidth1 = 120;
    stored.gestures[4] = 5;
    // Only the first 70 bytes are stored, so the fields behind them have no stored value and start
    // from zero.
    ASSERT_TRUE(
        wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", REG_BINARY, &stored, 70));
    ShellSettings s;
    EXPECT_EQ(1, Nls.GetSettingsD(&s));
    EXPECT_EQ(33, s.iconLeft);
    EXPECT_EQ(44, s.iconTop);
    EXPECT_EQ(0x2001, s.flags);
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), s.background); // taken again from the platform
    EXPECT_EQ(2, s.word84);
    EXPECT_EQ(120, s.bandWidth1); // a set word keeps the words behind it as stored
    // In the test above an unset first word brought 239 here. Now bandWidth1 is 120, so the group
    // counts as set and the 0 stays; gestures[4] does the same for gestures[5].
    EXPECT_EQ(0, s.bandWidth2);
    EXPECT_EQ(5, s.gestures[4]);
    EXPECT_EQ(0, s.gestures[5]);
    EXPECT_EQ(70u, Stored(L"riRegInfo").size()); // read cleanly: stored as it was
}

TEST_F(Settings, LongRecordKeepsItsFirst132Bytes) {
    std::string stored(200, '\0');
    // The record is laid over the front of a longer buffer, so its fields can be set by name.
    ShellSettings *record = (ShellSettings *)&stored[0];
    record->iconLeft = 60;
    record->lastPage = 3;
    record->word84 = 9;
    // A mark beyond byte 132, which must be gone from the stored value afterwards.
    stored[150] = 'x';
    ASSERT_TRUE(wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", REG_BINARY,
                                  stored.data(), (DWORD)stored.size()));
    ShellSettings s;
    EXPECT_EQ(1, Nls.GetSettingsD(&s));
    EXPECT_EQ(60, s.iconLeft);
    EXPECT_EQ(3, s.lastPage);
    EXPECT_EQ(9, s.word84);
    // Unlike a short record, a long one is written back, cut to the size of the structure.
    EXPECT_EQ(Bytes(&s, sizeof(s)), Stored(L"riRegInfo"));
}

using Stub = NlsLibraryTest;

TEST_F(Stub, FreshRecordUntilOneIsStored) {
    StubInfo fresh;
    for (BYTE acLine : {1, 0}) { // the power status as the platform reports it now
        wt::SetBattery(acLine, 1, 80);
        // Refilled on each pass, so the second acLine cannot be left over from the first.
        memset(&fresh, 0x55, sizeof(fresh));
        EXPECT_EQ(1, Nls.GetStubInfo(&fresh));
        EXPECT_EQ(acLine, fresh.acLine);
    }
    EXPECT_EQ(10, fresh.rechargeFactor);
    EXPECT_EQ(0, fresh.flags);
    EXPECT_EQ(0, fresh.captureNumber);
    // Both times in a fresh record come from the same moment.
    EXPECT_EQ(fresh.lastUpdate.low, fresh.powerConnected.low);
    EXPECT_NE(0u, fresh.lastUpdate.high);
    // The last reserved byte stands for the tail of the record: it must be cleared and not keep
    // the 0x55 filler.
    EXPECT_EQ(0, fresh.reserved40[63]);
    // Unlike GetSettingsD, this read does not store the record it makes up; only SetStubInfo does.
    EXPECT_TRUE(Stored(L"siStubInfo").empty());

    fresh.flags = 1;
    fresh.captureNumber = 42;
    EXPECT_EQ(1, Nls.SetStubInfo(&fresh));
    EXPECT_EQ(Bytes(&fresh, sizeof(fresh)), Stored(L"siStubInfo"));
    StubInfo read;
    EXPECT_EQ(1, Nls.GetStubInfo(&read));
    EXPECT_EQ(Bytes(&fresh, sizeof(fresh)), Bytes(&read, sizeof(read)));
}

// Two writers, each counting its own field of the stub record up through the locked update,
// thousands of times at once: neither loses an update to the other.
struct StubCounter {
    int field; // 0 the used time, 1 the low half of the connection time
    int edits;
    static int WINAPI Count(StubInfo *r, void *context) {
        if (((StubCounter *)context)->field == 0)
            r->batteryTimeMs++;
        else
            r->powerConnected.low++;
        return 1;
    }
    static DWORD WINAPI Run(void *context) {
        StubCounter *c = (StubCounter *)context;
        for (int i = 0; i < c->edits; i++)
            if (!Nls.UpdateStubInfo(Count, c))
                return 1;
        return 0;
    }
};

TEST_F(Stub, TwoWritersLoseNoUpdate) {
    StubInfo start = {};
    start.captureNumber = 7;
    ASSERT_EQ(1, Nls.SetStubInfo(&start));
    const int kEdits = 2000;
    StubCounter counters[2] = {{0, kEdits}, {1, kEdits}};
    HANDLE writers[2];
    for (int i = 0; i < 2; i++)
        writers[i] = CreateThread(NULL, 0, StubCounter::Run, &counters[i], 0, NULL);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(2, writers, TRUE, 240000));
    for (HANDLE w : writers) {
        DWORD code = 1;
        GetExitCodeThread(w, &code);
        EXPECT_EQ(0u, code);
        CloseHandle(w);
    }
    StubInfo end;
    Nls.GetStubInfo(&end);
    EXPECT_EQ((uint32_t)kEdits, end.batteryTimeMs);
    EXPECT_EQ((uint32_t)kEdits, end.powerConnected.low);
    EXPECT_EQ(7, end.captureNumber);
}

// An edit that answers 0 leaves the stored record as it was.
static int WINAPI DeclineEdit(StubInfo *r, void *) {
    r->batteryTimeMs = 99;
    return 0;
}

TEST_F(Stub, AnEditThatDeclinesStoresNothing) {
    StubInfo start = {};
    start.batteryTimeMs = 5;
    ASSERT_EQ(1, Nls.SetStubInfo(&start));
    EXPECT_EQ(0, Nls.UpdateStubInfo(DeclineEdit, NULL));
    EXPECT_EQ(Bytes(&start, sizeof(start)), Stored(L"siStubInfo"));
}

// A writer that ends between its read and its write leaves the lock abandoned: the next
// writer takes it over at once and its update is stored.
static int WINAPI EndInsideTheEdit(StubInfo *r, void *) {
    r->batteryTimeMs = 99;
    ExitThread(0);
}

static DWORD WINAPI EndingWriter(void *) {
    Nls.UpdateStubInfo(EndInsideTheEdit, NULL);
    return 1;
}

TEST_F(Stub, AWriterThatEndsHoldingTheLockHoldsUpNoOther) {
    StubInfo start = {};
    ASSERT_EQ(1, Nls.SetStubInfo(&start));
    HANDLE writer = CreateThread(NULL, 0, EndingWriter, NULL, 0, NULL);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(writer, 10000));
    CloseHandle(writer);
    StubCounter counter = {0, 1};
    DWORD before = GetTickCount();
    EXPECT_EQ(1, Nls.UpdateStubInfo(StubCounter::Count, &counter));
    EXPECT_LT(GetTickCount() - before, 2000u);
    StubInfo end;
    Nls.GetStubInfo(&end);
    EXPECT_EQ(1u, end.batteryTimeMs);
}

using Fonts = NlsLibraryTest;

TEST_F(Fonts, DefaultsWhenNothingIsStored) {
    const struct {
        // The size and weight depend on the usage: 7 is the one bold case here, at 16, while 9, 12
        // and 16 are one unit smaller than the rest.
        int id;
        int height;
        int weight;
    } cases[] = {{0, 14, 400}, {3, 14, 400}, {4, 14, 400},  {7, 16, 700},
                 {8, 14, 400}, {9, 13, 400}, {12, 13, 400}, {16, 13, 400}};
    for (auto c : cases) {
        SysFontSetting f;
        memset(&f, 0x55, sizeof(f));
        EXPECT_EQ(1, Nls.GetSetSysFontID(c.id, &f, 0)) << c.id;
        EXPECT_EQ(std::wstring(L"Tahoma"), (const wchar_t *)f.face) << c.id;
        EXPECT_EQ(c.height, f.height) << c.id;
        EXPECT_EQ(0, f.italic) << c.id;
        EXPECT_EQ(c.weight, f.weight) << c.id;
        EXPECT_EQ(0, f.charSet) << c.id;
    }
}

TEST_F(Fonts, StoredSettingsRoundTripInTheirKeys) {
    SysFontSetting f = {};
    // 24 bytes are the 11 letters and the NUL. The rest of face is zero from the initialiser, as
    // it is in back, so the byte comparison below can cover the whole structure.
    memcpy(f.face, L"Courier New", 24);
    f.height = 11;
    f.italic = 1;
    f.weight = 700;
    f.charSet = 136;
    // The two usages cover both places of storage: 12 goes to the suite's own key under the
    // current user, 1 to the system's menu font under the local machine.
    EXPECT_EQ(1, Nls.GetSetSysFontID(12, &f, 1));
    EXPECT_EQ(1, Nls.GetSetSysFontID(1, &f, 1));
    DWORD v = 0;
    ASSERT_TRUE(
        wt::RegReadDword(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Fonts\\PushFnt", L"Wt", &v));
    EXPECT_EQ(700u, v);
    std::wstring name;
    ASSERT_TRUE(wt::RegReadString(HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE\\Menu\\BarFnt", L"Nm", &name));
    EXPECT_EQ(L"Courier New", name);
    SysFontSetting back = {};
    EXPECT_EQ(1, Nls.GetSetSysFontID(12, &back, 0));
    EXPECT_EQ(Bytes(&f, sizeof(f)), Bytes(&back, sizeof(back)));
    // A stored face with a missing number leaves that field as the caller had it.
    ASSERT_TRUE(wt::RegWriteString(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Fonts\\TextFnt", L"Nm",
                                   L"Arial"));
    // Usage 16 reads the TextFnt key, which now holds a face but no numbers. The 77 must survive:
    // once a face is stored, the default height of 13 is no longer filled in.
    SysFontSetting partial = {};
    partial.height = 77;
    EXPECT_EQ(1, Nls.GetSetSysFontID(16, &partial, 0));
    EXPECT_EQ(std::wstring(L"Arial"), (const wchar_t *)partial.face);
    EXPECT_EQ(77, partial.height);
}

TEST_F(Fonts, IdsOutsideTheUsagesDoNothing) {
    // The usages run from 0 to 16, so -1 and 17 lie just outside at either end. The answer is 1
    // even for these, so it does not tell a caller whether the number was known.
    for (int id : {-1, 17, 1000}) {
        SysFontSetting f;
        memset(&f, 0x55, sizeof(f));
        // Taken before both calls, to show that neither the read nor the write touches the
        // caller's structure.
        std::string before = Bytes(&f, sizeof(f));
        EXPECT_EQ(1, Nls.GetSetSysFontID(id, &f, 0)) << id;
        EXPECT_EQ(1, Nls.GetSetSysFontID(id, &f, 1)) << id;
        EXPECT_EQ(before, Bytes(&f, sizeof(f))) << id;
    }
}

using PathsAndScreen = NlsLibraryTest;

TEST_F(PathsAndScreen, FileNamesExtensionsAndTheModuleFolder) {
    EXPECT_EQ(std::wstring(L"calc.exe"), Nls.GetFileName(L"\\Windows\\calc.exe"));
    EXPECT_EQ(std::wstring(L"calc.exe"), Nls.GetFileName(L"calc.exe"));
    // The extension is the text behind the last dot, wherever that dot stands, and it is put into
    // lower case inside the path itself; a path without a dot gives an empty text and stays as it
    // was.
    const struct {
        const wchar_t *path;
        const wchar_t *ext;
        const wchar_t *after;
    } cases[] = {
        {L"\\My Documents\\Photo.JPG", L"jpg", L"\\My Documents\\Photo.jpg"},
        {L"\\Windows\\Readme", L"", L"\\Windows\\Readme"},
        {L"\\My.Dir\\Readme", L"dir\\readme", L"\\My.dir\\readme"},
        {L"archive.tar.GZ", L"gz", L"archive.tar.gz"},
    };
    for (auto c : cases) {
        wchar_t path[64];
        // The path has to be a writable copy, because the call changes it in place: "Photo.JPG"
        // becomes "Photo.jpg".
        wcscpy(path, c.path);
        EXPECT_EQ(std::wstring(c.ext), Nls.GetFileExt(path)) << c.path;
        EXPECT_EQ(std::wstring(c.after), path);
    }
    wchar_t folder[MAX_PATH];
    EXPECT_EQ(1, Nls.GetOurPathD(folder, Nls.library));
    // Compared without regard to case; the closing backslash is part of the result, so a file name
    // can be appended directly.
    EXPECT_EQ(0, lstrcmpiW(L"C:\\Program Files\\Marlin\\", folder)) << folder;
}

TEST_F(PathsAndScreen, ColourModeOfTheDeviceScreenAndVersion) {
    DWORD size[2] = {};
    // The 9 is neither 0 nor 1, so a flag that the call does not write fails the test.
    BYTE color = 9, v211 = 9, v30 = 9;
    EXPECT_EQ(16, Nls.GetColorModeD(size, &color, &v211, &v30));
    EXPECT_EQ(240u, size[0]);
    EXPECT_EQ(320u, size[1]);
    EXPECT_EQ(1, color);
    EXPECT_EQ(1, v211);
    EXPECT_EQ(1, v30);
    // Version 2.11 still sets the first version flag but clears the second, while the device's own
    // version above sets both.
    wt::SetPlatformVersion(L"2.11");
    EXPECT_EQ(16, Nls.GetColorModeD(size, &color, &v211, &v30));
    EXPECT_EQ(1, v211);
    EXPECT_EQ(0, v30);
    ShellSettings s = {};
    EXPECT_EQ(1, Nls.SetVars(0, &s));
}

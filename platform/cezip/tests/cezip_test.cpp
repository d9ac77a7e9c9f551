// cezip.dll in a device, reading archives made by Info-ZIP zip and Python's zipfile: listings
// as FindFirstFileW gives them, members byte for byte, missing members, damaged archives.
#include <gtest/gtest.h>
#include <stdio.h>
#include "cezip_helpers.h"

using namespace zt;

// All six archives are checked against the one unpacked tree, so a difference between packers or
// storage forms shows up as the failure of one archive.
TEST(CezipRead, InfoZipAndPythonArchivesListAndReadBackByteForByte) {
    for (const wchar_t *name : {L"infozip-deflate.zip", L"infozip-store.zip", L"infozip-stream.zip",
                                L"python-deflate.zip", L"python-store.zip", L"python-stream.zip"}) {
        // The checks run inside a helper, where a failure would give only the helper's line; the
        // trace adds which archive was being read.
        SCOPED_TRACE(testing::Message() << name);
        ExpectArchiveHoldsTree(std::wstring(FIXTURES) + name, FIXTURES L"tree\\");
    }
}

// Info-ZIP names what it read from a pipe "-" and ends the archive with zip64 records.
TEST(CezipRead, AnInfoZipArchiveOfAPipeListsAndReads) {
    std::string want, got;
    ASSERT_TRUE(wt::ReadFileBytes(FIXTURES L"tree\\big.txt", &want));
    WIN32_FIND_DATAW fd;
    HANDLE h = ZipFindFirstFile(FIXTURES L"infozip-stdin.zip\\*.*", &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_STREQ(L"-", fd.cFileName);
    // Only the low half of the size is compared, so the fixture has to stay below 4 GB.
    EXPECT_EQ(want.size(), fd.nFileSizeLow);
    // The archive holds a single member, so the step after the first match has to fail.
    EXPECT_FALSE(ZipFindNextFile(h, &fd));
    ZipFindClose(h);
    HANDLE a = OpenArchive(FIXTURES L"infozip-stdin.zip");
    ASSERT_NE(INVALID_HANDLE_VALUE, a);
    EXPECT_TRUE(ReadWhole(a, L"-", &got));
    // Compared as a bool so that a mismatch does not print both whole texts into the log.
    EXPECT_TRUE(got == want);
    EXPECT_TRUE(ZipCloseHandle(a));
}

TEST(CezipRead, EntriesAreReportedAsFindFirstFileReportsThem) {
    WIN32_FIND_DATAW fd;
    // A path without wildcards is a search too: it gives exactly one entry, and cFileName carries
    // the last component alone, without its folders.
    HANDLE h = ZipFindFirstFile(FIXTURES L"infozip-deflate.zip\\sub\\deeper\\zeros.bin", &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_STREQ(L"zeros.bin", fd.cFileName);
    EXPECT_EQ(100000u, fd.nFileSizeLow);
    EXPECT_EQ(0u, fd.nFileSizeHigh);
    // For a file only the directory bit has to be clear, other bits are free. The folder further
    // down must have the directory bit and nothing else.
    EXPECT_FALSE(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_FALSE(ZipFindNextFile(h, &fd));
    EXPECT_TRUE(ZipFindClose(h));
    // Info-ZIP keeps the file's modification time (UTC, to the second) for every member.
    h = ZipFindFirstFile(FIXTURES L"infozip-deflate.zip\\readme.txt", &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    // The search can be closed before its result is used, because fd is the caller's own structure
    // and was filled by the find call.
    ZipFindClose(h);
    // The expected time is read from the file under CEZIP_HOST_TREE, so no date is written into
    // the test.
    HANDLE host = CreateFileW(CEZIP_HOST_TREE L"readme.txt", GENERIC_READ, FILE_SHARE_READ, NULL,
                              OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, host);
    FILETIME written;
    ASSERT_TRUE(GetFileTime(host, NULL, NULL, &written));
    CloseHandle(host);
    // FILETIME counts units of 100 ns. The two halves are joined to 64 bits before the division,
    // which drops the fraction of a second: 15,000,000 units (1.5 s) and 10,000,000 units both
    // give 1.
    auto seconds = [](FILETIME t) {
        return (((ULONGLONG)t.dwHighDateTime << 32) | t.dwLowDateTime) / 10000000ull;
    };
    // The one stored time has to appear in both fields, as creation and as last write time.
    EXPECT_EQ(seconds(written), seconds(fd.ftCreationTime));
    EXPECT_EQ(seconds(written), seconds(fd.ftLastWriteTime));
    h = ZipFindFirstFile(FIXTURES L"infozip-deflate.zip\\sub", &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    EXPECT_STREQ(L"sub", fd.cFileName);
    EXPECT_EQ((DWORD)FILE_ATTRIBUTE_DIRECTORY, fd.dwFileAttributes);
    EXPECT_EQ(0u, fd.nFileSizeLow);
    // The high half steps once every 2^32 units, about 429 seconds from the start of 1601, so any
    // present-day date makes it non-zero. A zero here would mean that the folder got no time at
    // all.
    EXPECT_NE(0u, fd.ftCreationTime.dwHighDateTime);
    EXPECT_EQ(fd.ftCreationTime.dwLowDateTime, fd.ftLastWriteTime.dwLowDateTime);
    ZipFindClose(h);
}

// Without a stored UTC time, the member's DOS date and time are local time.
TEST(CezipRead, DosTimesAreTakenAsLocalTime) {
    std::string stamp;
    ASSERT_TRUE(wt::ReadFileBytes(FIXTURES L"python-time.txt", &stamp));
    int y, mo, d, h, mi, s;
    // All six numbers must be parsed, or the comparisons below would use uninitialised values.
    ASSERT_EQ(6, sscanf(stamp.c_str(), "%d %d %d %d %d %d", &y, &mo, &d, &h, &mi, &s));
    WIN32_FIND_DATAW fd;
    HANDLE find = ZipFindFirstFile(FIXTURES L"python-deflate.zip\\readme.txt", &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, find);
    ZipFindClose(find);
    FILETIME local;
    SYSTEMTIME t;
    // The reported time is UTC. Taking it back to local time with the device's own zone undoes the
    // conversion made for the listing, so the test holds in any time zone.
    ASSERT_TRUE(FileTimeToLocalFileTime(&fd.ftCreationTime, &local));
    ASSERT_TRUE(FileTimeToSystemTime(&local, &t));
    EXPECT_EQ(y, t.wYear);
    EXPECT_EQ(mo, t.wMonth);
    EXPECT_EQ(d, t.wDay);
    EXPECT_EQ(h, t.wHour);
    EXPECT_EQ(mi, t.wMinute);
    // DOS times count seconds in steps of two, so an odd second is rounded down: 37 / 2 * 2 is 36.
    EXPECT_EQ(s / 2 * 2, t.wSecond);
}

TEST(CezipRead, MemberNamesAreFoundAsTheCallersWriteThem) {
    HANDLE a = OpenArchive(FIXTURES L"python-deflate.zip");
    ASSERT_NE(INVALID_HANDLE_VALUE, a);
    // One string takes each read in turn, so the comparisons hold only if a read replaces what the
    // last one left.
    std::string bytes;
    // A leading separator and a difference in case must both lead to the same member.
    for (const wchar_t *name : {L"readme.txt", L"\\readme.txt", L"README.TXT"}) {
        EXPECT_TRUE(ReadWhole(a, name, &bytes)) << name;
        EXPECT_EQ("Wren zip fixture\r\n", bytes) << name;
    }
    // Inside a path, backslash and slash are equal.
    for (const wchar_t *name : {L"sub\\one.txt", L"\\sub\\one.txt", L"sub/one.txt"}) {
        EXPECT_TRUE(ReadWhole(a, name, &bytes)) << name;
        EXPECT_EQ("one\r\n", bytes) << name;
    }
    EXPECT_TRUE(ZipCloseHandle(a));
}

TEST(CezipRead, AMissingMemberAnswersMinusOne) {
    HANDLE a = OpenArchive(FIXTURES L"infozip-deflate.zip");
    ASSERT_NE(INVALID_HANDLE_VALUE, a);
    // Besides names that do not exist, the list holds a folder with and without its trailing
    // separator, which cannot be opened as a file, and two names that are empty once the separator
    // is dropped.
    for (const wchar_t *name : {L"Marlin.thm", L"sub", L"sub\\", L"sub\\two.txt", L"", L"\\"}) {
        // Cleared in each round, so that the code left by the round before cannot satisfy the
        // check below.
        SetLastError(0);
        HANDLE m = ZipCreateFile(a, name, GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
        EXPECT_EQ((HANDLE)-1, m) << name;
        EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, GetLastError()) << name;
    }
    EXPECT_TRUE(ZipCloseHandle(a));
    WIN32_FIND_DATAW fd;
    // A pattern that matches nothing fails at the first call; there is no empty search to step
    // through.
    EXPECT_EQ((HANDLE)-1, ZipFindFirstFile(FIXTURES L"infozip-deflate.zip\\*.xyz", &fd));
    EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, GetLastError());
    EXPECT_EQ((HANDLE)-1, ZipFindFirstFile(FIXTURES L"nothere.zip\\*.*", &fd));
    EXPECT_EQ((HANDLE)-1, OpenArchive(FIXTURES L"nothere.zip"));
}

// Each damaged archive fails at one step and never takes the caller down.
TEST(CezipRead, DamagedArchivesAnswerFailureWithoutACrash) {
    // Each case names the first step that must fail. The checks below compare every step with it
    // in both directions, so a case that fails too early is caught as well as one that passes.
    enum Step { Open, Member, Read, Sound };
    const struct {
        const wchar_t *file;
        Step fails;
    } cases[] = {
        {L"empty.zip", Open},
        {L"garbage.zip", Open},
        {L"no-end.zip", Open},
        {L"cut-in-central.zip", Open},
        {L"cut-in-data.zip", Open},
        {L"end-offset-out.zip", Open},
        {L"end-count-large.zip", Open},
        {L"central-signature.zip", Open},
        {L"central-name-long.zip", Open},
        {L"local-offset-out.zip", Open},
        {L"local-signature.zip", Member},
        {L"method-unknown.zip", Member},
        {L"encrypted.zip", Member},
        {L"data-flipped.zip", Read},
        {L"size-larger.zip", Read},
        {L"crc-wrong.zip", Read},
        {L"sound.zip", Sound},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.file);
        std::wstring path = std::wstring(FIXTURES L"damaged\\") + c.file;
        // A fixture that is not there would also fail at the open and so pass as an Open case;
        // this rules that out.
        ASSERT_TRUE(wt::FileExists(path));
        WIN32_FIND_DATAW fd;
        // The search opens the archive by its path on its own, and has to reach the same verdict
        // as OpenArchive below.
        HANDLE find = ZipFindFirstFile((path + L"\\*.*").c_str(), &fd);
        EXPECT_EQ(c.fails == Open, find == INVALID_HANDLE_VALUE);
        if (find != INVALID_HANDLE_VALUE)
            ZipFindClose(find);
        HANDLE a = OpenArchive(path);
        EXPECT_EQ(c.fails == Open, a == INVALID_HANDLE_VALUE);
        if (a == INVALID_HANDLE_VALUE)
            continue;
        HANDLE m = ZipCreateFile(a, L"text.txt", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
        EXPECT_EQ(c.fails == Member, m == INVALID_HANDLE_VALUE);
        if (m != INVALID_HANDLE_VALUE) {
            ZipCloseHandle(m);
            std::string bytes;
            // For a Read case the member opens without complaint and the damage shows only while
            // its data is read.
            EXPECT_EQ(c.fails == Sound, ReadWhole(a, L"text.txt", &bytes));
            if (c.fails == Read) {
                // Either code will do, as damage may stop the decoding or show only in the
                // checksum at the end.
                EXPECT_TRUE(GetLastError() == ERROR_CRC || GetLastError() == ERROR_INVALID_DATA);
            }
        }
        EXPECT_TRUE(ZipCloseHandle(a));
    }
}

TEST(CezipRead, SearchesWorkWhileTheArchiveIsOpenWithoutSharing) {
    // Stays open through both searches. The second one depends on it, as its pattern names no
    // archive.
    HANDLE a = OpenArchive(FIXTURES L"python-store.zip");
    ASSERT_NE(INVALID_HANDLE_VALUE, a);
    WIN32_FIND_DATAW fd;
    HANDLE h = ZipFindFirstFile(FIXTURES L"python-store.zip\\sub\\*.*", &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    ZipFindClose(h);
    // A folder alone, without the archive's path, is taken inside the open archive.
    h = ZipFindFirstFile(L"\\sub\\deeper\\*.*", &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    // The first call has already filled fd, so the loop records an entry before it asks for the
    // next.
    Listing got;
    do
        got[fd.cFileName].size = fd.nFileSizeLow;
    while (ZipFindNextFile(h, &fd));
    ZipFindClose(h);
    // Counted before the two lookups below, because operator[] would add a name that is missing.
    EXPECT_EQ(2u, got.size());
    EXPECT_EQ(100000u, got[L"zeros.bin"].size);
    EXPECT_EQ(300u, got[L"small.bin"].size);
    EXPECT_TRUE(ZipCloseHandle(a));
    // The same pattern fails once the archive is closed, as there is no open archive left to take
    // the folder from.
    EXPECT_EQ((HANDLE)-1, ZipFindFirstFile(L"\\sub\\deeper\\*.*", &fd));
}

TEST(CezipRead, HandlesAreCheckedAndMembersCloseWithTheirArchive) {
    HANDLE a = OpenArchive(FIXTURES L"infozip-deflate.zip");
    ASSERT_NE(INVALID_HANDLE_VALUE, a);
    HANDLE m = ZipCreateFile(a, L"big.txt", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, m);
    char buf[100];
    DWORD got = 0;
    // Reading a part first leaves the member in the middle of its data when the archive is closed
    // under it.
    EXPECT_TRUE(ZipReadFile(m, buf, sizeof(buf), &got, NULL));
    EXPECT_EQ(100u, got);
    EXPECT_EQ((HANDLE)-1,
              ZipCreateFile(a, L"big.txt", GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL));
    EXPECT_FALSE(ZipWriteFile(m, buf, 1, &got, NULL)); // members of a read archive are read
    // This closes m as well. From here on both handles are stale, and each later use must be
    // refused, a second close included.
    EXPECT_TRUE(ZipCloseHandle(a));
    // Set to a value other than 0 to show that a failing read resets the count itself.
    got = 7;
    EXPECT_FALSE(ZipReadFile(m, buf, sizeof(buf), &got, NULL));
    EXPECT_EQ((DWORD)ERROR_INVALID_HANDLE, GetLastError());
    EXPECT_EQ(0u, got);
    EXPECT_FALSE(ZipCloseHandle(m));
    EXPECT_FALSE(ZipCloseHandle(a));
    EXPECT_FALSE(ZipCloseHandle(NULL));
    EXPECT_FALSE(ZipCloseHandle(INVALID_HANDLE_VALUE));
    // The address of a local buffer is readable memory but was never given out as a handle, so it
    // must be recognised as foreign by each function that takes one.
    EXPECT_EQ((HANDLE)-1, ZipCreateFile((HANDLE)buf, L"big.txt", GENERIC_READ, 0, NULL,
                                        OPEN_EXISTING, 0, NULL));
    WIN32_FIND_DATAW fd;
    EXPECT_FALSE(ZipFindNextFile((HANDLE)buf, &fd));
    EXPECT_FALSE(ZipFindClose((HANDLE)buf));
}

TEST(CezipRead, TwoMembersReadAtOnceKeepTheirOwnPlaces) {
    HANDLE a = OpenArchive(FIXTURES L"infozip-deflate.zip");
    ASSERT_NE(INVALID_HANDLE_VALUE, a);
    HANDLE m1 = ZipCreateFile(a, L"big.txt", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    HANDLE m2 = ZipCreateFile(a, L"random.bin", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, m1);
    ASSERT_NE(INVALID_HANDLE_VALUE, m2);
    std::string s1, s2, want1, want2;
    char buf[1000];
    // Both counts start at 1 only to enter the loop. It runs until both reads give 0 in one round,
    // so the member that ends first is read again at its end, which must succeed with 0 bytes.
    DWORD got1 = 1, got2 = 1;
    while (got1 || got2) {
        // The block sizes differ so that the two positions drift apart: after ten full rounds they
        // are 9990 and 10000.
        ASSERT_TRUE(ZipReadFile(m1, buf, 999, &got1, NULL));
        s1.append(buf, got1);
        ASSERT_TRUE(ZipReadFile(m2, buf, 1000, &got2, NULL));
        s2.append(buf, got2);
    }
    ASSERT_TRUE(wt::ReadFileBytes(FIXTURES L"tree\\big.txt", &want1));
    ASSERT_TRUE(wt::ReadFileBytes(FIXTURES L"tree\\random.bin", &want2));
    EXPECT_TRUE(s1 == want1);
    EXPECT_TRUE(s2 == want2);
    EXPECT_TRUE(ZipCloseHandle(m1));
    EXPECT_TRUE(ZipCloseHandle(m2));
    EXPECT_TRUE(ZipCloseHandle(a));
}

TEST(CezipRead, Utf8NamesComeBackAsUnicode) {
    WIN32_FIND_DATAW fd;
    HANDLE h = ZipFindFirstFile(FIXTURES L"python-utf8.zip\\*.*", &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    // The pattern shows the top level only, so the first entry is the folder and not the file
    // inside it.
    EXPECT_STREQ(L"Caf\u00e9", fd.cFileName);
    EXPECT_TRUE(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    ZipFindClose(h);
    HANDLE a = OpenArchive(FIXTURES L"python-utf8.zip");
    std::string bytes;
    // The folder is asked for with a small c although it is listed with a capital, and with a
    // separator in front.
    EXPECT_TRUE(ReadWhole(a, L"\\caf\u00e9\\\u00dcber.txt", &bytes));
    // The literal is split because a hex escape takes every hex digit that follows: the b and e of
    // "ber" would become part of \xbc.
    EXPECT_EQ("caf\xc3\xa9 \xc3\xbc"
              "ber alles",
              bytes);
    ZipCloseHandle(a);
}

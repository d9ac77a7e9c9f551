// The name checks that keep extracted entries inside their folder, the list of refused
// stored names, and the selection list's record layout.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "unzipname.h"
#include "unzipsellist.h"

// Exercises the name rules and two data structures of the unzipper directly, with no archive or
// window involved. The first two tests run tables of names through the check for wide names and
// the check for stored bytes. The next two fill a list of refused paths and look paths up in it,
// in small and in large numbers. The last two build selection records in a buffer, finish it into
// one block and read that back; the finished block belongs to the test, which frees it.
TEST(UnzipNames, RelativeNamesThatLeaveTheFolderAreUnsafe) {
    struct Case {
        const wchar_t *name;
        int safe;
    };
    // A part made only of dots and blanks is refused, while dots inside a longer part, as in
    // "a..b.txt", are fine. A colon or a leading separator refuses the name, and so does an empty
    // part, though one closing backslash is allowed. Device names count up to the first dot, with
    // blanks before it ignored: "com1 .log" is refused, "com10" is not.
    const Case cases[] = {
        {L"readme.txt", 1},
        {L"sub\\one.txt", 1},
        {L"a..b.txt", 1},
        {L"..a", 1},
        {L"My Notes.txt", 1},
        {L"sub\\", 1},
        {L"..", 0},
        {L"..\\evil.txt", 0},
        {L"sub\\..\\..\\x", 0},
        {L".\\x", 0},
        {L"\\Windows\\x", 0},
        {L"/Windows/x", 0},
        {L"C:\\evil.txt", 0},
        {L"C:evil.txt", 0},
        {L"a:stream", 0},
        {L"...\\x", 0},
        {L".. \\x", 0},
        {L"sub\\\\x", 0},
        {L"", 0},
        {L"sub\\ . \\x", 0},
        // Devices, alone or with an extension, in any folder and any case.
        {L"NUL", 0},
        {L"aux.txt", 0},
        {L"sub\\Con", 0},
        {L"com1 .log", 0},
        {L"LPT9.tar.gz", 0},
        {L"conout$", 0},
        {L"nul\\x.txt", 0},
        {L"auxiliary.txt", 1},
        {L"com0", 1},
        {L"com10", 1},
        {L"null.txt", 1},
        {L"my.nul", 1},
    };
    // The name is narrowed for the failure message; the table is plain ASCII, so nothing is lost.
    for (const Case &c : cases)
        EXPECT_EQ(c.safe, UnzipNameIsSafe(c.name))
            << (const char *)std::string(c.name, c.name + wcslen(c.name)).c_str();
}

TEST(UnzipNames, StoredNamesAreCheckedAsTheirBytesStand) {
    struct Case {
        const char *name;
        int safe;
    };
    // Both slashes separate parts here, and bytes above 0x7F are accepted. The length is passed
    // separately, without the closing NUL.
    const Case cases[] = {
        {"readme.txt", 1},
        {"sub/", 1},
        {"sub/one.txt", 1},
        {"Caf\xc3\xa9/x", 1},
        {"../evil.txt", 0},
        {"/Windows/e", 0},
        {"\\Windows\\e", 0},
        {"C:/evil.txt", 0},
        {"sub/../../e", 0},
        {"sub//e", 0},
        {"", 0},
        {"aux.txt", 0},
        {"sub/NUL", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.safe, UnzipStoredNameIsSafe((const uint8_t *)c.name, strlen(c.name))) << c.name;
}

// Slash direction, a leading separator and case make no difference, but the whole path must match:
// "/Windows/evil.txt" is found as "windows\EVIL.TXT", while its folder alone or a longer name is
// not.
TEST(UnzipNames, RefusedPathsMatchInTheLibrarysFormWithoutRegardToCase) {
    UnzipRefused refused = {};
    ASSERT_EQ(1, UnzipRefuseAdd(&refused, L"/Windows/evil.txt"));
    ASSERT_EQ(1, UnzipRefuseAdd(&refused, L"../x.txt"));
    EXPECT_EQ(2u, refused.count);
    EXPECT_EQ(1, UnzipIsRefused(&refused, L"\\Windows\\evil.txt"));
    EXPECT_EQ(1, UnzipIsRefused(&refused, L"windows\\EVIL.TXT"));
    EXPECT_EQ(1, UnzipIsRefused(&refused, L"\\..\\x.txt"));
    EXPECT_EQ(0, UnzipIsRefused(&refused, L"\\Windows"));
    EXPECT_EQ(0, UnzipIsRefused(&refused, L"\\Windows\\evil.txt2"));
    EXPECT_EQ(0, UnzipIsRefused(&refused, L"evil.txt"));
    UnzipRefuseFree(&refused);
    // A freed list can still be asked and answers as an empty one.
    EXPECT_EQ(0, UnzipIsRefused(&refused, L"\\Windows\\evil.txt"));
}

// Lookups stay right when paths come in any order, between and after additions, and for
// as many refused members as an archive holds.
TEST(UnzipNames, ManyRefusedPathsAreFoundWhateverTheirOrder) {
    UnzipRefused refused = {};
    // Adds the 32,768 even numbers from the highest down, leaving the odd ones as near misses.
    for (int i = 65534; i >= 0; i -= 2) {
        std::wstring path = L"../d" + std::to_wstring(i) + L"/x";
        ASSERT_EQ(1, UnzipRefuseAdd(&refused, path.c_str()));
    }
    EXPECT_EQ(1, UnzipIsRefused(&refused, L"\\..\\D65534\\X"));
    EXPECT_EQ(0, UnzipIsRefused(&refused, L"..\\d65533\\x"));
    ASSERT_EQ(1, UnzipRefuseAdd(&refused, L"../d65533/x")); // added after a lookup
    EXPECT_EQ(1, UnzipIsRefused(&refused, L"..\\d65533\\x"));
    for (int i = 0; i < 65535; i++) {
        std::wstring path = L"..\\d" + std::to_wstring(i) + L"\\x";
        // Hits are the even numbers and 65533, the one odd path added; every other odd number must
        // miss.
        ASSERT_EQ(i % 2 == 0 || i == 65533, UnzipIsRefused(&refused, path.c_str()) == 1) << i;
    }
    UnzipRefuseFree(&refused);
}

TEST(UnzipNames, SelectionRecordsArePaddedToFourAndEndWithSizeZero) {
    SelectionBuffer b = {};
    ASSERT_EQ(1, SelectionAppend(&b, 7, 1, (const uint16_t *)L"sub"));
    ASSERT_EQ(1, SelectionAppend(&b, 0, 0, (const uint16_t *)L"sub\\one.txt"));
    ASSERT_EQ(1, SelectionAppend(&b, 0, 0, (const uint16_t *)L""));
    // Finishing hands the block over and leaves the buffer without data, so only the block is
    // freed.
    uint8_t *block = SelectionFinish(&b);
    ASSERT_TRUE(block != NULL);
    EXPECT_TRUE(b.data == NULL);
    // 10 header bytes and the name with its NUL, padded to 4: "sub" 18 -> 20, "sub\one.txt"
    // 34 -> 36, "" 12.
    const uint32_t sizes[] = {20, 36, 12, 0};
    const uint8_t *r = block;
    for (uint32_t size : sizes) {
        // The size is the record's first four bytes, lowest byte first, and is also the distance
        // to the next record.
        EXPECT_EQ(size, (uint32_t)(r[0] | r[1] << 8 | r[2] << 16 | r[3] << 24));
        EXPECT_EQ(size, SelectionRecordSize(r));
        // The closing record has size zero, so there is nothing to step to after it.
        if (!size)
            break;
        r = SelectionNextRecord(r);
    }
    EXPECT_EQ(7, block[4]);
    EXPECT_EQ(1, SelectionRecordIsFolder(block));
    EXPECT_EQ(0, SelectionRecordIsFolder(block + 20));
    // Eleven characters and the NUL, two bytes each, make the 24 bytes compared; the second record
    // starts at 20, the size of the first.
    EXPECT_EQ(0, memcmp(SelectionRecordName(block + 20), L"sub\\one.txt", 24));
    free(block);
}

TEST(UnzipNames, OnlyFolderRecordsAreMarkedEmpty) {
    SelectionBuffer b = {};
    ASSERT_EQ(1, SelectionAppend(&b, 0, 1, (const uint16_t *)L"empty"));
    ASSERT_EQ(1, SelectionAppend(&b, 0, 0, (const uint16_t *)L"file"));
    // Records are addressed by byte offset, not by index. The mark adds to the folder flag: the
    // record at 0 must afterwards count as a folder and as an empty one.
    SelectionMarkEmptyFolder(&b, 0);
    SelectionMarkEmptyFolder(&b, 20);  // a file stays a file
    SelectionMarkEmptyFolder(&b, 400); // beyond the records: nothing
    uint8_t *block = SelectionFinish(&b);
    ASSERT_TRUE(block != NULL);
    EXPECT_EQ(1, SelectionRecordIsFolder(block));
    EXPECT_EQ(1, SelectionRecordIsEmptyFolder(block));
    EXPECT_EQ(0, SelectionRecordIsFolder(block + 20));
    EXPECT_EQ(0, SelectionRecordIsEmptyFolder(block + 20));
    free(block);
}

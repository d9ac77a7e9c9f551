// The registry text module on the device's registry: the writer's exact bytes, round trips
// of every type through export, delete and import, the reader's tolerance and its limits.
#include <gtest/gtest.h>
#include <algorithm>
#include <sstream>
#include <vector>
#include "regfixture.h"

// Checks the registry text writer and reader against exact strings and against the real registry.
// The usual path is to store values, take a snapshot, export to text, delete the key, import the
// text and compare a second snapshot with the first; other tests feed handmade text to the reader
// or look at single value lines. Many tests share one key under HKEY_CURRENT_USER, and their exact
// key counts hold only if nothing is left there from another test. The counts returned by export
// and import are checked as well, since a refused value shows up there and not as a failed call.
static const wchar_t kTestKey[] = L"Software\\HiveText";
// The same key as kTestKey, spelled with its root as key lines in the text need it; the two must
// stay in step.
static const wchar_t kTestPath[] = L"HKEY_CURRENT_USER\\Software\\HiveText";

static std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    size_t at = 0, end;
    while ((end = text.find("\r\n", at)) != std::string::npos) {
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    // After the last break, at stands behind it, so any unfinished tail makes it smaller than the
    // size. Empty text passes with no lines.
    EXPECT_EQ(text.size(), at) << "every line ends with CR LF";
    return lines;
}

// The bytes run 01, 08, 0f and so on. The step 7 is odd, so no value repeats within 256 bytes and
// a lost or swapped byte shows.
static std::string Counting(unsigned n) {
    std::string b;
    for (unsigned i = 0; i < n; i++)
        b += (char)(i * 7 + 1);
    return b;
}

// Each case on a registry of its own, every key it opened closed again at its end.
class HiveText : public testing::Test {
  protected:
    void SetUp() override { StartTestRegistry(); }
    void TearDown() override { EndTestRegistry(); }
};

// The hex block: two blanks, "xx," groups, a backslash once a line has reached 77 characters
// and more bytes follow; a full line holds 25 bytes.
TEST_F(HiveText, HexBlockLineBreaks) {
    struct Case {
        unsigned bytes;
        std::vector<size_t> lengths; // of the lines behind the prefix line
    } cases[] = {
        {0, {}}, {1, {4}}, {24, {73}}, {25, {76}}, {26, {78, 4}}, {50, {78, 76}}, {51, {78, 78, 4}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> lines = Lines(ValueText(L"b", kRegBinary, Counting(c.bytes)));
        ASSERT_EQ(c.lengths.size() + 1, lines.size()) << c.bytes;
        EXPECT_EQ(c.bytes ? "\"b\"=hex:\\" : "\"b\"=hex:", lines[0]);
        for (size_t i = 0; i < c.lengths.size(); i++) {
            const std::string &line = lines[i + 1];
            EXPECT_EQ(c.lengths[i], line.size()) << c.bytes << " bytes, line " << i;
            EXPECT_EQ("  ", line.substr(0, 2));
            EXPECT_EQ(i + 1 < c.lengths.size(), line.back() == '\\') << c.bytes;
        }
    }
    EXPECT_EQ("\"b\"=hex:\\\r\n  01,08,0f\r\n", ValueText(L"b", kRegBinary, Counting(3)));
}

TEST_F(HiveText, ValueLinesByType) {
    struct Case {
        const wchar_t *name;
        unsigned type;
        std::string data;
        const char *text;
    } cases[] = {
        {L"", kRegSz, Bytes(L"v"), "\"\"=\"v\"\r\n"},
        {L"s", kRegSz, Bytes(L"a\\b\"c"), "\"s\"=\"a\\\\b\\\"c\"\r\n"},
        {L"s", kRegSz, Bytes(L"1\r\n2\t3"), "\"s\"=\"1\\r\\n2\t3\"\r\n"},
        {L"s", kRegSz, Bytes(L"caf\u00e9"), "\"s\"=\"caf\xe9\"\r\n"},
        {L"s", kRegSz, Bytes(L"\u20ac"), "\"s\"=\"\x80\"\r\n"},
        {L"s", kRegSz, Bytes(L"\u0416"), ""},
        {L"s", kRegSz, Bytes(L"a", false), "\"s\"=hex(1):\\\r\n  61\r\n"},
        {L"s", kRegSz, Bytes(WideText(L"a\0b", 3)), "\"s\"=hex(1):\\\r\n  61,00,62,00\r\n"},
        {L"n\r", kRegSz, Bytes(L""), ""},
        {L"d", kRegDword, std::string("\x1a\0\0\0", 4), "\"d\"=dword:0000001a\r\n"},
        {L"d", kRegDword, std::string("\x1a\0", 2), "\"d\"=hex(4):\\\r\n  1a,00\r\n"},
        {L"x", kRegExpandSz, Bytes(L"%A%"), "\"x\"=hex(2):\\\r\n  25,41,25,00\r\n"},
        {L"r", 10, "\x01", "\"r\"=hex(a):\\\r\n  01\r\n"},
        {L"q", 11, std::string(8, '\0'), "\"q\"=hex(b):\\\r\n  00,00,00,00,00,00,00,00\r\n"},
        {L"a\"b\\c", kRegSz, Bytes(L""), "\"a\\\"b\\\\c\"=\"\"\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.text, ValueText(c.name, c.type, c.data)) << c.text;
}

TEST_F(HiveText, ExportWritesKeyLinesBeforeTheirValues) {
    WriteString(kRootLocalMachine, L"Software\\X", L"s", L"v");
    RegRef y = OpenTestKey(kRootLocalMachine, L"Software\\X\\Y");
    ASSERT_TRUE(y != nullptr);
    CloseTestKey(y);
    RegRef x = OpenExistingKey(kRootLocalMachine, L"Software\\X");
    ASSERT_TRUE(x != nullptr);
    RegWalkCounts counts;
    std::string text = ExportText(x, L"HKEY_LOCAL_MACHINE\\Software\\X", 3, &counts);
    CloseTestKey(x);
    EXPECT_EQ("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\X]\r\n\"s\"=\"v\"\r\n"
              "\r\n[HKEY_LOCAL_MACHINE\\Software\\X\\Y]\r\n",
              text);
    EXPECT_EQ(2u, counts.keys);
    EXPECT_EQ(1u, counts.values);
    EXPECT_EQ(0u, counts.refused);
}

// Every type 0 to 11 and the default value, escapes, line breaks, tabs, non-ASCII names and
// data the quotes cannot hold: exported, deleted, imported, and back byte for byte.
TEST_F(HiveText, RoundTripOfEveryTypeAndName) {
    RegRef k = OpenTestKey(kRootCurrentUser, kTestKey);
    ASSERT_TRUE(k != nullptr);
    CloseTestKey(k);
    const WideText sub = WideText(kTestKey) + L"\\Gr\u00f6\u00dfe ]x[";
    WriteEveryType(kTestKey, L"t");
    WriteString(kRootCurrentUser, kTestKey, L"", L"the default");
    WriteString(kRootCurrentUser, kTestKey, L"escapes", L"C:\\dir\\\"q\" \r\n\tend");
    WriteString(kRootCurrentUser, kTestKey, L"wide", L"\u20ac\u0152\u2030 \u00a0\u00ff");
    WriteString(kRootCurrentUser, kTestKey, L"empty", L"");
    WriteValue(kRootCurrentUser, kTestKey, L"nothing", kRegSz, "");
    WriteValue(kRootCurrentUser, kTestKey, L"bin0", kRegBinary, "");
    WriteValue(kRootCurrentUser, kTestKey, L"big", kRegBinary, Counting(20000));
    WriteValue(kRootCurrentUser, kTestKey, L"inner nul", kRegSz, std::string("a\0\0\0b\0\0\0", 8));
    WriteDword(kRootCurrentUser, sub, L"\u00e9t\u00e9 \"quoted\" C:\\path", 0xDEADBEEF);
    WriteString(kRootCurrentUser, sub + L"\\deeper", L"caf\u00e9", L"na\u00efve");
    RegSnapshot before = Snapshot(kRootCurrentUser, kTestKey);
    ASSERT_EQ(3u, before.size());

    k = OpenTestKey(kRootCurrentUser, kTestKey);
    RegWalkCounts written;
    std::string text = ExportText(k, kTestPath, 3, &written);
    CloseTestKey(k);
    EXPECT_EQ(0u, written.refused);
    ASSERT_TRUE(DeleteTree(kRootCurrentUser, kTestKey));
    RegImportCounts read = ImportText(text);
    EXPECT_EQ(0u, read.refused);
    EXPECT_EQ(3u, read.keys);
    EXPECT_EQ(written.values, read.values);
    EXPECT_EQ(L"", Differences(before, Snapshot(kRootCurrentUser, kTestKey)));
}

TEST_F(HiveText, RootValuesHaveTheirOwnKeyLine) {
    WriteString(kRootCurrentUser, L"", L"rootValue", L"r");
    std::string text = ExportText(RootRef(kRootCurrentUser), L"HKEY_CURRENT_USER", 1);
    EXPECT_EQ(0u, text.find("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER]\r\n"));
    std::string head = text.substr(0, text.find("\r\n[HKEY_CURRENT_USER\\"));
    EXPECT_NE(std::string::npos, head.find("\r\n\"rootValue\"=\"r\"\r\n")) << head;
    EXPECT_TRUE(DeleteValue(kRootCurrentUser, L"", L"rootValue"));
    ImportText("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER]\r\n\"rootValue\"=\"back\"\r\n");
    RegValue v;
    EXPECT_TRUE(ReadValue(kRootCurrentUser, L"", L"rootValue", &v));
    EXPECT_EQ((RegValue{kRegSz, Bytes(L"back")}), v);
}

// What the reader accepts beyond what the writer writes, and what it turns away.
TEST_F(HiveText, ReaderPrefixesRootsAndLines) {
    std::string text = "value lines before a key line are ignored\r\n"
                       "\"early\"=\"x\"\r\n"
                       "[HKEY_CURRENT_USER\\\\Software\\HiveText\\New\\Path\\]\r\n"
                       "\"upper\"=HEX:01,02\r\n"
                       "\"mixed\"=Dword:0000ff\r\n"
                       "@=\"default by @\"\r\n"
                       "\"spaced\" = hex(B):01,\\\r\n"
                       "      02,\\\r\n"
                       "  03\r\n"
                       "\"zero\"=hex:\\\r\n"
                       "  \r\n"
                       "\"unknown\"=hex(\r\n"
                       "\"deleted\"=-\r\n"
                       "[hkey_current_user\\Software\\HiveText\\Lower]\r\n"
                       "\"lost1\"=\"x\"\r\n"
                       "[HKEY_CURRENT_USERS\\Software\\HiveText\\Unknown]\r\n"
                       "\"lost2\"=\"x\"\r\n"
                       "[HKEY_CURRENT_USER\\Software\\HiveText\\NoBracket\r\n"
                       "\"lost3\"=\"x\"\r\n"
                       "[HKEY_CURRENT_USER\r\n"
                       "\"lost4\"=\"x\"\r\n";
    RegImportCounts counts = ImportText(text);
    const WideText path = L"Software\\HiveText\\New\\Path";
    RegSnapshot got = Snapshot(kRootCurrentUser, L"Software\\HiveText");
    RegSnapshot expected;
    expected[L"New"];
    expected[L"New\\Path"][L"upper"] = {kRegBinary, "\x01\x02"};
    expected[L"New\\Path"][L"mixed"] = {kRegDword, std::string("\xff\0\0\0", 4)};
    expected[L"New\\Path"][L""] = {kRegSz, Bytes(L"default by @")};
    expected[L"New\\Path"][L"spaced"] = {11, "\x01\x02\x03"};
    expected[L"New\\Path"][L"zero"] = {kRegBinary, ""};
    expected[L""];
    EXPECT_EQ(L"", Differences(expected, got));
    EXPECT_EQ(1u, counts.keys);
    EXPECT_EQ(5u, counts.values);
    EXPECT_EQ(10u, counts.refused);
    RegValue v;
    EXPECT_FALSE(ReadValue(kRootCurrentUser, L"", L"lost4", &v));
}

// The number in "hex(N):" is hexadecimal, as the writer writes it: type 16 goes out as
// "hex(10):" and comes back as 16.
TEST_F(HiveText, TypeNumbersOfHexListsAreHexadecimal) {
    struct Case {
        const char *prefix;
        unsigned type;
    } cases[] = {{"hex(10)", 16}, {"hex(a)", 10}, {"HEX(1F)", 31}, {"hex(9)", 9}, {"hex(0)", 0}};
    for (const Case &c : cases) {
        RegImportCounts counts =
            ImportText(std::string("[HKEY_CURRENT_USER\\Software\\HiveText]\r\n\"v\"=") + c.prefix +
                       ":01,02\r\n");
        EXPECT_EQ(1u, counts.values) << c.prefix;
        RegSnapshot got = Snapshot(kRootCurrentUser, kTestKey);
        EXPECT_EQ((RegValue{c.type, "\x01\x02"}), got[L""][L"v"]) << c.prefix;
    }
    EXPECT_EQ("\"s\"=hex(10):\\\r\n  01\r\n", ValueText(L"s", 16, "\x01"));
}

// Expandable and multi-strings in hex lists: the 8-bit text this editor writes on the
// desktop, and the UTF-16 bytes a handheld's editor writes, both read as what they hold.
TEST_F(HiveText, StringListsReadAsEightBitTextOrAsUtf16) {
    struct Case {
        const char *list;
        unsigned type;
        std::string stored;
    } cases[] = {
        // UTF-16: even, every second byte 0, a UTF-16 NUL at the end.
        {"hex(2):25,00,78,00,25,00,00,00", kRegExpandSz, Bytes(L"%x%")},
        {"hex(7):61,00,62,00,63,00,00,00,00,00", kRegMultiSz, Bytes(WideText(L"abc\0", 4))},
        {"hex(7):61,00,00,00", kRegMultiSz, Bytes(L"a")},
        {"hex(2):00,00", kRegExpandSz, Bytes(L"")},
        // 8-bit text.
        {"hex(2):25,78,25,00", kRegExpandSz, Bytes(L"%x%")},
        {"hex(7):61,00,62,00,63,00,00", kRegMultiSz, Bytes(WideText(L"a\0b\0c\0", 6))},
        {"hex(7):61,00", kRegMultiSz, Bytes(L"a")},
        {"hex(2):00", kRegExpandSz, Bytes(L"")},
        {"hex(7):61,00,00", kRegMultiSz, Bytes(WideText(L"a\0", 2))},
        {"hex(2):61,01,00,00", kRegExpandSz, Bytes(WideText(L"a\x01\0", 3))},
        // A plain string's hex list is always 8-bit text.
        {"hex(1):61,00,00,00", kRegSz, Bytes(WideText(L"a\0\0", 3))},
    };
    for (const Case &c : cases) {
        ImportText(std::string("[HKEY_CURRENT_USER\\Software\\HiveText]\r\n\"v\"=") + c.list +
                   "\r\n");
        RegSnapshot got = Snapshot(kRootCurrentUser, kTestKey);
        EXPECT_EQ((RegValue{c.type, c.stored}), got[L""][L"v"]) << c.list;
    }
}

// Text whose 8-bit form looks like UTF-16 bytes is written as those bytes, so it reads back
// unchanged; when neither form reads back, the value is refused, not written wrong.
TEST_F(HiveText, StringListsThatLookLikeUtf16StillRoundTrip) {
    struct Case {
        unsigned type;
        WideText text;
        const char *line; // "" when the value is refused
    } cases[] = {
        {kRegMultiSz, WideText(L"\0\0", 2), "\"v\"=hex(7):\\\r\n  00,00,00,00\r\n"},
        {kRegMultiSz, WideText(L"a\0\0\0", 4), "\"v\"=hex(7):\\\r\n  61,00,00,00,00,00,00,00\r\n"},
        {kRegExpandSz, WideText(L"%A%\0", 4), "\"v\"=hex(2):\\\r\n  25,41,25,00\r\n"},
        {kRegMultiSz, WideText(L"\u20ac\0\0\0", 4), ""},
    };
    for (const Case &c : cases) {
        std::string data((const char *)c.text.data(), c.text.size() * 2);
        std::string line = ValueText(L"v", c.type, data);
        EXPECT_EQ(c.line, line);
        if (line.empty())
            continue;
        ImportText("[HKEY_CURRENT_USER\\Software\\HiveText]\r\n" + line);
        RegSnapshot got = Snapshot(kRootCurrentUser, kTestKey);
        EXPECT_EQ((RegValue{c.type, data}), got[L""][L"v"]) << line;
    }
}

// A NUL byte ends a line: behind the last byte pair of a hex block it changes nothing, inside
// a string it cuts the string and the rest of the line is no value line.
TEST_F(HiveText, NulInsideALine) {
    const std::string nul(1, '\0');
    std::string text = "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\HiveText]\r\n"
                       "\"hex\"=hex:\\\r\n  01,02,\\\r\n  03" +
                       nul +
                       "\r\n"
                       "\"str\"=\"ab" +
                       nul +
                       "cd\"\r\n"
                       "\"after\"=dword:00000001\r\n";
    RegImportCounts counts = ImportText(text);
    EXPECT_EQ(3u, counts.values);
    RegSnapshot got = Snapshot(kRootCurrentUser, kTestKey);
    EXPECT_EQ((RegValue{kRegBinary, "\x01\x02\x03"}), got[L""][L"hex"]);
    EXPECT_EQ((RegValue{kRegSz, Bytes(L"ab")}), got[L""][L"str"]);
    EXPECT_EQ((RegValue{kRegDword, std::string("\x01\0\0\0", 4)}), got[L""][L"after"]);
}

// Beyond the limits a value or key line is refused, cleanly, and the next lines still read.
TEST_F(HiveText, LimitsRefuseTheValueOnly) {
    std::string deep = "[HKEY_CURRENT_USER\\Software\\HiveText";
    for (int i = 0; i < kRegTextMaxDepth; i++)
        deep += "\\d";
    std::ostringstream big;
    big << "\"big\"=hex:\\\r\n";
    for (int i = 0; i < kRegTextMaxData / 25 + 2; i++)
        big << "  "
               "00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,\\\r\n";
    big << "  ff\r\n";
    std::string text = "[HKEY_CURRENT_USER\\Software\\HiveText]\r\n"
                       "\"long\"=\"" +
                       std::string(kRegTextMaxLine + 10, 'x') +
                       "\"\r\n"
                       "\"ok1\"=dword:1\r\n"
                       "\"longhex\"=hex:" +
                       std::string(kRegTextMaxLine, '0') +
                       ",\\\r\n"
                       "  01,02\r\n"
                       "\"ok2\"=dword:2\r\n" +
                       big.str() +
                       "\"nine\"=dword:100000000\r\n"
                       "\"ok3\"=dword:000000003\r\n" +
                       deep +
                       "]\r\n"
                       "\"lost\"=dword:4\r\n";
    RegImportCounts counts = ImportText(text);
    EXPECT_EQ(6u, counts.refused) << "long, longhex, big, nine, the deep key and its value";
    EXPECT_EQ(1u, counts.keys);
    EXPECT_EQ(3u, counts.values);
    RegSnapshot got = Snapshot(kRootCurrentUser, kTestKey);
    EXPECT_EQ(3u, got[L""].size());
    EXPECT_EQ(1u, got[L""].count(L"ok3"));
    EXPECT_EQ(1u, got.size()) << "no key below the test key";
}

TEST_F(HiveText, ImportCreatesEveryMissingKeyOfThePath) {
    ASSERT_FALSE(KeyExists(kRootLocalMachine, L"Software\\HiveNew"));
    ImportText("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\HiveNew\\A\\B\\C]\r\n"
               "\"v\"=\"1\"\r\n");
    RegValue v;
    EXPECT_TRUE(ReadValue(kRootLocalMachine, L"Software\\HiveNew\\A\\B\\C", L"v", &v));
    EXPECT_EQ((RegValue{kRegSz, Bytes(L"1")}), v);
}

TEST_F(HiveText, DeleteWalkRemovesEverythingBelowTheKey) {
    for (const wchar_t *path : {L"\\a\\b\\c", L"\\a\\b2", L"\\z", L"\\z\\y\\x\\w"})
        WriteDword(kRootCurrentUser, WideText(kTestKey) + path, L"v", 1);
    WriteDword(kRootCurrentUser, kTestKey, L"own", 1);
    RegRef k = OpenTestKey(kRootCurrentUser, kTestKey);
    RegWalkCounts counts;
    EXPECT_TRUE(RemoveBelow(k, kTestPath, 3, &counts));
    CloseTestKey(k);
    EXPECT_EQ(8u, counts.keys);
    RegSnapshot left = Snapshot(kRootCurrentUser, kTestKey);
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ(1u, left[L""].count(L"own"));
}

// Every cut of a valid file and a few damaged bytes read without harm, and store nothing
// outside the key the file names.
TEST_F(HiveText, DamagedFilesReadSafely) {
    const std::string good = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\HiveText\\F]\r\n"
                             "\"s\"=\"a\\\\b\\\"c\"\r\n@=dword:00000010\r\n"
                             "\"h\"=hex(7):\\\r\n  61,00,00,00,\\\r\n  00,00\r\n"
                             "[HKEY_CURRENT_USER\\Software\\HiveText\\F\\G]\r\n\"e\"=hex:\r\n";
    RegSnapshot before = Snapshot(kRootCurrentUser, L"");
    for (size_t cut = 0; cut <= good.size(); cut++)
        ImportText(good.substr(0, cut));
    for (size_t at = 0; at < good.size(); at++)
        for (char c : {'\0', '\\', '"', '[', ']', ',', '\n', 'Z'}) {
            std::string damaged = good;
            damaged[at] = c;
            ImportText(damaged);
        }
    RegSnapshot after = Snapshot(kRootCurrentUser, L"");
    for (auto &key : before) {
        if (key.first.find(L"Software\\HiveText") != 0) {
            EXPECT_TRUE(after[key.first] == key.second) << testing::PrintToString(key.first);
        }
    }
}

// At the root list the whole registry is written, root by root, HKEY_USERS left out.
TEST_F(HiveText, ExportOfTheWholeRegistry) {
    WriteString(kRootLocalMachine, L"Software\\HiveAll", L"v", L"1");
    RegWalkCounts counts;
    std::string text;
    ASSERT_TRUE(ExportWhole(&text, &counts));
    size_t classes = text.find("\r\n[HKEY_CLASSES_ROOT]\r\n");
    size_t user = text.find("\r\n[HKEY_CURRENT_USER]\r\n");
    size_t machine = text.find("\r\n[HKEY_LOCAL_MACHINE]\r\n");
    EXPECT_EQ(std::string("REGEDIT4\r\n").size(), classes);
    EXPECT_LT(classes, user);
    EXPECT_LT(user, machine);
    EXPECT_NE(std::string::npos, machine);
    EXPECT_EQ(std::string::npos, text.find("[HKEY_USERS"));
    EXPECT_NE(std::string::npos,
              text.find("\r\n[HKEY_LOCAL_MACHINE\\Software\\HiveAll]\r\n\"v\"=\"1\"\r\n"));
    EXPECT_GT(counts.keys, 100u);
    // Read back over itself, the file changes nothing it holds.
    RegSnapshot before = Snapshot(kRootCurrentUser, L"");
    RegImportCounts read;
    ASSERT_TRUE(ImportWhole(text, &read));
    EXPECT_EQ(0u, read.refused);
    EXPECT_EQ(counts.values, read.values);
    EXPECT_EQ(counts.keys, read.keys);
    EXPECT_EQ(L"", Differences(before, Snapshot(kRootCurrentUser, L"")));
}

// ---------------------------------------------------------------------------------------------
// Files of the form "Windows Registry Editor Version 5.00"

// A text of UTF-16 units in the encodings such a file comes in.
enum Encoding { kUtf16, kUtf8Bom, kUtf8, kEightBit };

static std::string Encode(const WideText &text, Encoding encoding) {
    std::string out;
    if (encoding == kUtf16) {
        out = "\xff\xfe";
        for (wchar_t c : text) {
            out += (char)(c & 0xFF);
            out += (char)((unsigned)c >> 8);
        }
        return out;
    }
    if (encoding == kEightBit) {
        for (wchar_t c : text)
            out += (char)c; // Latin-1 only
        return out;
    }
    if (encoding == kUtf8Bom)
        out = "\xef\xbb\xbf";
    for (size_t i = 0; i < text.size(); i++) {
        unsigned c = (unsigned)text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
            c = 0x10000 + ((c - 0xD800) << 10) + ((unsigned)text[++i] - 0xDC00);
        if (c < 0x80) {
            out += (char)c;
        } else if (c < 0x800) {
            out += (char)(0xC0 | (c >> 6));
            out += (char)(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += (char)(0xE0 | (c >> 12));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        } else {
            out += (char)(0xF0 | (c >> 18));
            out += (char)(0x80 | ((c >> 12) & 0x3F));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
    }
    return out;
}

static WideText Wide(const std::string &ascii) {
    return WideText(ascii.begin(), ascii.end());
}

static const char kVersion5[] = "Windows Registry Editor Version 5.00\r\n";

// A case of a table on a registry of its own (the device's has the test key removed).
static void Fresh() {
    EndTestRegistry();
    StartTestRegistry();
    DeleteTree(kRootCurrentUser, kTestKey);
}

// The same file read in pieces of a given size.
static RegImportCounts ImportInPieces(const std::string &text, unsigned piece) {
    std::unique_ptr<RegImport> import(new RegImport);
    RegImportBegin(import.get(), TestRegistry());
    for (size_t at = 0; at < text.size(); at += piece)
        RegImportFeed(import.get(), text.data() + at,
                      (unsigned)std::min<size_t>(piece, text.size() - at));
    RegImportEnd(import.get());
    return import->counts;
}

// Every value form of the version-5 writer, in every encoding such a file comes in and in
// pieces of any size: the names and strings are the text the file holds, the hex lists of
// the string types their UTF-16 bytes as they stand.
TEST_F(HiveText, Version5FilesInEveryEncoding) {
    struct Case {
        Encoding encoding;
        WideText accented; // a name and a string beyond 7 bits
    } cases[] = {
        {kUtf16, L"Gr\u00f6\u00dfe \u20ac \u0416 \xd83d\xde00"},
        {kUtf8Bom, L"Gr\u00f6\u00dfe \u20ac \u0416 \xd83d\xde00"},
        {kUtf8, L"Gr\u00f6\u00dfe \u20ac \u0416 \xd83d\xde00"},
        {kEightBit, L"Gr\u00f6\u00dfe caf\u00e9"},
    };
    for (const Case &c : cases) {
        for (unsigned piece : {1u, 3u, 4096u}) {
            Fresh();
            WideText text = Wide(kVersion5) + L"\r\n[HKEY_CURRENT_USER\\Software\\HiveText\\" +
                            c.accented + L"]\r\n" + L"@=\"the default\"\r\n" + L"\"" + c.accented +
                            L"\"=\"" + c.accented + L"\"\r\n" +
                            Wide("\"esc\"=\"a\\\\b\\\"c\\nd\"\r\n"
                                 "\"d\"=dword:0000001a\r\n"
                                 "\"bin\"=hex:01,02,03,\\\r\n  04,05\r\n"
                                 "\"empty\"=hex:\r\n"
                                 "\"x\"=hex(2):25,00,41,00,25,00,00,00\r\n"
                                 "\"m\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
                                 "\"q\"=hex(b):01,02,03,04,05,06,07,08\r\n"
                                 "\"none\"=hex(0):\r\n"
                                 "\"odd\"=hex(1):61,00\r\n"
                                 "\"any\"=hex(ab):ff\r\n"
                                 "\r\n[HKEY_CURRENT_USER\\Software\\HiveText\\") +
                            c.accented + L"\\Sub]\r\n\"s\"=\"\"\r\n";
            RegImportCounts counts = ImportInPieces(Encode(text, c.encoding), piece);
            EXPECT_EQ(0u, counts.refused) << c.encoding << " " << piece;
            EXPECT_EQ(0u, counts.firstRefusedLine);
            EXPECT_EQ(2u, counts.keys);
            RegSnapshot expected;
            auto &k = expected[c.accented];
            k[L""] = {kRegSz, Bytes(L"the default")};
            k[c.accented] = {kRegSz, Bytes(c.accented)};
            k[L"esc"] = {kRegSz, Bytes(L"a\\b\"c\nd")};
            k[L"d"] = {kRegDword, std::string("\x1a\0\0\0", 4)};
            k[L"bin"] = {kRegBinary, "\x01\x02\x03\x04\x05"};
            k[L"empty"] = {kRegBinary, ""};
            k[L"x"] = {kRegExpandSz, Bytes(L"%A%")};
            k[L"m"] = {kRegMultiSz, Bytes(WideText(L"a\0b\0", 4))};
            k[L"q"] = {11, "\x01\x02\x03\x04\x05\x06\x07\x08"};
            k[L"none"] = {kRegNone, ""};
            k[L"odd"] = {kRegSz, std::string("a\0", 2)};
            k[L"any"] = {0xab, "\xff"};
            expected[c.accented + L"\\Sub"][L"s"] = {kRegSz, Bytes(L"")};
            expected[L""];
            EXPECT_EQ(L"", Differences(expected, Snapshot(kRootCurrentUser, kTestKey)))
                << c.encoding << " " << piece;
        }
    }
}

// "[-KEY]" removes the key with everything below it, "name"=- and @=- a value; what is not
// there is gone already. A root is never removed, and nothing is stored under a key that was
// removed. In a REGEDIT4 file the same lines delete nothing.
TEST_F(HiveText, Version5DeletesKeysAndValues) {
    struct Case {
        const char *header;
        unsigned deleted, refused;
        bool gone;
    } cases[] = {
        {kVersion5, 5, 2, true},
        {"REGEDIT4\r\n", 0, 8, false},
    };
    for (const Case &c : cases) {
        Fresh();
        const WideText key = kTestKey;
        for (const wchar_t *path : {L"\\Gone\\a\\b\\c", L"\\Gone\\a\\b2", L"\\Gone\\z"})
            WriteDword(kRootCurrentUser, key + path, L"v", 1);
        WriteDword(kRootCurrentUser, key + L"\\Gone", L"own", 1);
        WriteDword(kRootCurrentUser, key + L"\\Kept", L"v", 1);
        WriteDword(kRootCurrentUser, key + L"\\Kept", L"w", 2);
        WriteString(kRootCurrentUser, key + L"\\Kept", L"", L"default");
        WriteDword(kRootCurrentUser, key + L"\\Kept", L"stays", 3);
        RegSnapshot before = Snapshot(kRootCurrentUser, kTestKey);
        std::string text = std::string(c.header) +
                           "\r\n[-HKEY_CURRENT_USER\\Software\\HiveText\\Gone]\r\n"
                           "\"stored under a removed key\"=dword:1\r\n"
                           "[-HKEY_CURRENT_USER\\Software\\HiveText\\Never\\There]\r\n"
                           "[-HKEY_CURRENT_USER]\r\n"
                           "[HKEY_CURRENT_USER\\Software\\HiveText\\Kept]\r\n"
                           "\"v\"=-\r\n"
                           "\"w\" = - \r\n"
                           "@=-\r\n"
                           "\"never there\"=-\r\n";
        RegImportCounts counts = ImportText(text);
        EXPECT_EQ(c.deleted, counts.deleted) << c.header;
        EXPECT_EQ(c.refused, counts.refused) << c.header;
        RegSnapshot after = Snapshot(kRootCurrentUser, kTestKey);
        if (c.gone) {
            RegSnapshot expected;
            expected[L""];
            expected[L"Kept"][L"stays"] = {kRegDword, std::string("\x03\0\0\0", 4)};
            EXPECT_EQ(L"", Differences(expected, after));
            EXPECT_EQ(4u, counts.firstRefusedLine) << "the value under the removed key";
        } else {
            EXPECT_EQ(L"", Differences(before, after));
        }
        EXPECT_TRUE(KeyExists(kRootCurrentUser, L"Software"));
    }
}

// A file that announces a form the reader does not have is not read at all, and says so on
// its first line; so is one without a header that holds no key line.
TEST_F(HiveText, FilesOfNeitherFormAreRefused) {
    const WideText body = L"\r\n[HKEY_CURRENT_USER\\Software\\HiveText]\r\n\"v\"=dword:1\r\n";
    struct Case {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"UTF-16 without a header", Encode(body, kUtf16)},
        {"UTF-16 of another version",
         Encode(L"Windows Registry Editor Version 6.00\r\n" + body, kUtf16)},
        {"UTF-8 with its mark and no header", Encode(body, kUtf8Bom)},
        {"8-bit of another version",
         Encode(L"Windows Registry Editor Version 4.00\r\n" + body, kEightBit)},
        {"big-endian UTF-16", "\xfe\xff" + Encode(Wide(kVersion5) + body, kUtf16).substr(2)},
        {"no header, no key line", "just some text\r\n\"v\"=dword:1\r\n"},
        {"empty", ""},
        {"a mark alone", "\xef\xbb"},
    };
    for (const Case &c : cases) {
        RegImportCounts counts = ImportText(c.bytes);
        EXPECT_EQ(1u, counts.refused) << c.what;
        EXPECT_EQ(1u, counts.firstRefusedLine) << c.what;
        EXPECT_EQ(0u, counts.values) << c.what;
        EXPECT_FALSE(KeyExists(kRootCurrentUser, kTestKey)) << c.what;
    }
    // Without a header, key lines are read as REGEDIT4 text.
    RegImportCounts counts = ImportText(Encode(body, kEightBit));
    EXPECT_EQ(0u, counts.refused);
    EXPECT_EQ(1u, counts.values);
}

// A line that cannot be read is counted by its number (a hex list by the line it began on),
// and the rest of the file is still read, in every encoding.
TEST_F(HiveText, BadLinesAreNumberedAndTheRestIsRead) {
    const WideText text =
        Wide(std::string(kVersion5) + "\r\n[HKEY_CURRENT_USER\\Software\\HiveText]\r\n"
                                      "\"ok1\"=dword:1\r\n"
                                      "\"bad\"=word:1\r\n"
                                      "\"ok2\"=dword:2\r\n"
                                      "\"broken\"=hex:01,\\\r\n"
                                      "\"ok3\"=dword:3\r\n"
                                      "[HKEY_NOWHERE\\x]\r\n");
    for (Encoding encoding : {kUtf16, kUtf8Bom, kUtf8, kEightBit}) {
        Fresh();
        RegImportCounts counts = ImportText(Encode(text, encoding));
        EXPECT_EQ(5u, counts.firstRefusedLine) << encoding;
        EXPECT_EQ(3u, counts.refused) << encoding;
        EXPECT_EQ(3u, counts.values) << encoding;
        EXPECT_EQ(3u, Snapshot(kRootCurrentUser, kTestKey)[L""].size());
    }
    Fresh();
    RegImportCounts counts = ImportText("REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\HiveText]\r\n"
                                        "\"ok\"=dword:1\r\n\"h\"=hex:01,\\\r\n  02,\\\r\n"
                                        "\"next\"=dword:2\r\n");
    EXPECT_EQ(4u, counts.firstRefusedLine) << "the list that broke off began on line 4";
}

// Text that is not UTF-8 behind a UTF-8 mark is refused value by value; without the mark a
// version-5 file's 8-bit text is the ANSI code page's, and REGEDIT4 text always is.
TEST_F(HiveText, Version5TextThatIsNotUtf8) {
    struct Case {
        std::string head;
        bool stored;
        WideText value;
    } cases[] = {
        {"\xef\xbb\xbf" + std::string(kVersion5), false, L""},
        {kVersion5, true, L"caf\u00e9"},
        {"REGEDIT4\r\n", true, L"caf\u00e9"},
    };
    for (const Case &c : cases) {
        Fresh();
        ImportText(c.head + "[HKEY_CURRENT_USER\\Software\\HiveText]\r\n\"v\"=\"caf\xe9\"\r\n" +
                   "\"u\"=\"caf\xc3\xa9\"\r\n");
        RegValue v;
        EXPECT_EQ(c.stored, ReadValue(kRootCurrentUser, kTestKey, L"v", &v)) << c.head;
        if (c.stored) {
            EXPECT_EQ((RegValue{kRegSz, Bytes(c.value)}), v) << c.head;
        }
        EXPECT_TRUE(ReadValue(kRootCurrentUser, kTestKey, L"u", &v));
    }
}

// A file that ends inside a continued hex list was cut: the list is incomplete and not
// stored, counted at the line it began on. A first line too long to keep is no header: behind
// a byte-order mark, or naming a version, the file is not read at all.
TEST_F(HiveText, CutListsAndOverlongHeadersAreRefused) {
    const std::string key = "[HKEY_CURRENT_USER\\Software\\HiveText]\r\n\"ok\"=dword:1\r\n";
    const std::string longHeader =
        std::string("Windows Registry Editor Version 5.00") + std::string(kRegTextMaxLine, 'x');
    std::string utf16Cut = Encode(Wide(kVersion5 + key + "\"h\"=hex:01,02,\\\r\n  03,\\"), kUtf16);
    struct Case {
        const char *what;
        std::string bytes;
        unsigned values, firstRefusedLine;
    } cases[] = {
        {"a list cut behind its backslash", "REGEDIT4\r\n" + key + "\"h\"=hex:01,02,\\", 1, 4},
        {"a list cut behind its line end", "REGEDIT4\r\n" + key + "\"h\"=hex:01,\\\r\n", 1, 4},
        {"a list cut on a later line", kVersion5 + key + "\"h\"=hex:01,\\\r\n  02,\\\r\n", 1, 4},
        {"UTF-16 cut inside a unit", utf16Cut + std::string(1, '\x30'), 1, 4},
        {"an overlong first line behind a UTF-8 mark",
         "\xef\xbb\xbf" + std::string(kRegTextMaxLine + 10, 'x') + "\r\n" + key, 0, 1},
        {"an overlong first line behind a UTF-16 mark",
         Encode(Wide(std::string(kRegTextMaxLine + 10, 'x') + "\r\n" + key), kUtf16), 0, 1},
        {"an overlong header of a version", longHeader + "\r\n" + key, 0, 1},
    };
    for (const Case &c : cases) {
        Fresh();
        RegImportCounts counts = ImportText(c.bytes);
        EXPECT_EQ(1u, counts.refused) << c.what;
        EXPECT_EQ(c.firstRefusedLine, counts.firstRefusedLine) << c.what;
        EXPECT_EQ(c.values, counts.values) << c.what;
        RegValue v;
        EXPECT_FALSE(ReadValue(kRootCurrentUser, kTestKey, L"h", &v)) << c.what;
    }
}

// The string exports of the bound library in a device: the built-in table, translation
// files written to the suite's folder, and the Localize commands' compiler with real files.
#include "nlstestlib.h"
#include "localize.h"
#include "nlsformat.h"

// Runs the library's string exports against three sources of strings: the compiled-in image,
// hand-built translation files and files compiled from Localize.txt sources. The helpers build
// table or source bytes, a test writes them to the suite's folder, InitNLS or CompileLocalize_
// loads them, and the results are read back through GetNLS, CopyNLS or the window text calls.
// String number 1000 is index 0 throughout, so 554 strings end at 1553, 736 at 1735 and 768 at
// 1767. Both test groups share one fixture, and much of the code depends on order, because each
// load changes the table that later lookups see.
extern const uint8_t g_builtinImage[];
extern const size_t g_builtinImageBytes;

namespace {

// InitNLS looks for its translation here, and CompileLocalize_ writes the same file when it is
// given the suite's folder, so tests use this path both to plant a table and to check what a
// compile left behind.
const std::wstring kNlsFile = wt::SuitePath(L"Marlin.nls");

// A translation file holding the given strings for 1000 on.
std::string MakeTable(const std::vector<std::wstring> &strings) {
    size_t units = 0;
    for (const auto &s : strings)
        units += s.size();
    // The buffer gets its full size before the writer starts, because the writer is handed a
    // pointer and a byte count into it. Strings are counted without terminators, at two bytes a
    // unit.
    std::string out(NlsHeaderBytes((uint32_t)strings.size()) + 2 * units, '\0');
    NlsTableWriter w;
    NlsBeginTable(&w, (uint8_t *)&out[0], out.size(), (uint32_t)strings.size());
    for (const auto &s : strings)
        NlsAddString(&w, (const uint16_t *)s.data(), s.size());
    NlsEndTable(&w);
    return out;
}

// A translation file holding the given strings as raw bytes, so that a string can have an odd
// byte length.
std::string MakeByteTable(const std::vector<std::string> &strings) {
    // The layout is two 32-bit words, one offset for each string, and a last offset for the end of
    // the data. With 554 strings the offsets fill bytes 8 to 2227, the end offset being the word
    // at 2224.
    std::string out(NlsHeaderBytes((uint32_t)strings.size()), '\0');
    NlsWriteU32((uint8_t *)&out[0], NLS_COUNT_OFFSET);
    NlsWriteU32((uint8_t *)&out[4], (uint32_t)strings.size());
    for (size_t i = 0; i < strings.size(); i++) {
        // The offset is taken before the string is appended, so it is the string's start, and the
        // next offset also serves as its end. A 7-byte string therefore puts the one behind it at
        // an odd offset.
        NlsWriteU32((uint8_t *)&out[8 + 4 * i], (uint32_t)out.size());
        out += strings[i];
    }
    NlsWriteU32((uint8_t *)&out[8 + 4 * strings.size()], (uint32_t)out.size());
    return out;
}

// Gives the UTF-16 bytes of the text without a terminator, since the table finds a string's end
// from the next offset.
std::string BytesOf(const std::wstring &text) {
    return std::string((const char *)text.data(), text.size() * 2);
}

// Gives each string its own number as text, for example T1000 to T1553 for 554 strings, so a
// lookup that lands on a wrong index shows up at once.
std::vector<std::wstring> Numbered(const wchar_t *prefix, int count) {
    std::vector<std::wstring> v;
    for (int i = 0; i < count; i++)
        v.push_back(prefix + std::to_wstring(1000 + i));
    return v;
}

// Fetches a string through CopyNLS instead of the ring. The buffer is filled with x so that a
// missing terminator would show in the result. Reading stops at the first NUL, so a list would
// give only its first item.
std::wstring Copied(UINT number, int *result = nullptr) {
    std::vector<wchar_t> buffer(4096, L'x');
    int r = Nls.CopyNLS(buffer.data(), number);
    if (result)
        *result = r;
    return std::wstring(buffer.data());
}

// A Localize.txt source: the given texts (raw bytes) for 1000 on, the built-in English
// entries after them up to 1553.
std::string Source(const std::vector<std::string> &texts) {
    std::string english;
    wt::ReadFileBytes(L"C:\\nlstest\\Localize.txt", &english);
    std::string s = "; code-page test\r\n";
    for (size_t i = 0; i < 554; i++) {
        std::string number = std::to_string(1000 + i);
        if (i < texts.size()) {
            s += number + " \"" + texts[i] + "\"\r\n";
            continue;
        }
        // The leading LF and trailing space keep a number from matching inside another entry's
        // text. Every number up to 1553 has to be in the English file, and not on its very first
        // line.
        size_t at = english.find("\n" + number + " ");
        // The length includes the entry's own LF: with the match at 10 and the next LF at 30, it
        // takes 20 characters from 11 to 30.
        s += english.substr(at + 1, english.find('\n', at + 1) - at);
    }
    return s;
}

// The lines of a text, each without its LF.
template <class Text> std::vector<Text> Lines(const Text &text) {
    std::vector<Text> lines;
    size_t at = 0, lf;
    // Works on both bytes and UTF-16. Text behind the last LF is dropped, so a sample file has to
    // end with one. Splitting raw Big5 or GBK bytes cannot cut a character, as 0x0A is not a trail
    // byte in either.
    while ((lf = text.find((typename Text::value_type)'\n', at)) != Text::npos) {
        lines.push_back(text.substr(at, lf - at));
        at = lf + 1;
    }
    return lines;
}

} // namespace

using Strings = NlsLibraryTest;

TEST_F(Strings, BuiltInTableServesEveryNumberAndNothingOutside) {
    EXPECT_EQ(736, Nls.InitNLS());
    EXPECT_EQ(L"Settings", Nls_(1000));
    EXPECT_EQ(L"Auto Update", Nls_(1735));
    EXPECT_EQ(L"", Nls_(999));
    EXPECT_EQ(L"", Nls_(1736));
    EXPECT_EQ(L"", Nls_(0));
    int r = -1;
    EXPECT_EQ(L"Auto Update", Copied(1735, &r));
    EXPECT_EQ(1, r);
    wchar_t buffer[4] = {L'x', L'x', L'x', L'x'};
    // A number outside the table returns 0 but still writes to the buffer: two NULs, an empty list
    // as well as an empty string, and nothing beyond them.
    EXPECT_EQ(0, Nls.CopyNLS(buffer, 999));
    EXPECT_EQ(0, buffer[0]);
    EXPECT_EQ(0, buffer[1]);
    EXPECT_EQ(L'x', buffer[2]);
    EXPECT_EQ(0, Nls.CopyNLS(buffer, 1736));
    // Every string equals the compiled image, through both exports.
    for (UINT i = 0; i < 736; i++) {
        uint32_t units;
        const uint8_t *at = NlsImageString(g_builtinImage, i, &units);
        // The comparison goes by the stored length, not up to a NUL, because lists hold NULs
        // between their items.
        std::wstring expected(units, L'\0');
        memcpy(&expected[0], at, units * 2);
        const wchar_t *got = Nls.GetNLS(1000 + i);
        ASSERT_EQ(expected, std::wstring(got, units)) << 1000 + i;
        EXPECT_EQ(0, got[units]);
        EXPECT_EQ(0, got[units + 1]) << 1000 + i; // walked as a list, it ends here
        std::vector<wchar_t> copy(units + 2, L'x');
        Nls.CopyNLS(copy.data(), 1000 + i);
        EXPECT_EQ(expected, std::wstring(copy.data(), units)) << 1000 + i;
        EXPECT_EQ(0, copy[units]);
    }
}

// A list is items with one NUL after each and a further NUL at the end. Stepping over every item
// and its NUL must therefore land on that last NUL.
TEST_F(Strings, ListsEndWithTwoNuls) {
    const wchar_t *months = Nls.GetNLS(1454);
    std::vector<std::wstring> items = NlsList(months);
    ASSERT_EQ(12u, items.size());
    EXPECT_EQ(L"January", items[0]);
    EXPECT_EQ(L"December", items[11]);
    const wchar_t *end = months;
    for (const auto &item : items)
        end += item.size() + 1;
    EXPECT_EQ(0, end[0]);
    std::vector<std::wstring> path = NlsList(Nls.GetNLS(1695));
    EXPECT_EQ((std::vector<std::wstring>{L"SYSTEM", L"GWE", L"SysColor"}), path);
}

TEST_F(Strings, RingKeepsRecentResultsAndWrapsBeforeUnit1022) {
    const wchar_t *caption = Nls.GetNLS(1228);
    const wchar_t *text = Nls.GetNLS(1255);
    EXPECT_EQ(L"I Don't Think So!", std::wstring(caption));
    EXPECT_EQ(0u, std::wstring(text).find(L"Are you sure? This will absolutely"));
    const wchar_t *ringStart = caption; // the first result after InitNLS starts the ring
    bool wrapped = false;
    // Each result takes 238 units with its NUL, so five in a row cannot fit and the wrap comes
    // well within 12 calls. The i > 0 test keeps the first call from counting as the wrap.
    for (int i = 0; i < 12 && !wrapped; i++) {
        const wchar_t *p = Nls.GetNLS(1043);
        size_t length = wcslen(p);
        ASSERT_EQ(237u, length);
        ASSERT_LE((size_t)(p - ringStart) + length, 1022u);
        if (p == ringStart && i > 0)
            wrapped = true;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_NE(L"I Don't Think So!", std::wstring(caption)); // overwritten by the wrap
}

// Pins the limit from both sides. The first result fills units 0 to 1000 with its NUL, so the
// second starts at 1001: 21 units end at 1022 and stay, while 22 would end at 1023 and go back to
// unit 0.
TEST_F(Strings, RingWrapsExactlyWhenAResultWouldEndBeyondUnit1022) {
    std::vector<std::wstring> strings = Numbered(L"R", 554);
    strings[0] = std::wstring(1000, L'a'); // 1000: units 0 to 999, its NUL at 1000
    strings[1] = std::wstring(21, L'b');   // 1001: after it, ends at unit 1022
    strings[2] = std::wstring(22, L'c');   // 1002: after it, would end at unit 1023
    strings[3] = L"";                      // 1003
    ASSERT_TRUE(wt::WriteFileBytes(kNlsFile, MakeTable(strings)));
    const struct {
        UINT second;
        bool wraps;
    } cases[] = {{1001, false}, {1002, true}};
    for (auto c : cases) {
        ASSERT_EQ(554, Nls.InitNLS()); // starts the ring again
        const wchar_t *first = Nls.GetNLS(1000);
        const wchar_t *second = Nls.GetNLS(c.second);
        // Both sides are raw pointers, so this compares addresses, not text. The contents are
        // checked separately through std::wstring.
        EXPECT_EQ(c.wraps ? first : first + 1001, second) << c.second;
        EXPECT_EQ(strings[c.second - 1000], std::wstring(second)) << c.second;
        if (!c.wraps) {
            EXPECT_EQ(strings[0], std::wstring(first));
            // The ring is full to unit 1022: even an empty result starts again at unit 0.
            EXPECT_EQ(first, Nls.GetNLS(1003));
        }
    }
}

TEST_F(Strings, OddByteLengthsGiveWholeUnits) {
    std::vector<std::string> strings;
    for (int i = 0; i < 554; i++)
        strings.push_back(BytesOf(L"T" + std::to_wstring(1000 + i)));
    // The length is given explicitly because the literal holds NULs. The lone D is half a unit and
    // must be dropped, not read together with the first byte of the next string.
    strings[0] = std::string("A\0B\0C\0D", 7); // three units and a half
    ASSERT_TRUE(wt::WriteFileBytes(kNlsFile, MakeByteTable(strings)));
    ASSERT_EQ(554, Nls.InitNLS());
    EXPECT_EQ(L"ABC", Nls_(1000));
    wchar_t buffer[6] = {L'x', L'x', L'x', L'x', L'x', L'x'};
    EXPECT_EQ(1, Nls.CopyNLS(buffer, 1000));
    EXPECT_EQ(std::wstring(L"ABC"), std::wstring(buffer));
    // Unit 3 holds the NUL and unit 4 is untouched: a string that is found gets a single
    // terminator, unlike the two written for an unknown number.
    EXPECT_EQ(L'x', buffer[4]);
    // The strings behind it begin at odd offsets and still read whole.
    EXPECT_EQ(L"T1001", Nls_(1001));
    EXPECT_EQ(L"T1001", Copied(1001));
    EXPECT_EQ(L"T1553", Nls_(1553));
}

TEST_F(Strings, ShortTranslationFallsBackToEnglishPerString) {
    ASSERT_TRUE(wt::WriteFileBytes(kNlsFile, MakeTable(Numbered(L"T", 554))));
    EXPECT_EQ(554, Nls.InitNLS());
    EXPECT_EQ(L"T1000", Nls_(1000));
    EXPECT_EQ(L"T1553", Nls_(1553));
    EXPECT_EQ(L"Auto Rotate", Nls_(1600));
    EXPECT_EQ(L"Auto Rotate", Copied(1600));
    EXPECT_EQ(L"T1001", Copied(1001));
    EXPECT_EQ(L"", Nls_(1736));

    HWND parent =
        CreateWindowExW(0, L"STATIC", L"parent", WS_POPUP, 0, 0, 100, 100, NULL, NULL, NULL, NULL);
    // For a child window the menu argument is its control ID, which SetNLSChildText uses as the
    // string number. 1600 lies beyond the 554 translated strings and 1001 within them.
    HWND kept = CreateWindowExW(0, L"STATIC", L"template", WS_CHILD, 0, 0, 50, 10, parent,
                                (HMENU)1600, NULL, NULL);
    HWND set = CreateWindowExW(0, L"STATIC", L"template", WS_CHILD, 0, 10, 50, 10, parent,
                               (HMENU)1001, NULL, NULL);
    // Both calls return 1, but only a number the translation holds changes the window. For 1600
    // the text already there stays, where GetNLS would give the built-in English. SetNLSDlgText
    // follows the same rule below.
    EXPECT_EQ(1, Nls.SetNLSChildText(kept));
    EXPECT_EQ(1, Nls.SetNLSChildText(set));
    EXPECT_EQ(L"template", wt::WindowText(kept));
    EXPECT_EQ(L"T1001", wt::WindowText(set));
    EXPECT_EQ(1, Nls.SetNLSDlgText(parent, 1600));
    EXPECT_EQ(L"parent", wt::WindowText(parent));
    EXPECT_EQ(1, Nls.SetNLSDlgText(parent, 1002));
    EXPECT_EQ(L"T1002", wt::WindowText(parent));
    DestroyWindow(parent);
}

TEST_F(Strings, FullTranslationServesUpTo1767AndCutsOnlyTheRingResult) {
    std::vector<std::wstring> strings = Numbered(L"F", 768);
    // Index 5 is number 1005. Its 1500 units are more than the ring can hold, so the ring result
    // is cut to 1022 units while CopyNLS delivers all of them.
    strings[5] = std::wstring(1500, L'L');
    ASSERT_TRUE(wt::WriteFileBytes(kNlsFile, MakeTable(strings)));
    EXPECT_EQ(768, Nls.InitNLS());
    EXPECT_EQ(L"F1767", Nls_(1767));
    EXPECT_EQ(L"F1735", Nls_(1735));
    EXPECT_EQ(L"", Nls_(1768));
    EXPECT_EQ(std::wstring(1022, L'L'), Nls_(1005));
    EXPECT_EQ(L"F1006", Nls_(1006));
    EXPECT_EQ(std::wstring(1500, L'L'), Copied(1005));
}

TEST_F(Strings, DamagedTranslationFallsBackToBuiltInEnglish) {
    const std::string good = MakeTable(Numbered(L"D", 600));
    const struct {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"count above 768",
         [&] {
             std::string t = good;
             NlsWriteU32((uint8_t *)&t[4], 5000);
             return t;
         }()},
        {"falling offsets",
         [&] {
             std::string t = good;
             // Entry 10 is set two bytes below entry 9, which would give string 9 a negative
             // length.
             NlsWriteU32((uint8_t *)&t[8 + 4 * 10], NlsReadU32((const uint8_t *)&t[8 + 4 * 9]) - 2);
             return t;
         }()},
        {"offset beyond the file",
         [&] {
             std::string t = good;
             NlsWriteU32((uint8_t *)&t[8 + 4 * 10], 0xFFFFFFF0u);
             return t;
         }()},
        {"cut short", good.substr(0, good.size() - 10)},
        {"no strings", MakeTable({})},
        {"three bytes", "abc"},
        {"empty", ""},
    };
    // A single bad offset rejects the whole file: even 1000, whose own entry is intact in several
    // cases, comes from the built-in table. Loading the undamaged file afterwards shows that the
    // damage, not the file's shape, was the reason.
    for (const auto &c : cases) {
        ASSERT_TRUE(wt::WriteFileBytes(kNlsFile, c.bytes)) << c.name;
        EXPECT_EQ(736, Nls.InitNLS()) << c.name;
        EXPECT_EQ(L"Settings", Nls_(1000)) << c.name;
        EXPECT_EQ(L"Auto Update", Nls_(1735)) << c.name;
    }
    ASSERT_TRUE(wt::WriteFileBytes(kNlsFile, good));
    EXPECT_EQ(600, Nls.InitNLS());
    EXPECT_EQ(L"D1000", Nls_(1000));
}

TEST_F(Strings, TranslationThatCannotBeOpenedFailsTheStart) {
    ASSERT_TRUE(wt::WriteFileBytes(kNlsFile, MakeTable(Numbered(L"X", 554))));
    // Share mode 0 refuses every other open. A file that exists but cannot be opened makes InitNLS
    // return 0, unlike a damaged one, which falls back to English.
    HANDLE held = CreateFileW(kNlsFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, NULL,
                              OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(0, Nls.InitNLS());
    CloseHandle(held);
    EXPECT_EQ(554, Nls.InitNLS());
    EXPECT_EQ(1, Nls.CloseNLS());
    // Closing again when already closed still returns 1.
    EXPECT_EQ(1, Nls.CloseNLS());
}

using Localize = NlsLibraryTest;

TEST_F(Localize, CompilingTheBuiltInListGivesTheBuiltInTable) {
    LocalizeResult r = {};
    ASSERT_EQ(1, CompileLocalize_(L"C:\\nlstest\\", 0, &r));
    EXPECT_EQ(LOCALIZE_COMPLETE, r.kind);
    EXPECT_EQ(736, r.value);
    EXPECT_EQ(L"Complete", std::wstring(r.caption));
    EXPECT_EQ(L"Processed 736 phrases, and produced Marlin.nls", std::wstring(r.text));
    std::string written;
    ASSERT_TRUE(wt::ReadFileBytes(L"C:\\nlstest\\Marlin.nls", &written));
    // Compares all bytes, so header, offsets and string data must match the compiled-in image
    // exactly. The Marlin.nls.new file must not remain after a successful compile.
    EXPECT_EQ(std::string((const char *)g_builtinImage, g_builtinImageBytes), written);
    EXPECT_FALSE(wt::FileExists(L"C:\\nlstest\\Marlin.nls.new"));
}

TEST_F(Localize, BigFiveAndGbSourcesReadBackAsIconvDecodesThem) {
    const struct {
        const wchar_t *source;
        const wchar_t *expected; // iconv's UTF-16 of the same text
        UINT codePage;
    } cases[] = {
        {L"C:\\nlstest\\big5.txt", L"C:\\nlstest\\big5.u16", 950},
        {L"C:\\nlstest\\gbk.txt", L"C:\\nlstest\\gbk.u16", 936},
        {L"C:\\nlstest\\hz.txt", L"C:\\nlstest\\gbk.u16", 52936},
    };
    for (const auto &c : cases) {
        std::string source, expected;
        ASSERT_TRUE(wt::ReadFileBytes(c.source, &source));
        ASSERT_TRUE(wt::ReadFileBytes(c.expected, &expected));
        std::vector<std::string> texts = Lines(source);
        std::vector<std::wstring> lines = Lines(Utf16(expected));
        ASSERT_EQ(3u, texts.size());
        ASSERT_EQ(texts.size(), lines.size());
        ASSERT_TRUE(wt::WriteFileBytes(wt::SuitePath(L"Localize.txt"), Source(texts)));
        LocalizeResult r = {};
        ASSERT_EQ(1, CompileLocalize_(wt::SuiteDir(), c.codePage, &r)) << c.codePage;
        EXPECT_EQ(554, r.value);
        // No InitNLS call comes between: after a successful compile the new table is already the
        // one being served. 1007 comes from the English entries filled in by Source, and 1735 from
        // the built-in table behind the 554 compiled strings.
        for (size_t i = 0; i < lines.size(); i++)
            EXPECT_EQ(lines[i], Nls_(1000 + (UINT)i)) << c.codePage << " line " << i;
        EXPECT_EQ(L"Wallpaper", Nls_(1007));
        EXPECT_EQ(L"Auto Update", Nls_(1735));
    }
}

TEST_F(Localize, ErrorsAreReportedAndKeepTheTableInUse) {
    // A good compile comes first, so that each failing one has a file and a loaded table that it
    // must leave alone.
    ASSERT_TRUE(wt::WriteFileBytes(wt::SuitePath(L"Localize.txt"), Source({"first"})));
    LocalizeResult r = {};
    ASSERT_EQ(1, CompileLocalize_(wt::SuiteDir(), 0, &r));
    std::string before;
    ASSERT_TRUE(wt::ReadFileBytes(kNlsFile, &before));
    const struct {
        std::string source;
        UINT codePage;
        int kind;
        const wchar_t *text;
    } cases[] = {
        {Source({}) + "1768 \"x\"\r\n", 0, 0, L"Unrecognized ID on line 556"},
        {Source({"a\\tb"}), 0, 1, L"Can't read escape sequence for ID1000"},
        {Source({}) + "1005 Horizontal:\r\n", 0, 2, L"Missing Quote (\") for ID1005"},
        {Source({}), 12345, 4, L"This computer does not support CodePage 12345"},
        {"1000 \"x\"\r\n", 0, 5,
         L"Only 1 phrases out of 554 (needed) were processed. Marlin.nls was *not* produced"},
        {Source({}) + "1555 \"gap\"\r\n", 0, 6, L"ID1554 is not found."},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(wt::WriteFileBytes(wt::SuitePath(L"Localize.txt"), c.source));
        r = LocalizeResult{};
        EXPECT_EQ(0, CompileLocalize_(wt::SuiteDir(), c.codePage, &r)) << c.kind;
        EXPECT_EQ(c.kind, r.kind);
        EXPECT_EQ(std::wstring(c.text), std::wstring(r.text));
        EXPECT_EQ(L"Localization Error", std::wstring(r.caption));
        std::string after;
        ASSERT_TRUE(wt::ReadFileBytes(kNlsFile, &after));
        EXPECT_EQ(before, after) << c.kind;
        EXPECT_EQ(L"first", Nls_(1000));
    }
}

TEST_F(Localize, TranslationHeldOpenIsNotReplacedAndNoSuccessIsReported) {
    ASSERT_TRUE(wt::WriteFileBytes(wt::SuitePath(L"Localize.txt"), Source({"old"})));
    LocalizeResult r = {};
    ASSERT_EQ(1, CompileLocalize_(wt::SuiteDir(), 0, &r));
    std::string before;
    ASSERT_TRUE(wt::ReadFileBytes(kNlsFile, &before));
    // Another program of the suite holds the translation open, as they all do.
    HANDLE held =
        CreateFileW(kNlsFile.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    ASSERT_TRUE(wt::WriteFileBytes(wt::SuitePath(L"Localize.txt"), Source({"new"})));
    r = LocalizeResult{};
    // The holder shares reading only, so the file can be neither written nor deleted while the
    // handle is open. The compile must report that, remove its .new file and go on serving the old
    // strings.
    EXPECT_EQ(0, CompileLocalize_(wt::SuiteDir(), 0, &r));
    EXPECT_EQ(LOCALIZE_FILE_ERROR, r.kind);
    EXPECT_NE(L"Complete", std::wstring(r.caption));
    CloseHandle(held);
    std::string after;
    ASSERT_TRUE(wt::ReadFileBytes(kNlsFile, &after));
    EXPECT_EQ(before, after);
    EXPECT_FALSE(wt::FileExists(wt::SuitePath(L"Marlin.nls.new")));
    EXPECT_EQ(L"old", Nls_(1000));

    // The source still says "new", so the same compile succeeds once the handle is closed. This
    // shows that the open handle alone caused the failure.
    ASSERT_EQ(1, CompileLocalize_(wt::SuiteDir(), 0, &r));
    EXPECT_EQ(L"new", Nls_(1000));
}

namespace {

// Reads the message box that appears with this caption, then presses its OK button.
struct MessageBoxReader {
    const wchar_t *caption;
    std::wstring text;
    HWND owner = NULL; // the box's owner, as it was shown
    bool seen = false;
};

// Runs on its own thread because the message box is modal and keeps the compiling thread inside
// the call until OK is pressed. If no box with the caption appears within 5 seconds, seen stays
// false and the test fails on it.
DWORD WINAPI ReadAndCloseMessageBox(void *param) {
    MessageBoxReader *reader = (MessageBoxReader *)param;
    HWND box = wt::WaitForWindow(L"#32770", reader->caption, 5000);
    if (!box)
        return 0;
    reader->seen = true;
    reader->owner = GetWindow(box, GW_OWNER);
    wchar_t text[256] = {};
    // 0xFFFF is the control ID of the message text in a standard message box.
    GetDlgItemTextW(box, 0xFFFF, text, 256);
    reader->text = text;
    Sleep(300); // let the box paint before the picture is taken
    wt::Screenshot(L"C:\\localize-message.bmp");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return 0;
}

} // namespace

TEST_F(Localize, ShowsItsMessageInABoxOwnedByTheCaller) {
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320,
                                 NULL, NULL, NULL, NULL);
    const struct {
        std::string source;
        const wchar_t *caption;
        const wchar_t *text;
    } cases[] = {
        {Source({}), L"Complete", L"Processed 554 phrases, and produced Marlin.nls"},
        {Source({"\\q"}), L"Localization Error", L"Can't read escape sequence for ID1000"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(wt::WriteFileBytes(wt::SuitePath(L"Localize.txt"), c.source));
        MessageBoxReader reader;
        reader.caption = c.caption;
        // Started before the compile, since CompileLocalize_ does not return while its box is
        // open.
        HANDLE thread = CreateThread(NULL, 0, ReadAndCloseMessageBox, &reader, 0, NULL);
        LocalizeResult r = {};
        CompileLocalize_(wt::SuiteDir(), 0, &r, owner);
        // The reader lives on this loop's stack, so the thread has to finish before the iteration
        // ends. The 10 seconds cover its 5-second search and the pause for painting.
        WaitForSingleObject(thread, 10000);
        CloseHandle(thread);
        EXPECT_TRUE(reader.seen) << c.caption;
        EXPECT_EQ(owner, reader.owner) << c.caption;
        EXPECT_EQ(std::wstring(c.text), reader.text);
    }
    DestroyWindow(owner);
}

TEST_F(Localize, TranslatedMessagesTakeOnlyTheirNumbers) {
    // Source already has an entry for 1547, so the number appears twice, and the appended text is
    // the one expected in use.
    std::string translated = Source({}) + "1547 \"Zeile %s %d %% %x\"\r\n";
    ASSERT_TRUE(wt::WriteFileBytes(wt::SuitePath(L"Localize.txt"), translated));
    LocalizeResult r = {};
    ASSERT_EQ(1, CompileLocalize_(wt::SuiteDir(), 0, &r));
    // This compile fails on purpose, so that its message is built from the 1547 text just loaded.
    ASSERT_TRUE(wt::WriteFileBytes(wt::SuitePath(L"Localize.txt"), Source({}) + "999 \"x\"\r\n"));
    EXPECT_EQ(0, CompileLocalize_(wt::SuiteDir(), 0, &r));
    EXPECT_EQ(LOCALIZE_BAD_NUMBER, r.kind);
    // Only %d takes the line number and %% becomes a single percent sign. %s and %x stay as plain
    // text, so a translated string cannot make the formatter read arguments that were not passed.
    EXPECT_EQ(std::wstring(L"Zeile %s 556 % %x"), std::wstring(r.text));
}

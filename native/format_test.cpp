// The string table, its compiler, the settings record and the registry text reader on the
// host, under the sanitizers: sound inputs read back, damaged ones refused.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include "localize.h"
#include "nlsformat.h"
#include "settingsrecord.h"
#include "regread.h"

namespace {

// The cast keeps bytes above 0x7F from being sign-extended into 0xFFxx units. The terminating zero
// is left out, so the vector's size is the text's length.
std::vector<uint16_t> Units(const char *text) {
    std::vector<uint16_t> u;
    for (const char *p = text; *p; p++)
        u.push_back((uint8_t)*p);
    return u;
}

// Takes the low byte of each two-byte unit, so it suits only strings whose characters are below
// 256.
std::string TableString(const std::vector<uint8_t> &table, uint32_t index) {
    uint32_t units = 0;
    const uint8_t *s = NlsImageString(table.data(), index, &units);
    std::string out;
    for (uint32_t i = 0; i < units; i++)
        out += (char)s[2 * i];
    return out;
}

} // namespace

TEST(NativeTable, CompiledTextReadsBackAndDamageIsRefused) {
    // Ids 1001 and 1000 come in reverse, yet index 0 must be the string of 1000: the table follows
    // the ids, not the lines. The doubled backslash reads back as one.
    std::vector<uint16_t> text = Units("1001 \"two\"\r\n1000 \"one\\\\\"\r\n1002 \"\"\r\n");
    std::vector<uint8_t> table(LocalizeCapacity(text.size()));
    size_t bytes = 0;
    LocalizeOutcome outcome = {};
    int ok =
        LocalizeCompile(text.data(), text.size(), table.data(), table.size(), &bytes, &outcome);
    if (!ok) {
        // Too few strings for a translation: the table is not made.
        EXPECT_EQ(LOCALIZE_TOO_FEW, outcome.kind);
        return;
    }
    table.resize(bytes);
    uint32_t count = 0;
    ASSERT_TRUE(NlsCheckImage(table.data(), table.size(), NLS_MAX_COUNT, &count));
    EXPECT_EQ("one\\", TableString(table, 0));
    EXPECT_EQ("two", TableString(table, 1));
}

TEST(NativeTable, WriterAndReaderAgree) {
    std::vector<uint8_t> out(NlsHeaderBytes(3) + 64);
    NlsTableWriter w;
    // The count is given before any string is added, because the header's size depends on it.
    ASSERT_TRUE(NlsBeginTable(&w, out.data(), out.size(), 3));
    const uint16_t a[] = {'a', 'b'}, c[] = {'c'};
    ASSERT_TRUE(NlsAddString(&w, a, 2));
    // A string of no units still takes an index of its own, so "c" stays at 2.
    ASSERT_TRUE(NlsAddString(&w, nullptr, 0));
    ASSERT_TRUE(NlsAddString(&w, c, 1));
    ASSERT_TRUE(NlsEndTable(&w));
    uint32_t count = 0;
    ASSERT_TRUE(NlsCheckImage(out.data(), w.size, NLS_MAX_COUNT, &count));
    EXPECT_EQ(3u, count);
    EXPECT_EQ("ab", TableString(out, 0));
    EXPECT_EQ("", TableString(out, 1));
    EXPECT_EQ("c", TableString(out, 2));
    // Every shorter image is refused: no offset may point past its end.
    for (size_t cut = 0; cut < w.size; cut++)
        EXPECT_FALSE(NlsCheckImage(out.data(), cut, NLS_MAX_COUNT, &count)) << cut;
}

TEST(NativeSettings, ANewRecordGetsItsDefaults) {
    ShellSettings s;
    // Zeroed first, so a nonzero field below can only come from the two settings calls.
    memset(&s, 0, sizeof(s));
    SettingsPlatform p = {0x123456, 300, 16};
    SettingsNewRecord(&s, &p);
    SettingsFieldDefaults(&s, &p);
    EXPECT_NE(0, s.iconSpacingX);
    EXPECT_NE(0, s.dragTime);
    EXPECT_NE(0, s.word18);
    EXPECT_TRUE(SettingsPageValid(&s));
}

namespace {

struct Stored {
    std::vector<std::wstring> keys;
    std::vector<std::pair<std::wstring, std::string>> values;
};
// The callbacks ignore their context pointer and share this record, so it must be replaced before
// each import.
Stored g_stored;

RegRef Root(void *, int index) {
    return (RegRef)(intptr_t)(index + 1);
}
// Every open succeeds. The name is recorded before the handle is made, so the first key is 101,
// and opening one name twice gives two handles.
int Open(void *, RegRef, const wchar_t *name, int, RegRef *key) {
    g_stored.keys.push_back(name);
    *key = (RegRef)(intptr_t)(100 + g_stored.keys.size());
    return 1;
}
int Create(void *c, RegRef p, const wchar_t *name, RegRef *key) {
    return Open(c, p, name, 1, key);
}
void Close(void *, RegRef) {}
int EnumKey(void *, RegRef, unsigned, wchar_t *, unsigned) {
    return kRegEnumEnd;
}
int EnumValue(void *, RegRef, unsigned, wchar_t *, unsigned, unsigned *, unsigned char *,
              unsigned *) {
    return kRegEnumEnd;
}
// Copies by size, so zero bytes inside a value survive; the value's type is not kept.
int SetValue(void *, RegRef, const wchar_t *name, unsigned, const unsigned char *data,
             unsigned size) {
    g_stored.values.push_back({name, std::string((const char *)data, size)});
    return 1;
}
int DeleteKey(void *, RegRef, const wchar_t *) {
    return 0;
}
int DeleteValue(void *, RegRef, const wchar_t *) {
    return 0;
}
int ToAnsi(void *, const wchar_t *, unsigned, char *, unsigned) {
    return -1;
}
// Needs room for the terminator but leaves it out of the result: one character takes two places
// and returns 1.
int FromAnsi(void *, const char *text, unsigned length, wchar_t *name, unsigned chars) {
    if (length + 1 > chars)
        return -1;
    for (unsigned i = 0; i < length; i++)
        name[i] = (unsigned char)text[i];
    name[length] = 0;
    return (int)length;
}
// Filled by position: DeleteKey and DeleteValue have the same signature, so swapping them would
// still compile.
const RegStore kStore = {NULL,      Root,     Open,      Create,      Close,  EnumKey,
                         EnumValue, SetValue, DeleteKey, DeleteValue, ToAnsi, FromAnsi};

} // namespace

TEST(NativeRegText, ValuesArriveWhateverThePieces) {
    const std::string text = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\A]\r\n"
                             "\"d\"=dword:0000002a\r\n\"h\"=hex:01,02,\\\r\n  03\r\n";
    // Pieces of 1 split every token, line end and the hex continuation; 1000 is longer than the
    // text and feeds it whole.
    for (unsigned piece : {1u, 3u, 7u, 1000u}) {
        g_stored = Stored();
        // One object serves all four rounds, so RegImportBegin has to clear the counts, or a later
        // round would include the values of those before it.
        static RegImport import;
        RegImportBegin(&import, &kStore);
        for (size_t at = 0; at < text.size(); at += piece)
            RegImportFeed(&import, text.data() + at,
                          (unsigned)std::min<size_t>(piece, text.size() - at));
        RegImportEnd(&import);
        EXPECT_EQ(2u, import.counts.values) << piece;
        ASSERT_EQ(2u, g_stored.values.size()) << piece;
        // A dword is stored lowest byte first. The length 4 is given because the literal would
        // otherwise end at its first zero.
        EXPECT_EQ(std::string("\x2a\0\0\0", 4), g_stored.values[0].second);
        EXPECT_EQ(std::string("\x01\x02\x03"), g_stored.values[1].second);
    }
}

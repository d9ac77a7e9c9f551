// The model's association texts, record buffer and the Find Files matcher, from tables of
// cases.
#include <gtest/gtest.h>
#include "model/assoctext.h"
#include "model/namematch.h"
#include "model/recbuf.h"
#include <string>

// Checks the model's functions directly, without starting Explorer: Find Files templates,
// association commands split into their parts, and the offsets and growth of the record buffer. A
// matcher has to be prepared with NameMatchPrepare before NameMatches can use it. The cases fix
// the template rules: plain text such as "read" is found anywhere in a name, a template with a dot
// or wildcards must fit the whole name, case is ignored, and a "?" at the end of a part may stand
// for nothing, so "c?.*" takes c.x while "a?c.*" refuses ac.d.
TEST(NameMatch, TemplatesAgainstNames) {
    const struct {
        const wchar_t *text, *name;
        bool match;
    } cases[] = {
        {L"read", L"readme.txt", true},
        {L"read", L"thread.c", true},
        {L"read", L"rea.txt", false},
        {L"READ", L"ReadMe", true},
        {L"re*.txt", L"readme.txt", true},
        {L"re*.txt", L"thread.txt", false},
        {L"re*.txt", L"readme.txt2", false},
        {L"*.c?", L"a.cs", true},
        {L"*.c?", L"b.cp", true},
        {L"*.c?", L"c.c", true},
        {L"*.c?", L"d.h", false},
        {L"c?.*", L"c.x", true},
        {L"c?.*", L"cs.x", true},
        {L"c?.*", L"cp.x", true},
        {L"c?.*", L"d.x", false},
        {L"c?.*", L"csx.x", false},
        {L"c??.*", L"c.x", true},
        {L"c??.*", L"csx.x", true},
        {L"*a?.*", L"xa.y", true},
        {L"?.*", L"a.b", true},
        {L"*.c?", L"d.cpp", false},
        {L"*.*", L"a.txt", true},
        {L"*.*", L"readme", false},
        {L"*.*", L".profile", true},
        {L"*.txt", L"a.t", false},
        {L"ab*.*", L"a.x", false},
        {L"ab*.*", L"abc.x", true},
        {L"*.t?t", L"a.tt", false},
        {L"ab.x", L"abab.x", false},
        {L"a?c.*", L"abc.d", true},
        {L"a?c.*", L"ac.d", false},
        {L"*.txt", L"a.TXT", true},
    };
    for (const auto &c : cases) {
        NameMatcher m;
        NameMatchPrepare(&m, c.text);
        EXPECT_EQ(c.match, NameMatches(&m, c.name) != 0) << c.text << " ~ " << c.name;
    }
}

TEST(NameMatch, NamesLongerThanTheTemplateMatchWhole) {
    NameMatcher m;
    NameMatchPrepare(&m, L"*z.txt");
    std::wstring longName(200, L'a');
    // The only z could stand at the very end of a 200-character stem, so the matcher must look at
    // the whole name and not just a part as long as the template.
    EXPECT_FALSE(NameMatches(&m, (longName + L".txt").c_str()));
    EXPECT_TRUE(NameMatches(&m, (longName + L"z.txt").c_str()));
    NameMatchPrepare(&m, std::wstring(100, L'q').c_str()); // cut to 31 characters
    // The name has only 31 q's, so it can match only because the template was cut.
    EXPECT_TRUE(NameMatches(&m, (std::wstring(31, L'q') + L".txt").c_str()));
}

// The prefix is text joined to %1, as in file:%1; a separate switch such as /n is dropped. The
// quoted flag tells about the quotes around %1, not those around the program.
TEST(AssocText, CommandsToPrograms) {
    const struct {
        const wchar_t *command, *program, *prefix;
        int quoted;
    } cases[] = {
        {L"\\Windows\\pword.exe \"%1\"", L"\\Windows\\pword.exe", L"", 1},
        {L"\\Windows\\pword.exe %1", L"\\Windows\\pword.exe", L"", 0},
        {L"iexplore.exe file:%1", L"\\Windows\\iexplore.exe", L"file:", 0},
        {L"notes.exe /n %1", L"notes.exe", L"", 0},
        {L"\"\\Program Files\\X\\x.exe\" \"%1\"", L"\\Program Files\\X\\x.exe", L"", 1},
        {L"\\Windows\\view.exe", L"\\Windows\\view.exe", L"", 0},
    };
    for (const auto &c : cases) {
        AssocProgram p;
        ASSERT_TRUE(AssocProgramOf(c.command, &p)) << c.command;
        EXPECT_EQ(std::wstring(c.program), p.program) << c.command;
        EXPECT_EQ(std::wstring(c.prefix), p.prefix) << c.command;
        EXPECT_EQ(c.quoted, p.quoted) << c.command;
    }
    AssocProgram p;
    // A command that is only the placeholder names no program, with or without quotes.
    EXPECT_FALSE(AssocProgramOf(L"%1", &p));
    EXPECT_FALSE(AssocProgramOf(L"\"%1\"", &p));
}

TEST(RecBuf, RecordsAreAlignedAndGrowInBlocksOfAKilobyte) {
    RecBuf b;
    RecInit(&b);
    uint32_t first = RecAppendText(&b, L"abc"); // 8 bytes
    uint32_t second = RecAppend(&b, "x", 1);
    EXPECT_EQ(0u, first);
    // Each record takes 4 bytes besides its data and is padded to a multiple of 4: 4 + 8 puts the
    // second at 12, and 4 + 1 padded to 8 ends it at 20.
    EXPECT_EQ(12u, second);
    EXPECT_EQ(1024u, b.capacity);
    EXPECT_EQ(std::wstring(L"abc"), (const wchar_t *)RecAt(&b, first));
    EXPECT_EQ(RECBUF_NONE, RecNext(&b, second));
    char big[3000] = {};
    EXPECT_NE(RECBUF_NONE, RecAppend(&b, big, sizeof(big)));
    EXPECT_EQ(3072u, b.capacity); // 20 + 3004 bytes round up to 3072
    RecFree(&b);
}

// The folder view of an archive: lookups without regard to case, listings with implied and
// explicit folders, and wildcards.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "zipdir.h"

namespace {

// Member paths as cezip keeps them (already normalised), with their folder flags.
struct Names {
    // Owns the text that names points into. A path must not be added or changed once names is
    // filled, and a copied Names would still point into the original.
    std::vector<std::wstring> paths;
    std::vector<ZipName> names;
    // Two passes are needed: all paths are stored before the first pointer is taken, because a
    // growing vector moves its strings and would leave earlier pointers dangling. Paths are taken
    // as given, so a test writes them with backslashes and without outer separators.
    Names(std::initializer_list<std::pair<const wchar_t *, bool>> members) {
        for (auto &m : members)
            paths.push_back(m.first);
        int i = 0;
        for (auto &m : members) {
            ZipName n = {paths[i].c_str(), (uint16_t)paths[i].size(), (uint8_t)m.second};
            names.push_back(n);
            i++;
        }
    }
    // "name/" for folders, "name" for files, in listing order.
    std::vector<std::wstring> List(const wchar_t *folder, const wchar_t *pattern) const {
        // Room for one item per member and one to spare, so the buffer is never empty.
        std::vector<ZipListItem> items(names.size() + 1);
        uint32_t n =
            ZipDirList(names.data(), (uint32_t)names.size(), folder, pattern, items.data());
        std::vector<std::wstring> out;
        for (uint32_t i = 0; i < n; i++) {
            const ZipListItem &it = items[i];
            // An item has no text of its own; it marks a component inside a member's path. In
            // sub\deeper\y.bin, start 4 and length 6 give "deeper".
            std::wstring s(names[it.entry].path + it.start, it.length);
            out.push_back(it.folder ? s + L"/" : s);
        }
        return out;
    }
};

} // namespace

TEST(ZipDir, NormaliseTurnsSlashesAndDropsOuterSeparators) {
    const struct {
        const wchar_t *in, *out;
    } cases[] = {
        {L"a.txt", L"a.txt"},
        {L"\\a.txt", L"a.txt"},
        {L"/sub/a.txt", L"sub\\a.txt"},
        {L"\\sub\\deeper\\", L"sub\\deeper"},
        {L"\\", L""},
        {L"", L""},
    };
    for (auto &c : cases) {
        wchar_t out[ZIP_PATH_MAX];
        // The result is the length written, so 0 is a success, for "\" and for the empty path; -1
        // is the failure.
        ASSERT_GE(ZipNormalise(c.in, out, ZIP_PATH_MAX), 0) << c.in;
        EXPECT_EQ(std::wstring(c.out), out) << c.in;
    }
    wchar_t small[4];
    // The terminator needs a place too: four characters want a buffer of five, while three fit
    // exactly.
    EXPECT_EQ(-1, ZipNormalise(L"abcd", small, 4));
    EXPECT_EQ(3, ZipNormalise(L"abc", small, 4));
}

TEST(ZipDir, WildcardsMatchAsThePlatformsSearches) {
    // A pattern must cover the whole name, so *.txt does not match a.txt.bak. *.* matches names
    // without a dot as well, * may stand for nothing, and ? needs exactly one character.
    const struct {
        const wchar_t *pattern, *name;
        bool match;
    } cases[] = {
        {L"*.*", L"noext", true},
        {L"*", L"a.b.c", true},
        {L"*.txt", L"A.TXT", true},
        {L"*.txt", L"a.txt.bak", false},
        {L"a?c", L"abc", true},
        {L"a?c", L"ac", false},
        {L"Proverbs.txt", L"proverbs.TXT", true},
        {L"*b*", L"abc", true},
        {L"*b*", L"acd", false},
        {L"", L"a", false},
        {L"a*", L"a", true},
    };
    for (auto &c : cases)
        EXPECT_EQ(c.match, ZipMatch(c.pattern, c.name, wcslen(c.name)) != 0)
            << c.pattern << L" " << c.name;
}

TEST(ZipDir, LookupIgnoresCaseAndLeadingSeparatorAndKindsStayApart) {
    // The numbers expected below are positions in this list.
    Names n({{L"Proverbs.txt", false}, {L"sub\\One.txt", false}, {L"sub", true}});
    EXPECT_EQ(0, ZipDirLookup(n.names.data(), 3, L"proverbs.TXT", 0));
    EXPECT_EQ(1, ZipDirLookup(n.names.data(), 3, L"\\SUB\\one.txt", 0));
    EXPECT_EQ(1, ZipDirLookup(n.names.data(), 3, L"sub/one.txt", 0));
    EXPECT_EQ(-1, ZipDirLookup(n.names.data(), 3, L"sub", 0)); // a folder is not a file
    EXPECT_EQ(2, ZipDirLookup(n.names.data(), 3, L"sub\\", 1));
    EXPECT_EQ(-1, ZipDirLookup(n.names.data(), 3, L"missing.txt", 0));
    // The empty path is the root, which has no entry.
    EXPECT_EQ(-1, ZipDirLookup(n.names.data(), 3, L"", 0));
}

TEST(ZipDir, ListingShowsEachFolderOnceWhetherExplicitOrImplied) {
    // The order matters: files imply sub before its own entry comes, and that entry is spelt Sub.
    Names n({{L"a.txt", false},
             {L"sub\\x.txt", false},
             {L"sub\\deeper\\y.bin", false},
             {L"Sub", true},
             {L"only\\implied\\z.txt", false},
             {L"empty", true},
             {L"sub\\deeper", true}});
    // Sub keeps the place where it was first implied but takes the spelling of its own entry. The
    // folder only has no entry and is listed all the same.
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt", L"Sub/", L"only/", L"empty/"}),
              n.List(L"", L"*.*"));
    // The folder asked for may have outer separators, and its members are found under either
    // spelling.
    EXPECT_EQ((std::vector<std::wstring>{L"x.txt", L"deeper/"}), n.List(L"\\sub\\", L"*.*"));
    EXPECT_EQ((std::vector<std::wstring>{L"y.bin"}), n.List(L"sub\\deeper", L"*"));
    EXPECT_EQ((std::vector<std::wstring>{L"implied/"}), n.List(L"only", L"*.*"));
    // An explicit folder does not list itself, so one without members gives nothing, just like a
    // folder that does not exist.
    EXPECT_EQ((std::vector<std::wstring>{}), n.List(L"empty", L"*.*"));
    EXPECT_EQ((std::vector<std::wstring>{L"a.txt"}), n.List(L"", L"*.txt"));
    EXPECT_EQ((std::vector<std::wstring>{}), n.List(L"nowhere", L"*.*"));
}

TEST(ZipDir, TheFoldersOwnEntryDescribesIt) {
    Names n({{L"sub\\x.txt", false}, {L"sub", true}});
    std::vector<ZipListItem> items(3);
    ASSERT_EQ(1u, ZipDirList(n.names.data(), 2, L"", L"*", items.data()));
    // Member 0 implies the folder first, but the item must refer to member 1, which is the
    // folder's own entry.
    EXPECT_EQ(1u, items[0].entry);
    EXPECT_EQ(0, items[0].implied);
}

TEST(ZipDir, NamesAreListedAsStored) {
    // A path that climbs out is not cleaned up here; the extracting callers refuse it.
    Names n({{L"..\\evil.txt", false}, {L"unusable", false}});
    // A length of 0 takes a name out of the listing, though its text is still there.
    n.names[1].length = 0;
    EXPECT_EQ((std::vector<std::wstring>{L"../"}), n.List(L"", L"*.*"));
    // ".." is a plain folder name here and does not lead to a parent.
    EXPECT_EQ((std::vector<std::wstring>{L"evil.txt"}), n.List(L"..", L"*.*"));
}

TEST(ZipDir, CaseIsIgnoredBeyondAscii) {
    Names n({{L"\u00dcber.txt", false},        // Über
             {L"\u0104\u0141\u017b", false},   // ĄŁŻ
             {L"\u0414\u043e\u043a", false},   // Док
             {L"\u0394\u03b5\u03bb", false}}); // Δελ
    // Each lookup swaps the case of every letter, over Latin, Cyrillic and Greek.
    EXPECT_EQ(0, ZipDirLookup(n.names.data(), 4, L"\u00fcBER.TXT", 0));
    EXPECT_EQ(1, ZipDirLookup(n.names.data(), 4, L"\u0105\u0142\u017c", 0));
    EXPECT_EQ(2, ZipDirLookup(n.names.data(), 4, L"\u0434\u041e\u041a", 0));
    EXPECT_EQ(3, ZipDirLookup(n.names.data(), 4, L"\u03b4\u0395\u039b", 0));
    // Ignoring case does not strip accents: a plain U is another letter.
    EXPECT_EQ(-1, ZipDirLookup(n.names.data(), 4, L"Uber.txt", 0));
}

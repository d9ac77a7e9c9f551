// The folder view of an archive: lookups without regard to case, listings with implied and
// explicit folders, and wildcards, in the archive's order whatever the path order.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "zipdir.h"

namespace {

// Member paths as cezip keeps them (already normalised), with their folder flags.
struct Names {
    std::vector<std::wstring> paths;
    std::vector<ZipName> names;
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
    ~Names() { ZipDirClose(&dir); }
    // The members ordered as they stand now.
    const ZipDir *Dir() {
        ZipDirClose(&dir);
        EXPECT_EQ(1, ZipDirOpen(&dir, names.data(), (uint32_t)names.size()));
        return &dir;
    }
    int32_t Lookup(const wchar_t *path, int folder) { return ZipDirLookup(Dir(), path, folder); }
    std::vector<ZipListItem> Items(const wchar_t *folder, const wchar_t *pattern) {
        std::vector<ZipListItem> items(names.size() + 1);
        items.resize(ZipDirList(Dir(), folder, pattern, items.data()));
        return items;
    }
    // "name/" for folders, "name" for files, in listing order.
    std::vector<std::wstring> List(const wchar_t *folder, const wchar_t *pattern) {
        std::vector<ZipListItem> items = Items(folder, pattern);
        uint32_t n = (uint32_t)items.size();
        std::vector<std::wstring> out;
        for (uint32_t i = 0; i < n; i++) {
            const ZipListItem &it = items[i];
            std::wstring s(names[it.entry].path + it.start, it.length);
            out.push_back(it.folder ? s + L"/" : s);
        }
        return out;
    }
    ZipDir dir = {};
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
    Names n({{L"Proverbs.txt", false}, {L"sub\\One.txt", false}, {L"sub", true}});
    EXPECT_EQ(0, n.Lookup(L"proverbs.TXT", 0));
    EXPECT_EQ(1, n.Lookup(L"\\SUB\\one.txt", 0));
    EXPECT_EQ(1, n.Lookup(L"sub/one.txt", 0));
    EXPECT_EQ(-1, n.Lookup(L"sub", 0)); // a folder is not a file
    EXPECT_EQ(2, n.Lookup(L"sub\\", 1));
    EXPECT_EQ(-1, n.Lookup(L"missing.txt", 0));
    EXPECT_EQ(-1, n.Lookup(L"", 0));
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
    std::vector<ZipListItem> items = n.Items(L"", L"*");
    ASSERT_EQ(1u, items.size());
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
    EXPECT_EQ(0, n.Lookup(L"\u00fcBER.TXT", 0));
    EXPECT_EQ(1, n.Lookup(L"\u0105\u0142\u017c", 0));
    EXPECT_EQ(2, n.Lookup(L"\u0434\u041e\u041a", 0));
    EXPECT_EQ(3, n.Lookup(L"\u03b4\u0395\u039b", 0));
    EXPECT_EQ(-1, n.Lookup(L"Uber.txt", 0));
}

// Paths that sort apart from what they name: a folder's members come together however the
// archive mixes them with names that share their first letters, and the listing keeps the
// order in which the archive first names each item.
TEST(ZipDir, ListingsKeepTheArchivesOrderWhateverThePathOrder) {
    Names n({{L"a b.txt", false},
             {L"a\\x", false},
             {L"a.txt", false},
             {L"A\\y", false},
             {L"a", true},
             {L"a", true},  // a second entry of the same folder
             {L"b", false}, // a file and a folder of one name are two items
             {L"b\\c", false},
             {L"sub\\\\gap", false}, // an empty component is no item
             {L"Zeta", false}});
    EXPECT_EQ(
        (std::vector<std::wstring>{L"a b.txt", L"a/", L"a.txt", L"b", L"b/", L"sub/", L"Zeta"}),
        n.List(L"", L"*.*"));
    std::vector<ZipListItem> items = n.Items(L"", L"a");
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(4u, items[0].entry); // the folder's first own entry describes it
    EXPECT_EQ(0, items[0].implied);
    EXPECT_EQ((std::vector<std::wstring>{L"x", L"y"}), n.List(L"A", L"*"));
    EXPECT_EQ((std::vector<std::wstring>{}), n.List(L"sub", L"*"));
    EXPECT_EQ((std::vector<std::wstring>{L"c"}), n.List(L"B", L"*"));
    EXPECT_EQ(4, n.Lookup(L"A", 1));
    EXPECT_EQ(6, n.Lookup(L"B", 0));
    EXPECT_EQ(-1, n.Lookup(L"a b", 0));
}

// The shapes an archive can take at its largest: 65,535 folders side by side, and a chain of
// folders as deep as a path allows; every folder is listed once and found again.
TEST(ZipDir, ManyFoldersAndDeepChainsAreListedWhole) {
    std::vector<std::wstring> paths;
    for (int i = 65534; i >= 0; i--)
        paths.push_back(L"d" + std::to_wstring(i) + L"\\f.txt");
    std::wstring chain;
    while (chain.size() + 2 < ZIP_PATH_MAX - 8)
        chain += chain.empty() ? L"c" : L"\\c";
    std::vector<ZipName> names;
    for (const auto &p : paths)
        names.push_back({p.c_str(), (uint16_t)p.size(), 0});
    names.push_back({chain.c_str(), (uint16_t)chain.size(), 1});
    ZipDir dir;
    ASSERT_EQ(1, ZipDirOpen(&dir, names.data(), (uint32_t)names.size()));
    std::vector<ZipListItem> items(names.size());
    ASSERT_EQ(65536u, ZipDirList(&dir, L"", L"*.*", items.data()));
    for (uint32_t i = 0; i < 65536; i++)
        ASSERT_EQ(i, items[i].first);
    EXPECT_EQ(1u, ZipDirList(&dir, L"d77", L"*.*", items.data()));
    EXPECT_EQ(65534 - 77, ZipDirLookup(&dir, L"D77\\F.TXT", 0));
    std::wstring folder;
    size_t depth = 0;
    for (size_t at = 0; at < chain.size(); at += 2, depth++) {
        folder = chain.substr(0, at + 1);
        ASSERT_EQ(at + 1 < chain.size() ? 1u : 0u,
                  ZipDirList(&dir, folder.c_str(), L"*", items.data()))
            << depth;
    }
    EXPECT_EQ(65535, ZipDirLookup(&dir, chain.c_str(), 1));
    ZipDirClose(&dir);
}

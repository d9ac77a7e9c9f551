// The shell's folder walker on real folders of the device: links are never entered (a loop
// back up, a link to itself, a link out of the tree), names that begin with "." are not
// walked, every folder of a wide tree is found, and what a limit leaves out is said.
#include "desk_fixture.h"
#include "deskwalk.h"
#include <set>

namespace {

std::wstring gRoot = L"C:\\walk"; // the tree's folder

struct Seen {
    std::set<std::wstring> entries; // paths below the root, folders with a trailing "\"
    int calls = 0;
};

int Collect(void *ctx, const WCHAR *folder, const WIN32_FIND_DATAW *e) {
    Seen *seen = (Seen *)ctx;
    std::wstring path = std::wstring(folder).substr(gRoot.size() + 1) + e->cFileName;
    if (e->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        path += L"\\";
    seen->entries.insert(path);
    seen->calls++;
    return seen->calls < 100000; // a walk that loops is stopped here, and fails the test
}

// Folders (names ending in "\") and files below the root, made in order.
void MakeTree(const std::vector<std::wstring> &paths) {
    CreateDirectoryW(gRoot.c_str(), NULL);
    for (const std::wstring &p : paths) {
        std::wstring full = L"\\\\?\\" + gRoot + L"\\" + p;
        if (p.back() == L'\\')
            ASSERT_TRUE(CreateDirectoryW(full.substr(0, full.size() - 1).c_str(), NULL))
                << std::string(p.begin(), p.end());
        else
            ASSERT_TRUE(wt::WriteFileBytes(full, "x")) << std::string(p.begin(), p.end());
    }
}

std::wstring Name(wchar_t letter, int n, size_t length) {
    std::wstring name = std::wstring(1, letter) + std::to_wstring(n);
    name.resize(length, L'n');
    return name;
}

} // namespace

// Links into the tree and out of it are passed by: none is handed out, none entered. The
// platform lists a link to a file as a plain file: it is told apart by where it leads.
TEST(DeskWalk, LinksAreNeitherEnteredNorHandedOut) {
    MakeTree({L"a\\", L"a\\one.txt", L"a\\b\\", L"a\\b\\two.txt", L"top.txt"});
    ASSERT_TRUE(CreateDirectoryW(L"C:\\outside", NULL));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\outside\\private.txt", "mine"));
    ASSERT_TRUE(wt::MakeHostLink(L"C:\\walk\\a\\b\\up", L".."));
    ASSERT_TRUE(wt::MakeHostLink(L"C:\\walk\\a\\self", L"."));
    ASSERT_TRUE(wt::MakeHostLink(L"C:\\walk\\a\\self2", L"."));
    ASSERT_TRUE(wt::MakeHostLink(L"C:\\walk\\out", L"C:\\outside"));
    ASSERT_TRUE(wt::MakeHostLink(L"C:\\walk\\a\\private.txt", L"C:\\outside\\private.txt"));
    DWORD up = GetFileAttributesW(L"C:\\walk\\a\\b\\up");
    ASSERT_TRUE(up & FILE_ATTRIBUTE_REPARSE_POINT) << up;
    Seen seen;
    EXPECT_EQ(1, WalkFolderTree(gRoot.c_str(), Collect, &seen, 0, 100000));
    const std::set<std::wstring> tree = {L"a\\", L"a\\one.txt", L"a\\b\\", L"a\\b\\two.txt",
                                         L"top.txt"};
    EXPECT_EQ(tree, seen.entries);
    EXPECT_EQ(5, seen.calls);
}

// A start that is itself a link is not walked.
TEST(DeskWalk, AStartThatIsALinkIsNotWalked) {
    ASSERT_TRUE(CreateDirectoryW(L"C:\\outside", NULL));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\outside\\private.txt", "mine"));
    ASSERT_TRUE(wt::MakeHostLink(L"C:\\walk", L"C:\\outside"));
    Seen seen;
    EXPECT_EQ(0, WalkFolderTree(L"C:\\walk\\", Collect, &seen, 0, 100000));
    EXPECT_TRUE(seen.entries.empty());
}

// The stack holds names: a hundred sub-folders of 32-character names are all walked, and so
// is a chain of folders down to the longest path that can be named. Names that begin with
// "." are not walked.
TEST(DeskWalk, WideAndDeepTreesAreWalkedWhole) {
    std::vector<std::wstring> paths;
    std::set<std::wstring> expected;
    for (int i = 0; i < 100; i++) {
        std::wstring folder = Name(L'f', i, 32) + L"\\";
        paths.push_back(folder);
        paths.push_back(folder + L"x.lnk");
        expected.insert(folder);
        expected.insert(folder + L"x.lnk");
    }
    std::wstring deep;
    while (gRoot.size() + 1 + deep.size() + 41 + 3 < MAX_PATH) {
        deep += Name(L'd', (int)deep.size(), 40) + L"\\";
        paths.push_back(deep);
        expected.insert(deep);
    }
    for (const wchar_t *hidden : {L".hidden\\", L".hidden\\in.lnk", L".x.lnk"})
        paths.push_back(hidden);
    MakeTree(paths);
    Seen seen;
    EXPECT_EQ(1, WalkFolderTree(gRoot.c_str(), Collect, &seen, 0, 100000));
    EXPECT_EQ(expected, seen.entries);
}

// What a limit leaves out is said: more folder names than the stack holds, a folder whose
// path grows too long to list, a file whose path is too long to name, the folder count.
TEST(DeskWalk, WhatALimitLeavesOutIsSaid) {
    struct Case {
        const char *what;
        std::vector<std::wstring> paths;
        int folderLimit;
    };
    std::vector<std::wstring> wide;
    for (int i = 0; i < 130; i++)
        wide.push_back(Name(L'w', i, 32) + L"\\");
    std::wstring longFolder = Name(L'l', 0, 120) + L"\\" + Name(L'l', 1, 130) + L"\\";
    std::wstring tooLongFile = Name(L'l', 0, 120) + L"\\" + Name(L'm', 1, 133);
    Case cases[] = {
        {"stack", wide, 100000},
        {"folder path", {Name(L'l', 0, 120) + L"\\", longFolder}, 100000},
        {"file path", {Name(L'l', 0, 120) + L"\\", tooLongFile}, 100000},
        {"folder count", {L"a\\", L"a\\b\\", L"a\\b\\c.txt"}, 2},
    };
    int n = 0;
    for (const Case &c : cases) {
        gRoot = L"C:\\walk" + std::to_wstring(n++); // 8 characters, as the lengths assume
        MakeTree(c.paths);
        Seen seen;
        EXPECT_EQ(0, WalkFolderTree(gRoot.c_str(), Collect, &seen, 0, c.folderLimit)) << c.what;
        EXPECT_FALSE(seen.entries.empty()) << c.what;
    }
}

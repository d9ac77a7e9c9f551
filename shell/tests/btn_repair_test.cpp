// Validation and repair of damaged button files: cut chains (1360), corrected parent fields
// (1361), and a table of damaged files that every operation must survive without hanging,
// overrunning or touching another folder.
#include <gtest/gtest.h>
#include <string.h>
#include "btn_fixture.h"

typedef std::vector<WideText> L;

namespace {

// The root, a folder F with three buttons, a folder G with two, and a shown Recycle Bin.
struct Damaged : TestFile {
    uint32_t f, g, a, b, c, x, bin;
    explicit Damaged(bool disk) : TestFile(disk) {
        f = MakeFolder(&bf, 12, L"F");
        a = MakeButton(&bf, f, L"a");
        b = MakeButton(&bf, f, L"b");
        c = MakeButton(&bf, f, L"c");
        g = MakeFolder(&bf, 12, L"G");
        x = MakeButton(&bf, g, L"x");
        MakeButton(&bf, g, L"y");
        bin = RecycleBin(&bf);
        Show(&bf, bin);
        BtnEmptyJournal(&bf);
    }
};

// Offsets of the bytes that differ between two files of the same size.
std::vector<uint32_t> Differences(const std::string &x, const std::string &y) {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < x.size() && i < y.size(); i++)
        if (x[i] != y[i])
            out.push_back(i);
    return out;
}

// The bytes of G's node, of its items and of their records.
std::string FolderBytes(ButtonFile *bf, uint32_t folder) {
    std::string all = FileBytes(bf), out;
    ButtonNode n;
    BtnReadNode(bf, folder, &n);
    out += all.substr(folder, BTN_NODE_SIZE);
    for (int i = 0; BtnItemAt(bf, folder, i, &n, nullptr) && i < 100; i++)
        out += all.substr(n.self, n.length);
    return out;
}

struct BtnRepair : testing::TestWithParam<bool> {};

} // namespace

TEST_P(BtnRepair, ALinkOutOfTheFileCutsTheChainBeforeTheBadItem) {
    Damaged d(GetParam());
    PutWord(&d.bf, d.b + 8, 0x7FFF0000); // b's next
    std::string before = FileBytes(&d.bf);
    ButtonNode node;
    ASSERT_EQ(1, BtnValidateFolder(&d.bf, d.f, &node));
    EXPECT_TRUE(d.test.Saw(BTN_TEXT_CORRUPTED));
    EXPECT_FALSE(d.test.Saw(BTN_TEXT_PARENT_FIXED));
    EXPECT_EQ((L{L"^", L"a"}), Labels(&d.bf, d.f));
    std::vector<uint32_t> changed = Differences(before, FileBytes(&d.bf));
    ASSERT_FALSE(changed.empty());
    for (uint32_t at : changed)
        EXPECT_TRUE(at >= d.a + 8 && at < d.a + 12) << at; // only a's next
}

TEST_P(BtnRepair, WrongParentFieldsAreCorrectedWith1361) {
    Damaged d(GetParam());
    PutWord(&d.bf, d.c, d.g); // c claims to be in G
    PutWord(&d.bf, d.a, 12);
    std::string g = FolderBytes(&d.bf, d.g);
    ButtonNode node;
    ASSERT_EQ(1, BtnValidateFolder(&d.bf, d.f, &node));
    EXPECT_FALSE(d.test.Saw(BTN_TEXT_CORRUPTED));
    ASSERT_EQ(1u, d.test.messages.size());
    EXPECT_EQ(BTN_STYLE_DADDY, d.test.messages[0].first);
    EXPECT_EQ((uint32_t)BTN_TEXT_PARENT_FIXED, d.test.messages[0].second);
    EXPECT_EQ(d.f, GetWord(&d.bf, d.c));
    EXPECT_EQ(d.f, GetWord(&d.bf, d.a));
    EXPECT_TRUE(g == FolderBytes(&d.bf, d.g));
    d.test.messages.clear();
    ASSERT_EQ(1, BtnValidateFolder(&d.bf, d.f, &node)); // sound now: nothing more to say
    EXPECT_TRUE(d.test.messages.empty());
}

TEST_P(BtnRepair, ADamagedFolderNodeKeepsItsSiblingsAndWhatItsLinkStillReaches) {
    struct Case {
        const char *what;
        int word;
        uint32_t value;
        L items;
    } cases[] = {
        {"link past the end", 1, 0x7FFF0000, {L"^"}},
        {"impossible length", 4, 5000, {L"^", L"a", L"b", L"c"}},
        {"self elsewhere", 3, 12, {L"^", L"a", L"b", L"c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Damaged d(GetParam());
        PutWord(&d.bf, d.f + 4 * c.word, c.value);
        std::string g = FolderBytes(&d.bf, d.g);
        ButtonNode node;
        ASSERT_EQ(1, BtnValidateFolder(&d.bf, d.f, &node));
        EXPECT_TRUE(d.test.Saw(BTN_TEXT_CORRUPTED));
        EXPECT_EQ(d.f, node.self);
        EXPECT_GE(IndexOf(&d.bf, 12, L"G"), 0); // F's next still leads to G
        EXPECT_TRUE(g == FolderBytes(&d.bf, d.g));
        BtnCheckParentLinks(&d.bf, d.f);
        EXPECT_EQ(c.items, Labels(&d.bf, d.f));
        d.test.messages.clear();
        ASSERT_EQ(1, BtnValidateFolder(&d.bf, d.f, &node)); // repaired for good
        EXPECT_TRUE(d.test.messages.empty());
        EXPECT_GE(IndexOf(&d.bf, 12, L"F"), 0); // its record reads whole again
    }
}

// Every operation on a damaged file: none may hang, crash or write outside the file.
static void EveryOperation(Damaged &d) {
    for (uint32_t folder : {12u, d.f, d.g, d.bin}) {
        ButtonNode node;
        if (BtnValidateFolder(&d.bf, folder, &node))
            BtnCheckParentLinks(&d.bf, folder);
        ASSERT_LT(Labels(&d.bf, folder).size(), 1000u);
        BtnCountChildren(&d.bf, folder);
        ButtonNode last;
        BtnLastItem(&d.bf, folder, &last);
    }
    BtnReadNode(&d.bf, d.f, &d.bf.current);
    BtnEmptyJournal(&d.bf);
    BtnReorder(&d.bf, 1, -1);
    BtnUndo(&d.bf);
    BtnDropOnItem(&d.bf, 2, 1);
    BtnCut(&d.bf, d.b);
    BtnReadNode(&d.bf, d.g, &d.bf.current);
    BtnPaste(&d.bf);
    BtnUndo(&d.bf);
    BtnDeleteItem(&d.bf, d.g, 1, 0);
    BtnUndo(&d.bf);
    BtnUndo(&d.bf);
    BtnMemIo out;
    BtnCompaction result;
    if (BtnCompactCopy(&d.bf, &out, &result)) {
        // The new file is sound throughout: shown again, nothing needs repair.
        Damaged fresh(false);
        fresh.io.bytes = out.bytes;
        fresh.test.messages.clear();
        for (uint32_t i = 0; i < result.count; i++) {
            ButtonNode n, node;
            if (BtnReadNode(&fresh.bf, result.newOffsets[i], &n) && BtnIsFolder(&n))
                BtnValidateFolder(&fresh.bf, n.self, &node);
        }
        EXPECT_FALSE(fresh.test.Saw(BTN_TEXT_CORRUPTED));
        BtnCompactFree(&result);
    }
    EXPECT_LT(d.bf.io->Size(), 100000u);
}

TEST_P(BtnRepair, DamagedFilesAreRepairedOrRefusedWithoutHangingOrCrashing) {
    struct Case {
        const char *what;
        int item;  // 0 root, 1 F, 2 a, 3 b, 4 c, 5 G, 6 x
        int word;  // 0 parent, 1 link, 2 next, 3 self, 4 length
        int value; // 0 a number, else an item as above (its offset)
        uint32_t number;
        bool touchesG; // the damage itself is in G's chain
    } cases[] = {
        {"length 0", 3, 4, 0, 0, false},
        {"length 19", 3, 4, 0, 19, false},
        {"length beyond a record", 3, 4, 0, 3469, false},
        {"length beyond the file", 3, 4, 0, 0xFFFFFFF0u, false},
        {"next to itself", 3, 2, 3, 0, false},
        {"next back to the first", 4, 2, 2, 0, false},
        {"next to the folder", 4, 2, 1, 0, false},
        {"next past the end", 2, 2, 0, 0x7FFFFFF0u, false},
        {"next into a record", 2, 2, 0, 0, false}, // filled in below: b + 2
        {"next into another folder", 4, 2, 6, 0, false},
        {"link past the end", 1, 1, 0, 0x7FFFFFF0u, false},
        {"link to the root", 1, 1, 1, 0, false},
        {"folder inside itself", 1, 0, 1, 0, false},
        {"root link into a loop", 0, 1, 3, 0, false},
        {"parent past the end", 3, 0, 0, 0xFFFFFFFFu, false},
        {"self elsewhere", 3, 3, 2, 0, false},
        {"kind of a folder item", 2, 1, 0, 0x7FFFFFF0u, false},
        {"G's chain loops into F", 6, 2, 2, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Damaged d(GetParam());
        uint32_t items[] = {12, d.f, d.a, d.b, d.c, d.g, d.x};
        uint32_t value = c.value ? items[c.value] : c.number;
        if (!strcmp(c.what, "next into a record"))
            value = d.b + 2;
        if (!strcmp(c.what, "link to the root"))
            value = 12;
        PutWord(&d.bf, items[c.item] + 4 * c.word, value);
        std::string g = FolderBytes(&d.bf, d.g);
        ButtonNode node;
        BtnValidateFolder(&d.bf, d.f, &node);
        if (!c.touchesG) {
            EXPECT_TRUE(g == FolderBytes(&d.bf, d.g));
        }
        ASSERT_LT(Labels(&d.bf, d.f).size(), 10u);
        EveryOperation(d);
    }
}

TEST_P(BtnRepair, RandomlyDamagedLinkHeadersNeverHangOrCrash) {
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int round = 0; round < 150; round++) {
        Damaged d(GetParam());
        uint32_t items[] = {12, d.f, d.a, d.b, d.c, d.g, d.x, d.bin};
        for (int k = 0; k < 3; k++) {
            uint32_t at = items[next() % 8] + 4 * (next() % 5);
            uint32_t choice = next() % 4;
            uint32_t value = choice == 0   ? items[next() % 8]
                             : choice == 1 ? next() % (d.bf.io->Size() + 64)
                             : choice == 2 ? 0
                                           : next() * 977u;
            PutWord(&d.bf, at, value);
        }
        EveryOperation(d);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BtnRepair, testing::ValuesIn(FileKinds()), FileKind);

// A chain may never lead to the root or back to the folder being shown: it is cut there, and
// the node it led to is left as it stands.
TEST_P(BtnRepair, AChainBackToTheRootOrTheFolderIsCutAndTheRootLeftAlone) {
    struct Case {
        const char *what;
        int folder; // 0 the root, 1 F
        int item;   // the damaged node: 4 c, 5 G
        int word;
        int to;  // 0 the root, 1 F
        L items; // of F afterwards
    } cases[] = {
        {"c's next to the root", 1, 4, 2, 0, {L"^", L"a", L"b", L"c"}},
        {"c's next to F", 1, 4, 2, 1, {L"^", L"a", L"b", L"c"}},
        {"G's next to the root", 0, 5, 2, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Damaged d(GetParam());
        uint32_t nodes[] = {12, d.f, 0, 0, d.c, d.g};
        uint32_t folder = c.folder ? d.f : 12;
        L rootItems = Labels(&d.bf, 12);
        PutWord(&d.bf, nodes[c.item] + 4 * c.word, c.to ? d.f : 12);
        std::string before = FileBytes(&d.bf);
        ButtonNode node;
        ASSERT_EQ(1, BtnValidateFolder(&d.bf, folder, &node));
        EXPECT_TRUE(d.test.Saw(BTN_TEXT_CORRUPTED));
        EXPECT_FALSE(d.test.Saw(BTN_TEXT_PARENT_FIXED));
        std::vector<uint32_t> changed = Differences(before, FileBytes(&d.bf));
        ASSERT_FALSE(changed.empty());
        for (uint32_t at : changed) // only the word that led back
            EXPECT_TRUE(at >= nodes[c.item] + 4 * c.word && at < nodes[c.item] + 4 * c.word + 4)
                << at;
        EXPECT_EQ(rootItems, Labels(&d.bf, 12));
        if (c.folder) {
            BtnCheckParentLinks(&d.bf, d.f);
            EXPECT_EQ(c.items, Labels(&d.bf, d.f));
        }
    }
}

// The shown folder's self word damaged while it is shown: the folder keeps its place, and the
// repair before display writes only there.
TEST_P(BtnRepair, TheShownFolderKeepsItsPlaceWhenItsSelfWordIsDamaged) {
    Damaged d(GetParam());
    BtnReadNode(&d.bf, d.f, &d.bf.current);
    PutWord(&d.bf, d.f + 12, d.g);
    std::string g = FolderBytes(&d.bf, d.g);
    BtnRefreshCurrent(&d.bf);
    EXPECT_EQ(d.f, d.bf.current.self);
    ButtonNode node;
    ASSERT_EQ(1, BtnValidateFolder(&d.bf, d.bf.current.self, &node));
    EXPECT_EQ(d.f, GetWord(&d.bf, d.f + 12));
    EXPECT_TRUE(g == FolderBytes(&d.bf, d.g));
    EXPECT_EQ((L{L"^", L"a", L"b", L"c"}), Labels(&d.bf, d.f));
}

// Compaction of the button file in memory: the Recycle Bin's items are dropped, everything
// else keeps its order and its stored position; damaged chains are cut with 1339; a tree
// beyond the copy's limits is refused and the old file stays as it was.
#include <gtest/gtest.h>
#include "btn_fixture.h"

typedef std::vector<WideText> L;

TEST(BtnCompact, DropsTheBinsItemsAndKeepsOrderAndPositions) {
    ForgetStoredPositions();
    MemFile f;
    uint32_t folder = MakeFolder(&f.bf, 12, L"F");
    MakeButton(&f.bf, folder, L"a");
    MakeButton(&f.bf, folder, L"b");
    MakeButton(&f.bf, folder, L"c");
    uint32_t sub = MakeFolder(&f.bf, folder, L"S");
    MakeButton(&f.bf, sub, L"s1");
    MakeButton(&f.bf, 12, L"Calc");
    MakeButton(&f.bf, 12, L"Word");
    Show(&f.bf, RecycleBin(&f.bf));
    BtnDeleteItem(&f.bf, 12, IndexOf(&f.bf, 12, L"Word"), 0);
    BtnDeleteItem(&f.bf, folder, IndexOf(&f.bf, folder, L"b"), 0);
    struct Placed {
        uint32_t folder;
        const wchar_t *label;
        int x, y;
    } placed[] = {{12, L"Calc", 30, 40},
                  {folder, L"a", 50, 60},
                  {folder, L"c", 70, 80},
                  {sub, L"s1", 90, 100},
                  {12, L"F", 110, 120}};
    for (const Placed &p : placed)
        BtnPosSet(&f.bf, Find(&f.bf, p.folder, p.label), p.x, p.y);
    BtnPosSet(&f.bf, Find(&f.bf, RecycleBin(&f.bf), L"Word"), 1, 1);
    L root = Labels(&f.bf, 12), inF = Labels(&f.bf, folder), inS = Labels(&f.bf, sub);
    BtnReadNode(&f.bf, folder, &f.bf.current);
    std::string old = FileBytes(&f.bf);

    BtnMemIo out;
    ASSERT_EQ(1, BtnCompactToIo(&f.bf, &out));
    EXPECT_TRUE(f.test.messages.empty());
    EXPECT_TRUE(old == f.io.bytes); // the old file was only read
    EXPECT_LT(out.Size(), old.size());
    EXPECT_EQ((L{L"^"}), Labels(&f.bf, RecycleBin(&f.bf)));
    EXPECT_EQ(root, Labels(&f.bf, 12));
    uint32_t newF = Find(&f.bf, 12, L"F");
    EXPECT_EQ(newF, f.bf.current.self);
    EXPECT_EQ(inF, Labels(&f.bf, newF));
    uint32_t newS = Find(&f.bf, newF, L"S");
    EXPECT_EQ(inS, Labels(&f.bf, newS));
    for (const Placed &p : placed) {
        uint32_t in = p.folder == 12 ? 12 : p.folder == folder ? newF : newS;
        int x = -1, y = -1;
        EXPECT_EQ(1, BtnPosGet(&f.bf, Find(&f.bf, in, p.label), &x, &y)) << p.label;
        EXPECT_EQ(p.x, x) << p.label;
        EXPECT_EQ(p.y, y) << p.label;
    }
    EXPECT_EQ(5u, f.bf.positions.count); // the bin's item lost its position
    std::string stored;
    ASSERT_TRUE(StoredPositions(&stored));
    ASSERT_EQ(40u, stored.size());
    for (int i = 1; i < 5; i++)
        EXPECT_LT(StoredDword(stored, 8 * (i - 1)), StoredDword(stored, 8 * i));
    std::string compacted = out.bytes;
    EXPECT_EQ(0, BtnUndo(&f.bf)); // no old offsets are written into the new file
    EXPECT_TRUE(compacted == out.bytes);
    // Every folder of the new file is sound.
    for (uint32_t in : {12u, newF, newS, RecycleBin(&f.bf)}) {
        ButtonNode node;
        EXPECT_EQ(1, BtnValidateFolder(&f.bf, in, &node));
    }
    EXPECT_TRUE(f.test.messages.empty());
}

TEST(BtnCompact, ChainsThatWanderOrLoopAreCutWith1339) {
    struct Case {
        const char *what;
        bool loop;
    } cases[] = {{"into another folder", false}, {"back to the first item", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MemFile f;
        uint32_t folder = MakeFolder(&f.bf, 12, L"F");
        uint32_t a = MakeButton(&f.bf, folder, L"a");
        uint32_t b = MakeButton(&f.bf, folder, L"b");
        uint32_t g = MakeFolder(&f.bf, 12, L"G");
        uint32_t x = MakeButton(&f.bf, g, L"x");
        // The word at offset 8 of a record is its next link. b was the last item of F, and now
        // leads to x in G or back to a.
        PutWord(&f.bf, b + 8, c.loop ? a : x);
        BtnMemIo out;
        ASSERT_EQ(1, BtnCompactToIo(&f.bf, &out));
        EXPECT_TRUE(f.test.Saw(BTN_TEXT_COMPACT_PROBLEM));
        // Both items of F survive, as only the link behind b is dropped, and x is not copied into
        // F as well.
        EXPECT_EQ((L{L"^", L"a", L"b"}), Labels(&f.bf, Find(&f.bf, 12, L"F")));
        EXPECT_EQ((L{L"^", L"x"}), Labels(&f.bf, Find(&f.bf, 12, L"G")));
    }
}

TEST(BtnCompact, ATreeBeyondTheLimitsIsRefusedAndTheOldFileKept) {
    MemFile f;
    for (int i = 0; i < BTN_COMPACT_STACK + 1; i++)
        MakeFolder(&f.bf, 12, L"F"); // each holds its Parent link: all wait at once
    std::string old = FileBytes(&f.bf);
    BtnMemIo out;
    EXPECT_EQ(0, BtnCompactToIo(&f.bf, &out));
    // The incomplete copy must not stay attached: the ButtonFile points at its first io again, so
    // reading and writing go on there.
    EXPECT_EQ(&f.io, f.bf.io);
    EXPECT_TRUE(old == FileBytes(&f.bf));
    EXPECT_TRUE(f.test.Saw(BTN_TEXT_COPY_PROBLEM));
    // A tree that is too large is reported as a failed copy and not as damage.
    EXPECT_FALSE(f.test.Saw(BTN_TEXT_COMPACT_PROBLEM));
    // One folder fewer fits.
    MemFile g;
    for (int i = 0; i < BTN_COMPACT_STACK - 1; i++)
        MakeFolder(&g.bf, 12, L"F");
    BtnMemIo out2;
    EXPECT_EQ(1, BtnCompactToIo(&g.bf, &out2));
}

// The button file's user operations on a file in memory: delete into the Recycle Bin, undo,
// the folder deletion rules, cut and paste, the drops of drag and drop, reordering, and the
// icon positions.
#include <gtest/gtest.h>
#include <string.h>
#include "btn_fixture.h"

// Builds a small button file for each test, runs one user operation on it and compares the labels
// of the folders, or the bytes of the whole file, with what they were before. The root folder is
// at offset 12; a folder's items are named by their offset or by their index in the folder's
// chain. Paste, reorder and drops work on the folder in `bf.current`, and BtnUndo works on the
// journal, so a test has to set the first and empty the second before the operation it checks.
// Icon positions are kept apart from the file, in a stored table that outlives it.
typedef std::vector<WideText> L;

namespace {

// The root with two buttons, and a shown Recycle Bin (it has its Parent link).
struct Desk : TestFile {
    // Offset of the Recycle Bin's node. Deleting, moving and undoing relink nodes and do not shift
    // them, so the offset can be used throughout a test.
    uint32_t bin;
    explicit Desk(bool disk) : TestFile(disk) {
        MakeButton(&bf, 12, L"Calc");
        MakeButton(&bf, 12, L"Word");
        bin = RecycleBin(&bf);
        Show(&bf, bin);
        // Emptied last, so that BtnUndo in a test takes back the test's own operation and none of
        // the set-up above.
        BtnEmptyJournal(&bf);
    }
    // Makes `folder` the current one. Show comes first because it may change the folder's chain,
    // for instance by dropping a second Parent link; `current` is a copy of the node and has to be
    // read after that. Changes made by Show are then cleared from the journal.
    void Enter(uint32_t folder) {
        Show(&bf, folder);
        BtnReadNode(&bf, folder, &bf.current);
        BtnEmptyJournal(&bf);
    }
};

// The parameter is passed on as the `disk` flag of TestFile, so each test of this suite runs once
// for each value in FileKinds().
struct BtnTree : testing::TestWithParam<bool> {};

} // namespace

TEST_P(BtnTree, DeleteMovesBehindTheBinsParentLinkAndUndoRedoes) {
    Desk f(GetParam());
    std::string before = FileBytes(&f.bf);
    ASSERT_EQ(1, BtnDeleteItem(&f.bf, 12, IndexOf(&f.bf, 12, L"Calc"), 0));
    EXPECT_EQ((L{L"Tasks", L"Explorer", L"<cpl>", L"<bin>", L"Clock", L"Word"}), Labels(&f.bf, 12));
    EXPECT_EQ((L{L"^", L"Calc"}), Labels(&f.bf, f.bin));
    std::string deleted = FileBytes(&f.bf);
    ASSERT_EQ(1, BtnUndo(&f.bf));
    EXPECT_TRUE(before == FileBytes(&f.bf));
    // Undo is its own reverse: a second call brings the deletion back, byte for byte.
    ASSERT_EQ(1, BtnUndo(&f.bf));
    EXPECT_TRUE(deleted == FileBytes(&f.bf));
    // A second deletion goes to the front of the bin, behind its Parent link.
    BtnEmptyJournal(&f.bf);
    ASSERT_EQ(1, BtnDeleteItem(&f.bf, 12, IndexOf(&f.bf, 12, L"Word"), 0));
    EXPECT_EQ((L{L"^", L"Word", L"Calc"}), Labels(&f.bf, f.bin));
}

// Deleting inside the bin changes the same word twice; Undo must still give the file back.
TEST_P(BtnTree, UndoOfADeleteInsideTheBinRestoresEveryWord) {
    Desk f(GetParam());
    BtnDeleteItem(&f.bf, 12, IndexOf(&f.bf, 12, L"Calc"), 0);
    BtnDeleteItem(&f.bf, 12, IndexOf(&f.bf, 12, L"Word"), 0);
    f.Enter(f.bin);
    std::string before = FileBytes(&f.bf);
    // The bin reads ^, Word, Calc, as the later deletion went in front, so index 2 is Calc.
    // Deleting it here takes it out of the chain and puts it in again behind the Parent link.
    ASSERT_EQ(1, BtnDeleteItem(&f.bf, f.bin, 2, 0)); // Calc to the front
    EXPECT_EQ((L{L"^", L"Calc", L"Word"}), Labels(&f.bf, f.bin));
    ASSERT_EQ(1, BtnUndo(&f.bf));
    EXPECT_TRUE(before == FileBytes(&f.bf));
    EXPECT_EQ((L{L"^", L"Word", L"Calc"}), Labels(&f.bf, f.bin));
}

// Without force, a folder with items is refused with a message, while Tasks, ToolBar and the
// Parent link are refused without that message. Force deletes them all. MakeFolder gives a new
// folder a Parent link, and a folder holding nothing else counts as empty.
TEST_P(BtnTree, FolderAndSpecialItemDeletionRules) {
    struct Case {
        const wchar_t *what;
        int force;
        bool deleted;
        bool refused1340;
    } cases[] = {
        {L"empty folder", 0, true, false},
        {L"full folder", 0, false, true},
        {L"full folder", 1, true, false},
        {L"Tasks", 0, false, false},
        {L"Tasks", 1, true, false},
        {L"ToolBar", 0, false, false},
        {L"ToolBar", 1, true, false},
        {L"^", 0, false, false},
        {L"^", 1, true, false},
    };
    for (const Case &c : cases) {
        Desk f(GetParam());
        uint32_t sub = MakeFolder(&f.bf, 12, L"Sub");
        uint32_t full = MakeFolder(&f.bf, sub, L"full folder");
        MakeButton(&f.bf, full, L"Inside");
        MakeFolder(&f.bf, sub, L"empty folder");
        BtnCreateSpecial(&f.bf, sub, BTN_SPECIAL_TASKS);
        BtnCreateSpecial(&f.bf, sub, BTN_SPECIAL_TOOLBAR);
        f.Enter(sub);
        std::string before = FileBytes(&f.bf);
        int index = IndexOf(&f.bf, sub, c.what);
        ASSERT_GE(index, 0);
        EXPECT_EQ(c.deleted ? 1 : 0, BtnDeleteItem(&f.bf, sub, index, c.force)) << c.what;
        // IndexOf is negative when the folder has no item with that label.
        EXPECT_EQ(c.deleted, IndexOf(&f.bf, sub, c.what) < 0) << c.what;
        EXPECT_EQ(c.refused1340, f.test.Saw(BTN_TEXT_FOLDER_FULL)) << c.what;
        if (!c.deleted) {
            EXPECT_TRUE(before == FileBytes(&f.bf)) << c.what;
        } else if (WideText(c.what) == L"^") {
            // A forced deletion of a Parent link only unlinks it: it does not turn up in the bin,
            // which has one of its own.
            EXPECT_EQ((L{L"^"}), Labels(&f.bf, f.bin)); // the bin keeps only its own
        } else {
            EXPECT_EQ((L{L"^", c.what}), Labels(&f.bf, f.bin));
        }
    }
}

// A folder with a second Parent link (a renamed one is made anew before the old one goes):
// the one left over is dropped, not put into the Recycle Bin, where it would stay for ever
// as the bin's second Parent link.
TEST_P(BtnTree, AParentLinkLeftOverIsDroppedNotBinned) {
    Desk f(GetParam());
    uint32_t sub = MakeFolder(&f.bf, 12, L"Sub");
    MakeButton(&f.bf, sub, L"Inside");
    f.Enter(sub);
    static ButtonRecord renamed;
    BtnBuildShort(&renamed, BTN_KIND_PARENT, L"Up");
    // The new link goes to the end of the chain. Labels prints it as ^ although its name is Up, so
    // the label follows the kind of the record and not its name.
    ASSERT_EQ(1, BtnAppendChild(&f.bf, &renamed, sub));
    EXPECT_EQ((L{L"^", L"Inside", L"^"}), Labels(&f.bf, sub));
    BtnEmptyJournal(&f.bf);
    // Index 0 is the older link. Force is needed, since an unforced deletion of a Parent link is
    // refused.
    ASSERT_EQ(1, BtnDeleteItem(&f.bf, sub, 0, 1));
    EXPECT_EQ((L{L"Inside", L"^"}), Labels(&f.bf, sub));
    EXPECT_EQ((L{L"^"}), Labels(&f.bf, f.bin));
    Show(&f.bf, f.bin);
    EXPECT_EQ((L{L"^"}), Labels(&f.bf, f.bin));
    // Undo links it back.
    ASSERT_EQ(1, BtnUndo(&f.bf));
    EXPECT_EQ((L{L"^", L"Inside", L"^"}), Labels(&f.bf, sub));
    // Shown with two, the folder keeps one, and the bin still only its own.
    Show(&f.bf, sub);
    EXPECT_EQ((L{L"^", L"Inside"}), Labels(&f.bf, sub));
    Show(&f.bf, f.bin);
    EXPECT_EQ((L{L"^"}), Labels(&f.bf, f.bin));
}

// The bin asks before it is deleted, and the host's answer decides. `binItems` counts the bin's
// Parent link too: 2 is the link and Calc, 1 is the link alone after emptying.
TEST_P(BtnTree, RecycleBinQuestionEmptiesDeletesOrCancels) {
    struct Case {
        int answer;
        bool full;
        bool removed;
        size_t binItems; // afterwards, when it remains
    } cases[] = {
        {BTN_RECYCLE_CANCEL, true, false, 2},
        {BTN_RECYCLE_EMPTY, true, false, 1},
        {BTN_RECYCLE_DELETE, true, false, 2}, // a bin with items is a folder with stuff in it
        {BTN_RECYCLE_DELETE, false, true, 0},
    };
    for (const Case &c : cases) {
        Desk f(GetParam());
        if (c.full)
            BtnDeleteItem(&f.bf, 12, IndexOf(&f.bf, 12, L"Calc"), 0);
        f.test.recycleAnswer = c.answer;
        int at = IndexOf(&f.bf, 12, L"<bin>");
        // The result is 1 only when the bin itself goes. Emptying it does not return 1, though it
        // changes the file.
        EXPECT_EQ(c.removed, BtnDeleteItem(&f.bf, 12, at, 0) == 1);
        EXPECT_EQ(1, f.test.asked);
        EXPECT_EQ(c.answer == BTN_RECYCLE_DELETE && c.full, f.test.Saw(BTN_TEXT_FOLDER_FULL));
        EXPECT_EQ(!c.removed, IndexOf(&f.bf, 12, L"<bin>") >= 0);
        if (!c.removed) {
            EXPECT_EQ(c.binItems, Labels(&f.bf, RecycleBin(&f.bf)).size());
        }
        // The neighbours on both sides of the bin must still be reached, whether or not it was
        // taken out of the chain between them.
        EXPECT_EQ(0, IndexOf(&f.bf, 12, L"Tasks"));
        EXPECT_GE(IndexOf(&f.bf, 12, L"Word"), 0);
    }
}

TEST_P(BtnTree, PasteIntoItselfOrASubFolderIsRefused) {
    Desk f(GetParam());
    uint32_t a = MakeFolder(&f.bf, 12, L"A");
    uint32_t b = MakeFolder(&f.bf, a, L"B");
    uint32_t c = MakeFolder(&f.bf, 12, L"C");
    // Taken before the folders are entered and A is cut, so the comparison below also shows that
    // neither step writes to the file: a cut only sets `cutMarker`.
    std::string before = FileBytes(&f.bf);
    for (uint32_t into : {a, b}) {
        f.Enter(into);
        ASSERT_EQ(1, BtnCut(&f.bf, a));
        // A folder placed in itself or in its own subfolder would form a loop that the root no
        // longer reaches.
        EXPECT_EQ(0, BtnPaste(&f.bf));
        EXPECT_TRUE(before == FileBytes(&f.bf));
    }
    f.Enter(c);
    BtnCut(&f.bf, a);
    ASSERT_EQ(1, BtnPaste(&f.bf));
    EXPECT_EQ(0u, f.bf.cutMarker);
    EXPECT_EQ((L{L"^", L"A"}), Labels(&f.bf, c));
    EXPECT_LT(IndexOf(&f.bf, 12, L"A"), 0);
    ButtonNode moved;
    BtnReadNode(&f.bf, a, &moved);
    EXPECT_EQ(c, moved.parent);
    // B comes along without being touched: its parent is still A, whose offset has not changed.
    EXPECT_EQ((L{L"^", L"B"}), Labels(&f.bf, a));
    ASSERT_EQ(1, BtnUndo(&f.bf));
    // A was made just before C, so undo has to put it back directly in front of C and not at the
    // end of the root.
    EXPECT_EQ(IndexOf(&f.bf, 12, L"C") - 1, IndexOf(&f.bf, 12, L"A"));
    EXPECT_EQ((L{L"^"}), Labels(&f.bf, c));
}

TEST_P(BtnTree, EachKindOfDrop) {
    struct Case {
        const wchar_t *dragged;
        const wchar_t *target;
        uint32_t message;        // 0: none
        const wchar_t *endsUpIn; // folder label, "" for the root, null: not moved
    } cases[] = {
        {L"Calc", L"F", 0, L"F"},
        {L"Calc", L"^", 0, L""},
        {L"Calc", L"Tasks", BTN_TEXT_DROP_SHORTCUT, nullptr},
        {L"Calc", L"Word", 0, nullptr},
        {L"^", L"F", BTN_TEXT_MOVE_PARENT, nullptr},
        {L"Calc", L"Calc", 0, nullptr},
    };
    for (const Case &c : cases) {
        Desk f(GetParam());
        uint32_t sub = MakeFolder(&f.bf, 12, L"Sub");
        MakeButton(&f.bf, sub, L"Calc");
        MakeButton(&f.bf, sub, L"Word");
        uint32_t target = MakeFolder(&f.bf, sub, L"F");
        BtnCreateSpecial(&f.bf, sub, BTN_SPECIAL_TASKS);
        f.Enter(sub);
        uint32_t dragged = Find(&f.bf, sub, c.dragged);
        // Cut first, so that the test can tell that a drop which moves the item also clears the
        // cut marker.
        BtnCut(&f.bf, dragged);
        std::string before = FileBytes(&f.bf);
        BtnDropOnItem(&f.bf, IndexOf(&f.bf, sub, c.dragged), IndexOf(&f.bf, sub, c.target));
        EXPECT_EQ(c.message != 0, f.test.Saw(c.message)) << c.dragged << " on " << c.target;
        if (!c.endsUpIn) {
            EXPECT_TRUE(before == FileBytes(&f.bf)) << c.dragged << " on " << c.target;
            continue;
        }
        EXPECT_EQ(0u, f.bf.cutMarker);
        uint32_t folder = c.endsUpIn[0] ? target : 12;
        L labels = Labels(&f.bf, folder);
        // A dropped item goes to the end of the folder that receives it, unlike a deleted one,
        // which goes to the front of the bin.
        EXPECT_EQ(c.dragged, labels.back());
        EXPECT_LT(IndexOf(&f.bf, sub, c.dragged), 0);
        ButtonNode moved;
        // The offset found before the drop is still right, because the node was relinked where it
        // stands.
        BtnReadNode(&f.bf, dragged, &moved);
        EXPECT_EQ(folder, moved.parent);
        BtnUndo(&f.bf);
        EXPECT_TRUE(before == FileBytes(&f.bf));
    }
    Desk f(GetParam()); // the Recycle Bin stays where it is
    int bin = IndexOf(&f.bf, 12, L"<bin>");
    std::string before = FileBytes(&f.bf);
    BtnDropOnItem(&f.bf, bin, IndexOf(&f.bf, 12, L"Explorer"));
    EXPECT_TRUE(f.test.Saw(BTN_TEXT_MOVE_RECYCLE));
    EXPECT_TRUE(before == FileBytes(&f.bf));
}

// `d` is the index of the dragged item and `p` that of the item it goes behind, both counted in
// the old order; -1 means the front. So 1,3 takes b out and puts it behind d, giving a, c, d, b.
// Nothing changes when the item is already there (2,2 or 2,1 or 0,-1) or when `p` is past the end
// (2,9).
TEST_P(BtnTree, ReorderMovesBehindThePlaceAndLeavesNeighboursAlone) {
    struct Case {
        int d, p;
        L order;
    } cases[] = {
        {2, 2, {L"a", L"b", L"c", L"d"}},  {2, 1, {L"a", L"b", L"c", L"d"}},
        {0, -1, {L"a", L"b", L"c", L"d"}}, {3, -1, {L"d", L"a", L"b", L"c"}},
        {0, 3, {L"b", L"c", L"d", L"a"}},  {1, 3, {L"a", L"c", L"d", L"b"}},
        {3, 0, {L"a", L"d", L"b", L"c"}},  {2, 9, {L"a", L"b", L"c", L"d"}},
    };
    for (const Case &c : cases) {
        TestFile f(GetParam());
        uint32_t sub = MakeFolder(&f.bf, 12, L"Sub");
        // Removes the Parent link, so that indexes 0 to 3 are a to d.
        BtnDeleteItem(&f.bf, sub, 0, 1); // only the four buttons
        for (const wchar_t *n : {L"a", L"b", L"c", L"d"})
            MakeButton(&f.bf, sub, n);
        // Read after the chain is complete: the copy in `current` must hold the link to the first
        // button, not to the Parent link just removed.
        BtnReadNode(&f.bf, sub, &f.bf.current);
        BtnEmptyJournal(&f.bf);
        std::string before = FileBytes(&f.bf);
        bool changes = c.order != L({L"a", L"b", L"c", L"d"});
        EXPECT_EQ(changes ? 1 : 0, BtnReorder(&f.bf, c.d, c.p)) << c.d << "," << c.p;
        EXPECT_EQ(c.order, Labels(&f.bf, sub)) << c.d << "," << c.p;
        if (!changes) {
            EXPECT_TRUE(before == FileBytes(&f.bf));
        }
        // In the rows without a change the journal is empty, and undo must leave the file alone.
        BtnUndo(&f.bf);
        EXPECT_TRUE(before == FileBytes(&f.bf)) << c.d << "," << c.p;
    }
}

TEST_P(BtnTree, FreeDropStoresThePositionAndKeepsTheOrder) {
    // The stored table survives from test to test, so entries left by an earlier one would spoil
    // the size check below.
    ForgetStoredPositions();
    Desk f(GetParam());
    std::string before = FileBytes(&f.bf);
    ASSERT_EQ(1, BtnDropFree(&f.bf, IndexOf(&f.bf, 12, L"Word"), 100, 8));
    EXPECT_TRUE(before == FileBytes(&f.bf));
    int x = -1, y = -1;
    ASSERT_EQ(1, BtnPosGet(&f.bf, Find(&f.bf, 12, L"Word"), &x, &y));
    // The icon's corner lies 16 left of and above the drop point: 100 - 16 = 84, and 8 - 16 = -8,
    // which is raised to 0.
    EXPECT_EQ(84, x);
    EXPECT_EQ(0, y); // negative coordinates become 0
    std::string stored;
    ASSERT_TRUE(StoredPositions(&stored));
    // One entry takes 8 bytes: the item's offset as a dword, then x as a word at byte 4. The drop
    // has stored the table itself, without a call of BtnPosStore.
    ASSERT_EQ(8u, stored.size());
    EXPECT_EQ(Find(&f.bf, 12, L"Word"), StoredDword(stored, 0));
    EXPECT_EQ(84, StoredWord(stored, 4));
}

TEST(BtnPositions, StaySortedThroughSetReplaceForgetAndReload) {
    ForgetStoredPositions();
    MemFile f;
    const uint32_t offsets[] = {900, 100, 500, 300, 700};
    for (uint32_t o : offsets)
        ASSERT_EQ(1, BtnPosSet(&f.bf, o, (int)o / 10, (int)o / 20));
    ASSERT_EQ(1, BtnPosSet(&f.bf, 500, 1, 2)); // replaced, not added
    ASSERT_EQ(1, BtnPosForget(&f.bf, 300));
    // Forgetting needs an exact match: 301 is not in the table, and 0 reports that nothing was
    // removed.
    EXPECT_EQ(0, BtnPosForget(&f.bf, 301));
    BtnPosStore(&f.bf);
    std::string stored;
    ASSERT_TRUE(StoredPositions(&stored));
    // Five entries were set, one of them replaced and one forgotten, which leaves 4 of 8 bytes
    // each.
    ASSERT_EQ(32u, stored.size());
    const uint32_t sorted[] = {100, 500, 700, 900};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(sorted[i], StoredDword(stored, 8 * i));
    // A second file object starts without these entries, so what it finds can only come from the
    // stored table.
    MemFile again;
    ASSERT_EQ(1, BtnPosLoad(&again.bf));
    int x, y;
    ASSERT_EQ(1, BtnPosGet(&again.bf, 500, &x, &y));
    EXPECT_EQ(1, x);
    EXPECT_EQ(2, y);
    EXPECT_EQ(0, BtnPosGet(&again.bf, 300, &x, &y));
    for (uint32_t i = 0; i < 2000; i++) // grows past the first block
        ASSERT_EQ(1, BtnPosSet(&again.bf, 10000 + i, 1, 1));
    // The 4 loaded entries and 2000 new ones; 11999 is the last of them.
    EXPECT_EQ(2004u, again.bf.positions.count);
    ASSERT_EQ(1, BtnPosGet(&again.bf, 11999, &x, &y));
}

// An operation that changes more words than the journal holds leaves nothing to undo.
TEST_P(BtnTree, OverflowingTheJournalLeavesNothingToUndo) {
    TestFile f(GetParam());
    uint32_t old = MakeFolder(&f.bf, 12, L"Old");
    for (int i = 0; i < 30; i++)
        MakeButton(&f.bf, old, L"b");
    ButtonNode oldNode;
    BtnReadNode(&f.bf, old, &oldNode);
    ButtonDescriptor d;
    memset(&d, 0, sizeof(d));
    // A folder's link word is the offset of its first item. Given as the kind, it makes the new
    // folder take over the whole chain: the Parent link and 30 buttons, 31 items whose parent
    // words are all rewritten.
    d.kind = oldNode.link; // made again with its items: every item is re-parented
    wcscpy(d.path, L"<Folder>");
    wcscpy(d.name, L"New");
    BtnEmptyJournal(&f.bf);
    uint32_t made = 0;
    ASSERT_EQ(1, BtnMakeRecord(&f.bf, &d, 12, &made));
    EXPECT_EQ(31u, BtnCountChildren(&f.bf, made));
    std::string after = FileBytes(&f.bf);
    // Undoing just the part that fitted would leave the folder half changed, so undo reports 0 and
    // writes nothing.
    EXPECT_EQ(0, BtnUndo(&f.bf));
    EXPECT_TRUE(after == FileBytes(&f.bf));
}

// A saved offset may be out of date. Refused are a button, a place inside a node (`sub + 2`) and
// an offset past the end of the file.
TEST_P(BtnTree, ASavedFolderIsTakenOnlyWhileItStillIsOne) {
    Desk f(GetParam());
    uint32_t sub = MakeFolder(&f.bf, 12, L"Sub");
    struct Case {
        uint32_t folder;
        bool taken;
    } cases[] = {{sub, true},
                 {Find(&f.bf, 12, L"Calc"), false},
                 {sub + 2, false},
                 {0x7FFF0000, false},
                 {RecycleBin(&f.bf), true}};
    for (const Case &c : cases) {
        EXPECT_EQ(c.taken ? 1 : 0, BtnSetCurrentFolder(&f.bf, c.folder)) << c.folder;
        // After a refusal the root is current, not the folder taken before: the second row follows
        // one that had set Sub.
        EXPECT_EQ(c.taken ? c.folder : 12u, f.bf.current.self) << c.folder;
    }
}

// Tests of this suite further down are included too, because googletest combines tests and
// parameters only when the run starts.
INSTANTIATE_TEST_SUITE_P(Files, BtnTree, testing::ValuesIn(FileKinds()), FileKind);

// The Recycle Bin and Parent links stay where they are, however they are moved.
TEST_P(BtnTree, PastingTheRecycleBinOrAParentLinkIsRefused) {
    struct Case {
        const wchar_t *cut;
        uint32_t message;
    } cases[] = {{L"<bin>", BTN_TEXT_MOVE_RECYCLE}, {L"^", BTN_TEXT_MOVE_PARENT}};
    for (const Case &c : cases) {
        Desk f(GetParam());
        uint32_t sub = MakeFolder(&f.bf, 12, L"Sub");
        // The bin is looked up in the root, the Parent link in Sub. Find gives 0 when there is no
        // such item, which the next line rules out.
        uint32_t cut = Find(&f.bf, c.cut[0] == L'^' ? sub : 12, c.cut);
        ASSERT_NE(0u, cut);
        uint32_t other = MakeFolder(&f.bf, 12, L"Other");
        f.Enter(other);
        // Cutting such an item is allowed; the refusal and its message come with the paste.
        ASSERT_EQ(1, BtnCut(&f.bf, cut));
        std::string before = FileBytes(&f.bf);
        EXPECT_EQ(0, BtnPaste(&f.bf));
        EXPECT_TRUE(f.test.Saw(c.message));
        EXPECT_TRUE(before == FileBytes(&f.bf));
        EXPECT_EQ(f.bin, RecycleBin(&f.bf));
    }
}

namespace {
std::vector<void *> g_prepared;
// Stands in for the host's PrepareImage. It notes the handle and clears it in the descriptor, as a
// host does that has taken the icon over. The list is global because a plain function pointer
// cannot carry the test's own variables.
void NotePrepared(void *, ButtonDescriptor *d, int) {
    g_prepared.push_back(d->icon);
    d->icon = NULL;
}
} // namespace

// Every icon handle a descriptor carries is handed back to be destroyed when its record is
// made, whether or not the record keeps an image.
TEST(BtnMake, EveryChosenIconIsHandedBackWhenTheRecordIsMade) {
    struct Case {
        const wchar_t *path;
        uint8_t ownImage;
        void *icon;
        bool prepared;
    } cases[] = {
        {L"<Folder>", 0, (void *)0x1234, true},
        {L"<Folder>", 0, nullptr, false},
        {L"<Folder>", 1, nullptr, true},
        {L"\\Windows\\calc.exe", 0, (void *)0x99, true},
        {L"\\Windows\\calc.exe", 0, nullptr, true},
    };
    for (const Case &c : cases) {
        MemFile f;
        f.bf.host.PrepareImage = NotePrepared;
        g_prepared.clear();
        ButtonDescriptor d;
        memset(&d, 0, sizeof(d));
        d.kind = BTN_KIND_PROGRAM;
        wcscpy(d.path, c.path);
        wcscpy(d.name, L"N");
        d.ownImage = c.ownImage;
        d.icon = c.icon;
        ASSERT_EQ(1, BtnMakeRecord(&f.bf, &d, 12, nullptr));
        // Exactly one call: with none the icon would leak, and with two it would be destroyed
        // twice.
        ASSERT_EQ(c.prepared ? 1u : 0u, g_prepared.size()) << c.path << (int)c.ownImage;
        if (c.prepared) {
            EXPECT_EQ(c.icon, g_prepared[0]);
        }
        EXPECT_EQ(nullptr, d.icon);
    }
}

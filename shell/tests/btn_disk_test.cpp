// The button file on the device: "Marlin.btn" in the installation folder, opened with read
// sharing, its reserved bytes while open, backup and restore, deletion, compaction into
// "Marlin.Btc", the "Which is it?" dialog, and a file damaged on purpose.
#include <gtest/gtest.h>
#include <string.h>
#include "btn_device.h"
#include "btndialogs.h"
#include "btnwhich.h"
#include "wrentest.h"

// Runs the button file functions against real files in the suite's folder and checks both what the
// ButtonFile shows and what the disk holds. Most DiskFile objects live in a block of their own,
// because the end of the block closes the file and puts its reserved bytes back. While an existing
// file is open, the words at 4 and 8 hold a marker, so comparisons made then skip the first 12
// bytes. MemFile supplies the expected bytes, or an image that is damaged and then written out for
// opening.
typedef std::vector<std::wstring> L;

namespace {

std::wstring Btn() {
    return wt::SuitePath(L"Marlin.btn");
}
std::wstring Btb() {
    return wt::SuitePath(L"Marlin.btb");
}
std::string OnDisk(const std::wstring &path) {
    std::string b;
    wt::ReadFileBytes(path, &b);
    return b;
}
// A journal "Marlin.btj" holding records, made for a file of size madeFor; spoil is added to
// its checksum.
std::string Journal(const std::string &records, uint32_t madeFor, uint32_t spoil = 0) {
    uint32_t head[3] = {0x324A5442u, (uint32_t)records.size(), madeFor};
    std::string j((const char *)head, 12);
    j += records;
    uint32_t h = 2166136261u;
    for (size_t i = 4; i < j.size(); i++)
        h = (h ^ (unsigned char)j[i]) * 16777619u;
    h += spoil;
    return j.append((const char *)&h, 4);
}

bool PositionsStored() {
    std::string b;
    return wt::RegReadBytes(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", L"spShortPos", &b);
}

} // namespace

TEST(BtnDisk, NewFileHoldsTheOpenMarkerWhileOpenAndReopensUnchanged) {
    std::string created;
    {
        DiskFile d;
        ASSERT_TRUE(d.Open());
        MemFile image;
        created = OnDisk(Btn());
        // A file started on disk and one started in memory must agree byte for byte.
        EXPECT_TRUE(created == image.io.bytes);
        EXPECT_EQ(252u, created.size());
        // Only reading is shared while the shell has the file open.
        HANDLE w = CreateFileW(Btn().c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               NULL, OPEN_EXISTING, 0, NULL);
        EXPECT_EQ(INVALID_HANDLE_VALUE, w);
        // Should the open succeed after all, the handle must not stay behind and disturb the
        // openings below.
        if (w != INVALID_HANDLE_VALUE)
            CloseHandle(w);
    }
    EXPECT_TRUE(created == OnDisk(Btn()));
    {
        DiskFile again;
        ASSERT_TRUE(again.Open());
        std::string open = OnDisk(Btn());
        ASSERT_EQ(created.size(), open.size());
        EXPECT_EQ(8u, wt::Dword(open, 4));
        EXPECT_EQ(0u, wt::Dword(open, 8));
        // The root node starts at 12, so everything from there on must be untouched by the
        // opening.
        EXPECT_EQ(0, open.compare(12, std::string::npos, created, 12, std::string::npos));
        Show(&again.bf, 12);
        EXPECT_TRUE(again.test.messages.empty());
    }
    EXPECT_TRUE(created == OnDisk(Btn())); // the reserved bytes are back
}

TEST(BtnDisk, AFileTooShortForTheRootIsStartedAnew) {
    // The last text is 31 bytes long, one short of the 32 at which a root node of 20 bytes ends
    // (12 + 20).
    for (const char *bytes : {"", "\x0c\0\0\0\x08", "0123456789012345678901234567890"}) {
        ASSERT_TRUE(wt::WriteFileBytes(Btn(), bytes));
        DiskFile d;
        ASSERT_TRUE(d.Open()) << strlen(bytes);
        EXPECT_EQ((L{L"Tasks", L"Explorer", L"<cpl>", L"<bin>", L"Clock"}), Labels(&d.bf, 12));
    }
    DiskFile d;
    ASSERT_TRUE(d.Open());
    EXPECT_EQ(252u, OnDisk(Btn()).size());
}

TEST(BtnDisk, ReservedBytesOfAnExistingFileAreCarried) {
    MemFile image;
    // Two odd values in the reserved words, which opening replaces with the marker and which have
    // to come back unchanged.
    PutWord(&image.bf, 4, 0x12345678);
    PutWord(&image.bf, 8, 0x9ABCDEF0);
    ASSERT_TRUE(wt::WriteFileBytes(Btn(), image.io.bytes));
    {
        DiskFile d;
        ASSERT_TRUE(d.Open());
        EXPECT_EQ(8u, wt::Dword(OnDisk(Btn()), 4));
        ASSERT_EQ(1, BtnBackup(&d.bf, 1));
        // The backup holds the file's own reserved words and not the marker, although it was made
        // while the file was in use.
        EXPECT_TRUE(image.io.bytes == OnDisk(Btb()));
        EXPECT_EQ(8u, wt::Dword(OnDisk(Btn()), 4)); // open again
    }
    EXPECT_TRUE(image.io.bytes == OnDisk(Btn()));
}

TEST(BtnDisk, BackupAndRestore) {
    wt::RegDeleteTree(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin");
    DiskFile d;
    ASSERT_TRUE(d.Open());
    EXPECT_EQ(0, BtnRestore(&d.bf)); // nothing to restore yet
    EXPECT_TRUE(d.test.Saw(BTN_TEXT_COPY_PROBLEM));
    MakeButton(&d.bf, 12, L"Calc");
    ASSERT_EQ(1, BtnBackup(&d.bf, 1));
    L saved = Labels(&d.bf, 12);
    // Made after the backup, so the restore has to remove it again.
    uint32_t word = MakeButton(&d.bf, 12, L"Word");
    BtnPosSet(&d.bf, word, 10, 10);
    ASSERT_TRUE(PositionsStored());
    ASSERT_EQ(1, BtnRestore(&d.bf));
    EXPECT_EQ(saved, Labels(&d.bf, 12));
    // Positions and undo data refer to offsets in the file that was replaced, so the restore drops
    // them in the registry and in memory.
    EXPECT_FALSE(PositionsStored());
    EXPECT_EQ(0u, d.bf.positions.count);
    EXPECT_EQ(0, BtnUndo(&d.bf));
    std::string restored = OnDisk(Btn()), backup = OnDisk(Btb());
    // The restored file is open and carries the marker, hence the start at 12.
    EXPECT_EQ(0, restored.compare(12, std::string::npos, backup, 12, std::string::npos));
}

TEST(BtnDisk, DeletingTheFileAsksKeepsAnOlderBackupAndForgetsPositions) {
    wt::RegDeleteTree(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin");
    ASSERT_TRUE(wt::WriteFileBytes(Btb(), "older backup"));
    DiskFile d;
    ASSERT_TRUE(d.Open());
    uint32_t calc = MakeButton(&d.bf, 12, L"Calc");
    BtnPosSet(&d.bf, calc, 5, 5);
    // 7 is the answer No: nothing is deleted and Calc stays. The 6 below is Yes.
    d.test.yesNo = 7;
    EXPECT_EQ(0, BtnDeleteButtonFile(&d.bf));
    EXPECT_GE(IndexOf(&d.bf, 12, L"Calc"), 0);
    d.test.yesNo = 6;
    ASSERT_EQ(1, BtnDeleteButtonFile(&d.bf));
    EXPECT_EQ(BTN_STYLE_YESNO, d.test.messages.back().first);
    EXPECT_EQ((L{L"Tasks", L"Explorer", L"<cpl>", L"<bin>", L"Clock"}), Labels(&d.bf, 12));
    EXPECT_EQ(12u, d.bf.current.self);
    // An existing backup is left alone when the button file is deleted.
    EXPECT_EQ("older backup", OnDisk(Btb()));
    EXPECT_FALSE(PositionsStored());
    int x, y;
    // The position must be gone from memory as well as from the registry, or an item later placed
    // at the same offset could inherit it.
    EXPECT_EQ(0, BtnPosGet(&d.bf, calc, &x, &y));
}

TEST(BtnDisk, CompactionReplacesTheFileOnlyWhenComplete) {
    wt::RegDeleteTree(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin");
    L root;
    {
        DiskFile d;
        ASSERT_TRUE(d.Open());
        uint32_t f = MakeFolder(&d.bf, 12, L"F");
        MakeButton(&d.bf, f, L"a");
        uint32_t keep = MakeButton(&d.bf, 12, L"Calc");
        MakeButton(&d.bf, 12, L"Word");
        Show(&d.bf, RecycleBin(&d.bf));
        BtnDeleteItem(&d.bf, 12, IndexOf(&d.bf, 12, L"Word"), 0);
        BtnPosSet(&d.bf, keep, 33, 44);
        // Taken after Word went to the bin, so the smaller size below comes from compaction and
        // not from the deletion.
        size_t before = OnDisk(Btn()).size();
        root = Labels(&d.bf, 12);
        ASSERT_EQ(1, BtnCompactFile(&d.bf));
        EXPECT_FALSE(wt::FileExists(wt::SuitePath(L"Marlin.Btc")));
        EXPECT_LT(OnDisk(Btn()).size(), before);
        EXPECT_EQ(8u, wt::Dword(OnDisk(Btn()), 4)); // open again
        EXPECT_TRUE(d.test.messages.empty());
        // Beyond the limits: refused, the file as it was.
        for (int i = 0; i < BTN_COMPACT_STACK; i++)
            MakeFolder(&d.bf, 12, L"G");
        std::string full = OnDisk(Btn());
        EXPECT_EQ(0, BtnCompactFile(&d.bf));
        EXPECT_TRUE(d.test.Saw(BTN_TEXT_COPY_PROBLEM));
        // A refused compaction leaves the open file byte for byte as it was, marker included, and
        // no half-written Marlin.Btc.
        EXPECT_TRUE(full == OnDisk(Btn()));
        EXPECT_FALSE(wt::FileExists(wt::SuitePath(L"Marlin.Btc")));
    }
    DiskFile d;
    ASSERT_TRUE(d.Open());
    // The new ButtonFile loads the positions from the registry; they must already be stored under
    // the offsets of the compacted file.
    ASSERT_EQ(1, BtnPosLoad(&d.bf));
    L now = Labels(&d.bf, 12);
    // The G folders were added behind the older items, so cutting the list to its former length
    // leaves just those to compare.
    now.resize(root.size());
    EXPECT_EQ(root, now);
    EXPECT_EQ((L{L"^"}), Labels(&d.bf, RecycleBin(&d.bf)));
    EXPECT_EQ((L{L"^", L"a"}), Labels(&d.bf, Find(&d.bf, 12, L"F")));
    int x = 0, y = 0;
    EXPECT_EQ(1, BtnPosGet(&d.bf, Find(&d.bf, 12, L"Calc"), &x, &y));
    EXPECT_EQ(33, x);
    EXPECT_EQ(44, y);
}

namespace {

// The ask callback receives only the TestHost, so the planned key press reaches it through this
// pointer, which must be set before each deletion.
Press *g_press;

int AskTheDialog(TestHost *t) {
    t->asked++;
    // The press has to be under way before the dialog opens, because the call below returns only
    // with an answer. Join then makes sure that press is filled in before the test reads it.
    PressLater(g_press);
    int answer = BtnAskWhichIsIt(GetModuleHandleW(NULL), NULL, NULL, NULL);
    Join(g_press);
    return answer;
}

} // namespace

TEST(BtnDisk, WhichIsItDialogEmptiesDeletesOrCancels) {
    struct Case {
        WORD id;
        bool full;
        bool binRemains;
        // The count includes the link to the parent: 2 is that link and Calc, 1 the link alone in
        // an emptied bin.
        size_t binItems;
    } cases[] = {{IDC_BTN_WHICH_EMPTY, true, true, 1},
                 {0, true, true, 2},
                 {IDC_BTN_WHICH_CANCEL, true, true, 2},
                 {IDC_BTN_WHICH_DELETE, false, false, 0}};
    bool first = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        // Each case starts from a fresh file, so neither a deleted bin nor its content carries
        // over from the case before.
        DeleteFileW(Btn().c_str());
        DiskFile d;
        ASSERT_TRUE(d.Open());
        MakeButton(&d.bf, 12, L"Calc");
        Show(&d.bf, RecycleBin(&d.bf));
        if (c.full)
            BtnDeleteItem(&d.bf, 12, IndexOf(&d.bf, 12, L"Calc"), 0);
        // Only the first case names a picture file; its existence is checked after the loop.
        Press press = {L"Which is it?", c.id, IDC_BTN_WHICH_TEXT, first ? L"\\which.bmp" : nullptr};
        first = false;
        g_press = &press;
        d.test.ask = AskTheDialog;
        BtnDeleteItem(&d.bf, 12, IndexOf(&d.bf, 12, L"<bin>"), 0);
        EXPECT_TRUE(press.seen);
        EXPECT_EQ(0u, press.text.find(L"Deleting the Recycle Bin"));
        EXPECT_EQ(c.binRemains, IndexOf(&d.bf, 12, L"<bin>") >= 0);
        if (c.binRemains) {
            EXPECT_EQ(c.binItems, Labels(&d.bf, RecycleBin(&d.bf)).size());
        }
    }
    EXPECT_TRUE(wt::FileExists(L"\\which.bmp"));
}

TEST(BtnDisk, AFileDamagedOnPurposeIsRepairedWithoutTouchingOtherFolders) {
    MemFile image;
    uint32_t f = MakeFolder(&image.bf, 12, L"F");
    MakeButton(&image.bf, f, L"a");
    uint32_t b = MakeButton(&image.bf, f, L"b");
    uint32_t g = MakeFolder(&image.bf, 12, L"G");
    MakeButton(&image.bf, g, L"x");
    // The word at offset 16 of a record is its length.
    PutWord(&image.bf, b + 16, 5000); // b's length is impossible
    ASSERT_TRUE(wt::WriteFileBytes(Btn(), image.io.bytes));
    std::string before = image.io.bytes;
    {
        DiskFile d;
        ASSERT_TRUE(d.Open());
        ButtonNode node;
        // f and the other offsets taken from the image are valid on disk, since the image was
        // written out unchanged.
        ASSERT_EQ(1, BtnValidateFolder(&d.bf, f, &node));
        EXPECT_TRUE(d.test.Saw(BTN_TEXT_CORRUPTED));
        EXPECT_EQ((L{L"^", L"a"}), Labels(&d.bf, f));
        EXPECT_EQ((L{L"^", L"x"}), Labels(&d.bf, g));
    }
    std::string after = OnDisk(Btn());
    ASSERT_EQ(before.size(), after.size());
    // a stands before b in the chain, so it can still be found in the damaged image.
    uint32_t a = Find(&image.bf, f, L"a");
    for (uint32_t i = 0; i < after.size(); i++)
        if (before[i] != after[i]) {
            // The repair cuts the chain in front of b by changing a's link, the four bytes at a +
            // 8, and leaves b's own record as it is.
            EXPECT_TRUE(i >= a + 8 && i < a + 12) << i; // only a's next
        }
    DiskFile again;
    ASSERT_TRUE(again.Open());
    ButtonNode node;
    ASSERT_EQ(1, BtnValidateFolder(&again.bf, f, &node));
    // No message now, which shows that the repair reached the disk.
    EXPECT_TRUE(again.test.messages.empty());
}

// Another program reading the file while it is compacted: the button file is either the old
// one or the complete new one, never gone, and the shell has it open again.
TEST(BtnDisk, CompactionWhileAnotherProgramReadsTheFileKeepsAWholeFile) {
    // Without FILE_SHARE_DELETE Windows refuses to delete or rename the file while the reader has
    // it open; with it, both are possible. Compaction has to cope with either.
    for (DWORD share : {(DWORD)(FILE_SHARE_READ | FILE_SHARE_WRITE),
                        (DWORD)(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)}) {
        SCOPED_TRACE(share);
        DeleteFileW(Btn().c_str());
        L root;
        {
            DiskFile d;
            ASSERT_TRUE(d.Open());
            uint32_t f = MakeFolder(&d.bf, 12, L"F");
            MakeButton(&d.bf, f, L"a");
            MakeButton(&d.bf, 12, L"Calc");
            root = Labels(&d.bf, 12);
            HANDLE reader = CreateFileW(Btn().c_str(), GENERIC_READ, share, NULL, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, NULL);
            ASSERT_NE(INVALID_HANDLE_VALUE, reader);
            // The result is not checked, because success and refusal are both allowed here; what
            // counts is the state afterwards.
            BtnCompactFile(&d.bf);
            // The reader stays open throughout the compaction and is closed before the file is
            // examined.
            CloseHandle(reader);
            ASSERT_TRUE(d.bf.io != NULL);
            EXPECT_EQ(root, Labels(&d.bf, 12));
        }
        ASSERT_TRUE(wt::FileExists(Btn()));
        DiskFile again;
        ASSERT_TRUE(again.Open());
        EXPECT_EQ(root, Labels(&again.bf, 12));
        EXPECT_EQ((L{L"^", L"a"}), Labels(&again.bf, Find(&again.bf, 12, L"F")));
    }
}

// A root that lost its link finds the record behind it again, and its self word is repaired
// where it stands; a root of impossible length is left for the repair before display, after
// which the next opening finds its items again. No other record is written.
TEST(BtnDisk, OpeningRepairsOnlyTheRootsOwnNode) {
    struct Case {
        const char *what;
        uint32_t link, self, length;
        bool repairedAtOnce;
    } cases[] = {
        {"self elsewhere", 32, 70, 20, true},
        {"link lost", 0, 12, 20, true},
        {"link lost, self elsewhere", 0, 70, 20, true},
        {"link lost, length impossible", 0, 12, 0xFFFFFFF8u, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MemFile image;
        std::string fresh = image.io.bytes;
        L items = Labels(&image.bf, 12);
        // The root at 12 keeps its link at 16, its self word at 24 and its length at 28. A sound
        // root has 32, 12 and 20 there, 32 being the record right behind it (12 + 20).
        PutWord(&image.bf, 12 + 4, c.link);
        PutWord(&image.bf, 12 + 12, c.self);
        PutWord(&image.bf, 12 + 16, c.length);
        ASSERT_TRUE(wt::WriteFileBytes(Btn(), image.io.bytes));
        {
            DiskFile d;
            ASSERT_TRUE(d.Open());
            // In memory the root has its proper self word in all four cases, even where the file
            // itself is not repaired yet.
            EXPECT_EQ(12u, d.bf.current.self);
        }
        std::string after = OnDisk(Btn());
        ASSERT_EQ(fresh.size(), after.size());
        // Everything from 32 on is compared with the undamaged file, so a write to any other
        // record would show.
        EXPECT_EQ(0, after.compare(32, std::string::npos, fresh, 32, std::string::npos));
        // For the impossible length the file must still differ at this point, as its repair waits
        // for the display.
        EXPECT_EQ(c.repairedAtOnce, after == fresh);
        if (c.repairedAtOnce)
            continue;
        {
            DiskFile d;
            ASSERT_TRUE(d.Open());
            // Showing the root triggers the repair and its message.
            Show(&d.bf, 12);
            EXPECT_TRUE(d.test.Saw(BTN_TEXT_CORRUPTED));
        }
        {
            DiskFile again;
            ASSERT_TRUE(again.Open());
            // The items come back with the opening after the repair, and closing that file leaves
            // it equal to the undamaged one.
            EXPECT_EQ(items, Labels(&again.bf, 12));
        }
        EXPECT_TRUE(fresh == OnDisk(Btn()));
    }
}

// A journal left by a change the program was ended in the middle of: a whole one is put in
// place by the next open, a torn one or one that would write outside the file is not; each
// is removed.
TEST(BtnDisk, TheNextOpenCompletesAWholeJournalAndDropsATornOne) {
    const std::wstring journal = wt::SuitePath(L"Marlin.btj");
    auto records = [](uint32_t second) {
        std::string r;
        for (auto at : {60u, second}) { // inside the names "Tasks" and "Explorer"
            r.append((const char *)&at, 4);
            uint32_t n = 4;
            r.append((const char *)&n, 4).append("WXYZ");
        }
        return r;
    };
    struct Case {
        const char *what;
        uint32_t second; // the second record's place
        uint32_t spoil;  // added to the checksum
        int grown;       // added to the size the journal was made for
        bool applied;
    } cases[] = {{"whole", 100, 0, 0, true},
                 {"torn", 100, 1, 0, false},
                 {"outside", 1u << 24, 0, 0, false},
                 {"for a file since replaced", 100, 0, 20, false}};
    for (const Case &c : cases) {
        DeleteFileW(Btn().c_str());
        {
            DiskFile d;
            ASSERT_TRUE(d.Open());
        }
        std::string before = OnDisk(Btn());
        ASSERT_TRUE(wt::WriteFileBytes(
            journal, Journal(records(c.second), (uint32_t)before.size() + c.grown, c.spoil)));
        {
            DiskFile d;
            ASSERT_TRUE(d.Open());
        }
        std::string after = OnDisk(Btn());
        ASSERT_EQ(before.size(), after.size()) << c.what;
        EXPECT_EQ(c.applied ? "WXYZ" : before.substr(60, 4), after.substr(60, 4)) << c.what;
        EXPECT_EQ(c.applied ? "WXYZ" : before.substr(100, 4), after.substr(100, 4)) << c.what;
        EXPECT_FALSE(wt::FileExists(journal)) << c.what;
    }
}

// A journal is written only into a file of its own making, and one put in place is never put
// again: a hard link under its name to another file keeps that file's bytes, and a read-only
// whole journal, which could not be removed after a replay, is not replayed over later
// changes.
TEST(BtnDisk, AJournalNeverWritesThroughALinkNorReplaysOverLaterChanges) {
    const std::wstring journal = wt::SuitePath(L"Marlin.btj"),
                       letter = wt::SuitePath(L"Letter.txt");
    const std::string words = "Dear reader, this letter stays as it is.";
    DeleteFileW(Btn().c_str());
    DeleteFileW(journal.c_str());
    ASSERT_TRUE(wt::WriteFileBytes(letter, words));
    {
        DiskFile d;
        ASSERT_TRUE(d.Open());
        ASSERT_TRUE(CreateHardLinkW(journal.c_str(), letter.c_str(), NULL));
        d.bf.io->Begin();
        EXPECT_TRUE(d.bf.io->Write(60, "AB", 2));
        EXPECT_TRUE(d.bf.io->Write(100, "CD", 2));
        EXPECT_TRUE(d.bf.io->End());
    }
    EXPECT_EQ(words, OnDisk(letter));
    std::string b = OnDisk(Btn());
    ASSERT_GE(b.size(), 104u);
    EXPECT_EQ("AB", b.substr(60, 2));
    EXPECT_EQ("CD", b.substr(100, 2));
    EXPECT_FALSE(wt::FileExists(journal));

    // A whole journal of this file, made read-only.
    std::string r;
    uint32_t at = 60, n = 4;
    r.append((const char *)&at, 4).append((const char *)&n, 4).append("WXYZ");
    at = 100;
    r.append((const char *)&at, 4).append((const char *)&n, 4).append("WXYZ");
    ASSERT_TRUE(wt::WriteFileBytes(journal, Journal(r, (uint32_t)b.size())));
    ASSERT_TRUE(SetFileAttributesW(journal.c_str(), FILE_ATTRIBUTE_READONLY));
    {
        DiskFile d;
        ASSERT_TRUE(d.Open());
    }
    // A later change, then the next open.
    b = OnDisk(Btn());
    b.replace(60, 4, "QQQQ");
    ASSERT_TRUE(wt::WriteFileBytes(Btn(), b));
    {
        DiskFile d;
        ASSERT_TRUE(d.Open());
    }
    EXPECT_EQ("QQQQ", OnDisk(Btn()).substr(60, 4));
    SetFileAttributesW(journal.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(journal.c_str());
    DeleteFileW(letter.c_str());
}

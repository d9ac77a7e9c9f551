// The shell's button file: the tree of buttons and folders that is the user's desktop. Records
// are only ever appended; changes to the tree rewrite 20-byte link headers in place and are
// kept in a one-step undo journal. Every walk reads the file and is bounded, so that a
// damaged file never hangs the shell. This header holds the state and every operation on an
// open file (the tree logic needs no windows.h); btndisk.h opens the real file.
#pragma once
#include "btnio.h"
#include "btnrecord.h"

// Message kinds of the messages the button file shows.
#define BTN_STYLE_REFUSED 0 // "I Don't Think So!"
#define BTN_STYLE_SORRY 2   // "I'm Sorry."
#define BTN_STYLE_DADDY 6   // "Where's Daddy?"
#define BTN_STYLE_YESNO 7   // "Are You Sure?", Yes 6, No 7
#define BTN_ANSWER_NO 7

// String numbers the button file uses.
#define BTN_TEXT_FILE 1256    // "Marlin.btn"
#define BTN_TEXT_BACKUP 1257  // "Marlin.btb"
#define BTN_TEXT_COMPACT 1338 // "Marlin.Btc"
#define BTN_TEXT_COMPACT_PROBLEM 1339
#define BTN_TEXT_FOLDER_FULL 1340
#define BTN_TEXT_MOVE_PARENT 1342
#define BTN_TEXT_MOVE_RECYCLE 1343
#define BTN_TEXT_TOOLBAR 1356
#define BTN_TEXT_EXPLORER 1357
#define BTN_TEXT_TASKS 1358
#define BTN_TEXT_PARENT 1359
#define BTN_TEXT_CORRUPTED 1360
#define BTN_TEXT_PARENT_FIXED 1361
#define BTN_TEXT_ASK_DELETE_FILE 1392
#define BTN_TEXT_DROP_SHORTCUT 1473
#define BTN_TEXT_CLOCK 1474
#define BTN_TEXT_HIVEWRIGHT 1581
#define BTN_TEXT_COPY_PROBLEM 1333

// Answers of the "Which is it?" question about the Recycle Bin.
#define BTN_RECYCLE_CANCEL 0
#define BTN_RECYCLE_EMPTY 1
#define BTN_RECYCLE_DELETE 2

// Registry modes of the positions value, as GetSetDelRegData takes them.
#define BTN_REG_READ 0
#define BTN_REG_WRITE 1
#define BTN_REG_DELETE 2

// The undo journal: the words changed by the current user operation.
#define BTN_JOURNAL_ENTRIES 24
struct UndoEntry {
    uint32_t oldValue;
    uint32_t newValue;
    uint32_t offset; // the changed word in the file
};
struct UndoJournal {
    UndoEntry entries[BTN_JOURNAL_ENTRIES];
    uint32_t count;
    int overflowed; // the operation changed more words than the journal holds
};

// Icon positions of hand-placed items, sorted by record offset ("spShortPos").
#define BTN_POS_ENTRY_SIZE 8
#define BTN_POS_FIRST_BLOCK 4096
#define BTN_POS_GROWTH 1024
struct ShortcutPosition {
    uint32_t offset;
    int16_t x;
    int16_t y;
};
static_assert(sizeof(ShortcutPosition) == BTN_POS_ENTRY_SIZE, "position entry is 8 bytes");
struct ShortcutPositions {
    ShortcutPosition *entries; // a block of blockBytes bytes
    uint32_t blockBytes;
    uint32_t count;
};

struct ButtonFile;

// What the button file needs from the shell around it. Every member may be null: messages
// are then not shown, the Recycle Bin question answers Cancel, names are the English ones.
struct BtnHost {
    void *ctx;
    // Shows string `text` with a message kind; returns the button pressed (1 for OK).
    int (*Message)(void *ctx, int kind, uint32_t text);
    // Asks "Which is it?" about deleting the Recycle Bin: BTN_RECYCLE_*.
    int (*AskRecycleBin)(void *ctx);
    // The name of a special item: the suite key's value regValue (may be null) or string
    // `text`; at most cap units with the terminator.
    void (*Name)(void *ctx, const wchar_t *regValue, uint32_t text, wchar_t *out, int cap);
    // Before a record is made of a descriptor: destroys its icon handle, or captures the
    // program's icon into the descriptor when it has none.
    void (*PrepareImage)(void *ctx, ButtonDescriptor *d, int colour);
    // Fills a new control-panel folder with its entries (the folder has its Parent link).
    void (*FillControlPanel)(void *ctx, ButtonFile *bf, uint32_t folder);
    // Reads, writes or deletes the positions value; returns a registry error code (0 = done).
    // Reading with data null only reports the size.
    long (*PositionsValue)(void *ctx, int mode, void *data, uint32_t *bytes);
    // Empties the Recycle Bin by compacting the file (the real file's compaction by default).
    int (*Compact)(void *ctx, ButtonFile *bf);
};

// The state of an open button file.
struct ButtonFile {
    BtnIo *io;  // the open file, or null
    int colour; // records are read with the colour layout (more than 4 bits per pixel)
    uint8_t reserved[BTN_RESERVED_SIZE]; // the header's reserved bytes, held while open
    UndoJournal journal;
    uint32_t cutMarker; // the item last cut, 0 when none
    ButtonNode current; // the folder shown on the desktop
    ShortcutPositions positions;
    BtnHost host;
    // Set by btndisk.cpp for the real file.
    wchar_t folder[260]; // the installation folder, with its trailing backslash
    void *disk;
};

// One change of the tree: the writes made while it lives reach the file as one (BtnIo Begin
// and End), so that a program ended in the middle leaves the tree as it was before.
struct BtnChange {
    ButtonFile *bf; // the file's io may be replaced meanwhile (compaction): End goes to the new one
    explicit BtnChange(ButtonFile *bf);
    ~BtnChange();
};

// Sets up the state (no file yet).
void BtnInit(ButtonFile *bf, const BtnHost *host, int colour);

// Creating and opening over an io.
// A new file: the 70-byte start, then the root is repaired (Tasks, Explorer, control panel,
// Recycle Bin, Clock). The root becomes the current folder.
int BtnCreateNew(ButtonFile *bf);
// An existing file: the reserved bytes are taken into memory and the open header is written.
int BtnOpenExisting(ButtonFile *bf);
// Writes the reserved bytes back (before the file is closed).
int BtnWriteReserved(ButtonFile *bf);

// Nodes and records.
int BtnReadNode(ButtonFile *bf, uint32_t offset, ButtonNode *node);
int BtnReadParent(ButtonFile *bf, ButtonNode *node);
int BtnReadFirstChild(ButtonFile *bf, ButtonNode *node);
int BtnReadNext(ButtonFile *bf, ButtonNode *node);
int BtnReadRoot(ButtonFile *bf, ButtonNode *node);
// The first 148 bytes of the record at offset (the rest of the buffer is cleared).
int BtnPeekRecord(ButtonFile *bf, uint32_t offset, ButtonRecord *rec);
// The whole record whose node is in rec; refused when its length is out of bounds.
int BtnReadRecord(ButtonFile *bf, ButtonRecord *rec);
int BtnWriteNode(ButtonFile *bf, const ButtonNode *node);
int BtnWriteNodeQuietly(ButtonFile *bf, const ButtonNode *node);
// Appends rec (length set) as the last item of folder; rec->node is completed.
int BtnAppendChild(ButtonFile *bf, ButtonRecord *rec, uint32_t folder);
uint32_t BtnCountChildren(ButtonFile *bf, uint32_t folder);
// The item at index in folder, and the node that links to it (the folder for index 0).
int BtnItemAt(ButtonFile *bf, uint32_t folder, int index, ButtonNode *item, ButtonNode *linker);
// The last item of folder; 0 when it is empty.
int BtnLastItem(ButtonFile *bf, uint32_t folder, ButtonNode *last);
int BtnFindRecycleBin(ButtonFile *bf, ButtonNode *bin);
// Whether inner is folder or lies inside it (walking parent fields up to the root).
int BtnIsInside(ButtonFile *bf, uint32_t inner, uint32_t folder);
// Re-reads the in-memory current folder from the file.
void BtnRefreshCurrent(ButtonFile *bf);
// Makes a saved folder current when it still is one (it has an item that names it as its
// parent); otherwise the root. 1 when the saved folder was taken.
int BtnSetCurrentFolder(ButtonFile *bf, uint32_t folder);

// Making records. A record made of a descriptor is appended to folder (its offset in *made);
// a new empty folder gets its Parent link at once.
int BtnMakeRecord(ButtonFile *bf, ButtonDescriptor *d, uint32_t folder, uint32_t *made);
// Gives a folder exactly one Parent link (the root none): done each time it is shown.
int BtnCheckParentLinks(ButtonFile *bf, uint32_t folder);
int BtnRepairRoot(ButtonFile *bf);
// The special items of the Create menu, appended to folder (the Recycle Bin to the root).
enum BtnSpecial {
    BTN_SPECIAL_TASKS,
    BTN_SPECIAL_EXPLORER,
    BTN_SPECIAL_CLOCK,
    BTN_SPECIAL_TOOLBAR,
    BTN_SPECIAL_HIVEWRIGHT,
    BTN_SPECIAL_CONTROL_PANEL,
    BTN_SPECIAL_RECYCLE_BIN,
};
int BtnCreateSpecial(ButtonFile *bf, uint32_t folder, BtnSpecial which);

// Validation and repair of a folder before display (messages 1360 and 1361). 1 when the
// folder can be shown; its node is read into folderNode.
int BtnValidateFolder(ButtonFile *bf, uint32_t folder, ButtonNode *folderNode);

// User operations on items of a folder (usually the current one). Paste and the drop onto
// an item empty the journal themselves; the caller empties it before a delete, a cut, New,
// a reorder by dragging and a properties change, so that Undo reverses the whole of it.
// Delete refuses Tasks, Parent links and ToolBar items and folders that hold anything but
// Parent links (1340) unless forced, and asks "Which is it?" about the Recycle Bin. A deleted
// item goes into the Recycle Bin, except a Parent link, which is only unlinked.
int BtnDeleteItem(ButtonFile *bf, uint32_t folder, int index, int force);
// Marks the item at offset item as cut.
int BtnCut(ButtonFile *bf, uint32_t item);
// Moves the cut item to the end of the current folder (refused into itself, and for a Parent
// link or the Recycle Bin, which stay where they are: 1342, 1343).
int BtnPaste(ButtonFile *bf);
// Drop of item d onto item t of the current folder.
int BtnDropOnItem(ButtonFile *bf, int d, int t);
// Moves item d of the current folder behind item p (-1: to the front).
int BtnReorder(ButtonFile *bf, int d, int p);
// Free positioning: stores the drop point (minus 16 each) as item d's position.
int BtnDropFree(ButtonFile *bf, int d, int x, int y);

// The undo journal.
void BtnEmptyJournal(ButtonFile *bf);
void BtnJournal(ButtonFile *bf, uint32_t offset, uint32_t oldValue, uint32_t newValue);
// Reverses the last operation; a second call redoes it. 1 when something was written.
int BtnUndo(ButtonFile *bf);

// Compaction: the live tree, without the Recycle Bin's items, copied into out. The result
// holds the old-to-new offsets; nothing of the old file is changed.
struct BtnCompaction {
    uint32_t *oldOffsets;
    uint32_t *newOffsets;
    uint32_t count;
    int chainCut; // a chain was cut (an item with a wrong parent, or a loop)
    int limitHit; // the copy reached the folder-stack or record limit
};
#define BTN_COMPACT_STACK 100
#define BTN_COMPACT_RECORDS 5000
// Copies and checks the new file; 1 when out holds the complete, checked tree.
int BtnCompactCopy(ButtonFile *bf, BtnIo *out, BtnCompaction *result);
// After the new file replaced the old one (bf->io is the new file): remaps the positions,
// empties the journal, gives the Recycle Bin its Parent link, and frees the result.
void BtnCompactCommit(ButtonFile *bf, BtnCompaction *result);
void BtnCompactFree(BtnCompaction *result);
// Compaction into another io that then becomes the file (for files held in memory).
int BtnCompactToIo(ButtonFile *bf, BtnIo *out);

// Icon positions.
int BtnPosLoad(ButtonFile *bf);
int BtnPosStore(ButtonFile *bf);
int BtnPosGet(ButtonFile *bf, uint32_t offset, int *x, int *y);
int BtnPosSet(ButtonFile *bf, uint32_t offset, int x, int y);
int BtnPosForget(ButtonFile *bf, uint32_t offset);
// Empties the table and deletes the stored value.
void BtnPosDeleteAll(ButtonFile *bf);
void BtnPosFree(ButtonFile *bf);
struct BtnCompaction;
void BtnPosRemap(ButtonFile *bf, const BtnCompaction *map);

// Internal helpers shared by the pieces.
int BtnMessage(ButtonFile *bf, int kind, uint32_t text);
void BtnName(ButtonFile *bf, const wchar_t *regValue, uint32_t text, wchar_t *out, int cap);

// The tree of the button file: reading and writing link headers, walking folders, appending
// records, parent links, the root's special items, and making records of descriptors.
#include "btnwalk.h"
#include <string.h>

// Without a host callback a yes/no question is answered No, so nothing that needs the user's
// consent goes ahead; other kinds return 1.
int BtnMessage(ButtonFile *bf, int kind, uint32_t text) {
    if (!bf->host.Message)
        return kind == BTN_STYLE_YESNO ? BTN_ANSWER_NO : 1;
    return bf->host.Message(bf->host.ctx, kind, text);
}

// The English names, for a host that has no string table.
static const wchar_t *EnglishName(uint32_t text) {
    switch (text) {
    case BTN_TEXT_TOOLBAR:
        return L"ToolBar";
    case BTN_TEXT_EXPLORER:
        return L"Explorer";
    case BTN_TEXT_TASKS:
        return L"Tasks";
    case BTN_TEXT_PARENT:
        return L"Parent";
    case BTN_TEXT_CLOCK:
        return L"Clock";
    case BTN_TEXT_HIVEWRIGHT:
        return L"Hivewright";
    case BTN_TEXT_FILE:
        return L"Marlin.btn";
    case BTN_TEXT_BACKUP:
        return L"Marlin.btb";
    case BTN_TEXT_COMPACT:
        return L"Marlin.Btc";
    }
    return L"";
}

// Asks the host first and falls back to the English name when the host leaves out empty. cap
// counts the terminator and must be at least 1: with cap 5, "Explorer" becomes "Expl".
void BtnName(ButtonFile *bf, const wchar_t *regValue, uint32_t text, wchar_t *out, int cap) {
    out[0] = 0;
    if (bf->host.Name) {
        bf->host.Name(bf->host.ctx, regValue, text, out, cap);
        // Ends the string at the last place even if the host filled the whole buffer.
        out[cap - 1] = 0;
        if (out[0])
            return;
    }
    const wchar_t *s = EnglishName(text);
    int n = 0;
    while (n < cap - 1 && s[n]) {
        out[n] = s[n];
        n++;
    }
    out[n] = 0;
}

// Begin here and End in the destructor bracket a change for the life of the object, so each early
// return closes it too. Brackets nest: BtnRepairRoot holds one while BtnCreateSpecial opens its
// own.
BtnChange::BtnChange(ButtonFile *file) : bf(file) {
    if (bf->io)
        bf->io->Begin();
}

BtnChange::~BtnChange() {
    if (bf->io)
        bf->io->End();
}

// Clears everything, io included, so the file has to be attached after this call. With a NULL host
// the callbacks stay NULL and the built-in fallbacks serve.
void BtnInit(ButtonFile *bf, const BtnHost *host, int colour) {
    memset(bf, 0, sizeof(*bf));
    if (host)
        bf->host = *host;
    bf->colour = colour;
}

// Nodes --------------------------------------------------------------------------------

int BtnNodeAt(ButtonFile *bf, uint32_t offset, ButtonNode *node, int raw) {
    if (!bf->io || offset == 0)
        return 0;
    ButtonNode n;
    if (bf->io->Read(offset, &n, BTN_NODE_SIZE) != BTN_NODE_SIZE)
        return 0;
    if (!raw && n.self != offset)
        return 0;
    *node = n;
    return 1;
}

int BtnReadNode(ButtonFile *bf, uint32_t offset, ButtonNode *node) {
    return BtnNodeAt(bf, offset, node, 1);
}

// Replaces the node by its parent in place; if the read fails, the node stays as it was. The
// root's parent is 0, so a climb ends there with 0.
int BtnReadParent(ButtonFile *bf, ButtonNode *node) {
    return BtnReadNode(bf, node->parent, node);
}

int BtnReadFirstChild(ButtonFile *bf, ButtonNode *node) {
    // In a folder, link is the offset of the first item; in other items the same word holds a kind
    // and must not be followed.
    if (!BtnIsFolder(node))
        return 0;
    return BtnReadNode(bf, node->link, node);
}

int BtnReadNext(ButtonFile *bf, ButtonNode *node) {
    return BtnReadNode(bf, node->next, node);
}

// Finds the root through the first word of the header, which BtnCreateNew and BtnOpenExisting set
// to BTN_ROOT_OFFSET.
int BtnReadRoot(ButtonFile *bf, ButtonNode *node) {
    uint32_t root = 0;
    if (!bf->io || bf->io->Read(0, &root, 4) != 4)
        return 0;
    return BtnReadNode(bf, root, node);
}

int BtnPeekRecord(ButtonFile *bf, uint32_t offset, ButtonRecord *rec) {
    memset(rec, 0, sizeof(*rec));
    if (!bf->io || offset == 0)
        return 0;
    // A record near the end of the file may give fewer bytes than asked for. That is enough once
    // the link header is complete; the bytes not read stay zero.
    return bf->io->Read(offset, rec->bytes, BTN_PEEK_SIZE) >= BTN_NODE_SIZE;
}

// The caller fills in rec->node first: its self and length say what to read. On failure rec is
// left as it was.
int BtnReadRecord(ButtonFile *bf, ButtonRecord *rec) {
    ButtonNode node = rec->node;
    if (!bf->io || node.length < BTN_MIN_RECORD || node.length > BTN_MAX_RECORD)
        return 0;
    ButtonRecord whole;
    memset(&whole, 0, sizeof(whole));
    if (bf->io->Read(node.self, whole.bytes, node.length) != node.length)
        return 0;
    // The caller's link header replaces the one just read, so the result carries the node the
    // caller holds.
    whole.node = node;
    if (bf->colour)
        BtnConvertEarlierLayout(&whole);
    *rec = whole;
    return 1;
}

// Only a node that lies whole inside the file past the header is ever written.
static int WritableAt(ButtonFile *bf, uint32_t self) {
    // The sum is made in 64 bits: in 32 bits a self near 0xFFFFFFFF would wrap round to a small
    // number and pass the test.
    return bf->io && self >= BTN_ROOT_OFFSET && (uint64_t)self + BTN_NODE_SIZE <= bf->io->Size();
}

// Compares the node with its stored form and journals just the words that differ, so Undo can put
// them back. A node at 100 whose third word changed gives one entry, for offset 108.
int BtnWriteNode(ButtonFile *bf, const ButtonNode *node) {
    if (!WritableAt(bf, node->self))
        return 0;
    uint32_t stored[5];
    // The old values have to be read before the write below replaces them.
    if (bf->io->Read(node->self, stored, BTN_NODE_SIZE) != BTN_NODE_SIZE)
        return 0;
    const uint32_t *fresh = (const uint32_t *)node;
    for (int i = 0; i < 5; i++)
        if (stored[i] != fresh[i])
            BtnJournal(bf, node->self + 4 * i, stored[i], fresh[i]);
    return bf->io->Write(node->self, node, BTN_NODE_SIZE);
}

// Leaves no journal entry, so Undo does not take this write back.
int BtnWriteNodeQuietly(ButtonFile *bf, const ButtonNode *node) {
    if (!WritableAt(bf, node->self))
        return 0;
    return bf->io->Write(node->self, node, BTN_NODE_SIZE);
}

// A node that no longer stands at its own offset is not taken: the current folder keeps its
// place, where the repair before display finds it.
void BtnRefreshCurrent(ButtonFile *bf) {
    ButtonNode n;
    // bf->current is a copy, and writes to the folder's node in the file do not reach it until it
    // is read again here.
    if (BtnNodeAt(bf, bf->current.self, &n, 0))
        bf->current = n;
}

// Accepts a folder only when its first item names it as parent, so a folder without items does not
// qualify. In any other case the root becomes current and the result is 0.
int BtnSetCurrentFolder(ButtonFile *bf, uint32_t folder) {
    ButtonNode n, first;
    if (BtnNodeAt(bf, folder, &n, 0) && BtnIsFolder(&n) && BtnNodeAt(bf, n.link, &first, 0) &&
        first.parent == n.self) {
        bf->current = n;
        return 1;
    }
    // Read raw, so that a root with a wrong self word can still be made current.
    BtnNodeAt(bf, BTN_ROOT_OFFSET, &bf->current, 1);
    return 0;
}

// Walks ----------------------------------------------------------------------------------

int BtnWalkFirst(BtnWalk *w, ButtonFile *bf, const ButtonNode *folder, int raw) {
    memset(w, 0, sizeof(*w));
    w->bf = bf;
    w->raw = raw;
    // The folder counts as the node before the first item, because its link is what leads there.
    w->prev = *folder;
    // The lower bound also turns away link 0, an empty folder.
    if (!BtnIsFolder(folder) || folder->link < BTN_FIRST_ITEM ||
        !BtnNodeAt(bf, folder->link, &w->node, raw))
        return 0;
    w->mark = folder->link;
    w->power = 1;
    return 1;
}

// Stops a looped chain by comparing each next with a marked offset. In A, B, C, D and back to B,
// the mark moves to B and then to D; the walk passes B and C once more and ends when C's next is
// D. Items of a loop can therefore be seen twice.
int BtnWalkNext(BtnWalk *w) {
    uint32_t next = w->node.next;
    if (next < BTN_FIRST_ITEM) // the end, or a link into the header or the root
        return 0;
    if (next == w->mark) {
        w->looped = 1;
        return 0;
    }
    ButtonNode n;
    if (!BtnNodeAt(w->bf, next, &n, w->raw))
        return 0;
    // Moved on only after the next node was read, so a walk that ends leaves w->node on the last
    // good item. BtnLastItem relies on this.
    w->prev = w->node;
    w->node = n;
    w->index++;
    // The mark moves up after 1, 2, 4, 8 and so on steps. The growing distance makes it land
    // inside a loop and then outlast one full round of it.
    if (++w->lam == w->power) {
        w->mark = next;
        w->power *= 2;
        w->lam = 0;
    }
    return 1;
}

uint32_t BtnCountChildren(ButtonFile *bf, uint32_t folder) {
    ButtonNode f;
    BtnWalk w;
    if (!BtnNodeAt(bf, folder, &f, 0) || !BtnWalkFirst(&w, bf, &f))
        return 0;
    // BtnWalkFirst already stands on the first item, so the count starts at 1.
    uint32_t count = 1;
    while (BtnWalkNext(&w))
        count++;
    return count;
}

// index starts at 0. linker receives the node whose link or next leads to the item: the folder
// itself for index 0, item 1 for index 2.
int BtnItemAt(ButtonFile *bf, uint32_t folder, int index, ButtonNode *item, ButtonNode *linker) {
    ButtonNode f;
    BtnWalk w;
    if (index < 0 || !BtnNodeAt(bf, folder, &f, 0) || !BtnWalkFirst(&w, bf, &f))
        return 0;
    while (w.index < index)
        if (!BtnWalkNext(&w))
            return 0;
    *item = w.node;
    if (linker)
        *linker = w.prev;
    return 1;
}

int BtnLastItem(ButtonFile *bf, uint32_t folder, ButtonNode *last) {
    ButtonNode f;
    BtnWalk w;
    if (!BtnNodeAt(bf, folder, &f, 0) || !BtnWalkFirst(&w, bf, &f))
        return 0;
    while (BtnWalkNext(&w))
        ;
    *last = w.node;
    return 1;
}

// Looks only at the root's own items, where BtnCreateSpecial puts the bin, and knows it by the
// marker in its record, since its link header looks like that of any folder.
int BtnFindRecycleBin(ButtonFile *bf, ButtonNode *bin) {
    ButtonNode root;
    BtnWalk w;
    if (!BtnNodeAt(bf, BTN_ROOT_OFFSET, &root, 0) || !BtnWalkFirst(&w, bf, &root))
        return 0;
    do {
        ButtonRecord peek;
        if (BtnPeekRecord(bf, w.node.self, &peek) && BtnMarker(&peek) == BTN_MARKER_RECYCLE) {
            *bin = w.node;
            return 1;
        }
    } while (BtnWalkNext(&w));
    return 0;
}

// A walk up the parent fields that cannot be settled (a loop, a link out of the file)
// counts as inside, so that nothing is moved on a guess.
int BtnIsInside(ButtonFile *bf, uint32_t inner, uint32_t folder) {
    uint32_t at = inner, mark = inner, power = 1, lam = 0;
    while (at != 0) {
        // Tested before the first step up, so a folder counts as inside itself. Reaching parent 0,
        // above the root, means it is not inside.
        if (at == folder)
            return 1;
        ButtonNode n;
        if (!BtnNodeAt(bf, at, &n, 0))
            return 1;
        at = n.parent;
        // The same moving mark as in BtnWalkNext, here on the parent fields.
        if (at == mark)
            return 1;
        if (++lam == power) {
            mark = at;
            power *= 2;
            lam = 0;
        }
    }
    return 0;
}

// Appending ------------------------------------------------------------------------------

int BtnAppendChild(ButtonFile *bf, ButtonRecord *rec, uint32_t folder) {
    ButtonNode f;
    if (!BtnNodeAt(bf, folder, &f, 0) || !BtnIsFolder(&f))
        return 0;
    if (rec->node.length < BTN_MIN_RECORD || rec->node.length > BTN_MAX_RECORD)
        return 0;
    uint32_t end = bf->io->Size();
    rec->node.self = end;
    rec->node.parent = folder;
    rec->node.next = 0;
    ButtonNode last;
    // Looked up before the write: a stale next that points just past the end would otherwise find
    // the new record and take it for the last item.
    int hasItems = BtnLastItem(bf, folder, &last);
    if (!bf->io->Write(end, rec->bytes, rec->node.length))
        return 0;
    int ok;
    // In a file of 500 bytes the new record stands at 500, and either the last item's next or,
    // without items, the folder's link becomes 500.
    if (hasItems) {
        last.next = end;
        ok = BtnWriteNode(bf, &last);
    } else {
        f.link = end;
        ok = BtnWriteNode(bf, &f);
    }
    if (folder == bf->current.self)
        BtnRefreshCurrent(bf);
    return ok;
}

static int AppendShort(ButtonFile *bf, uint32_t folder, uint32_t link, const wchar_t *name,
                       uint32_t *made) {
    ButtonRecord rec;
    BtnBuildShort(&rec, link, name);
    if (!BtnAppendChild(bf, &rec, folder))
        return 0;
    if (made)
        *made = rec.node.self;
    return 1;
}

static int AppendNamed(ButtonFile *bf, uint32_t folder, uint32_t kind, const wchar_t *regValue,
                       uint32_t text) {
    wchar_t name[BTN_NAME_CHARS + 1];
    // Such items keep their kind in the link word, where a folder has the offset of its first
    // item.
    BtnName(bf, regValue, text, name, BTN_NAME_CHARS + 1);
    return AppendShort(bf, folder, kind, name, NULL);
}

// Parent links ---------------------------------------------------------------------------

// Every folder but the root holds exactly one Parent link.
int BtnCheckParentLinks(ButtonFile *bf, uint32_t folder) {
    BtnChange change(bf);
    ButtonNode f;
    if (!BtnNodeAt(bf, folder, &f, 0) || !BtnIsFolder(&f))
        return 0;
    int count = 0, last = -1;
    BtnWalk w;
    if (BtnWalkFirst(&w, bf, &f)) {
        do {
            if (w.node.link == BTN_KIND_PARENT) {
                count++;
                last = w.index;
            }
        } while (BtnWalkNext(&w));
    }
    // The root has nothing above it, so a Parent link there is surplus. Of two links in another
    // folder the later one goes and the first stays.
    int isRoot = folder == BTN_ROOT_OFFSET;
    if (!isRoot && count == 0)
        return AppendNamed(bf, folder, BTN_KIND_PARENT, NULL, BTN_TEXT_PARENT);
    if (count >= 2 || (isRoot && count == 1))
        return BtnDeleteItem(bf, folder, last, 1);
    return 1;
}

// Special items --------------------------------------------------------------------------

static int AppendSpecialFolder(ButtonFile *bf, uint32_t folder, wchar_t marker) {
    // The marker is stored as a name of one character; link 0 makes the record an empty folder.
    wchar_t name[2] = {marker, 0};
    uint32_t made = 0;
    if (!AppendShort(bf, folder, 0, name, &made))
        return 0;
    // The Parent link goes in before the host adds entries, so it becomes the folder's first item.
    if (marker == BTN_MARKER_CTLPNL) {
        BtnCheckParentLinks(bf, made);
        // The control-panel entries come from the shell's launching code; without it the
        // folder holds only its Parent link.
        if (bf->host.FillControlPanel)
            bf->host.FillControlPanel(bf->host.ctx, bf, made);
    }
    return 1;
}

// Appends without looking for an item of the same sort; BtnRepairRoot does that check before it
// calls. An unknown value of which gives 0.
int BtnCreateSpecial(ButtonFile *bf, uint32_t folder, BtnSpecial which) {
    BtnChange change(bf);
    switch (which) {
    case BTN_SPECIAL_TASKS:
        return AppendNamed(bf, folder, BTN_KIND_TASKS, L"szTasks", BTN_TEXT_TASKS);
    case BTN_SPECIAL_EXPLORER:
        return AppendNamed(bf, folder, BTN_KIND_EXPLORER, L"szExplorer", BTN_TEXT_EXPLORER);
    case BTN_SPECIAL_CLOCK:
        return AppendNamed(bf, folder, BTN_KIND_CLOCK, L"szClock", BTN_TEXT_CLOCK);
    case BTN_SPECIAL_TOOLBAR:
        return AppendNamed(bf, folder, BTN_KIND_TOOLBAR, NULL, BTN_TEXT_TOOLBAR);
    case BTN_SPECIAL_HIVEWRIGHT:
        return AppendNamed(bf, folder, BTN_KIND_HIVEWRIGHT, L"szHivewright", BTN_TEXT_HIVEWRIGHT);
    case BTN_SPECIAL_CONTROL_PANEL:
        return AppendSpecialFolder(bf, folder, BTN_MARKER_CTLPNL);
    // The folder argument is ignored: the bin belongs in the root, the one place BtnFindRecycleBin
    // searches.
    case BTN_SPECIAL_RECYCLE_BIN:
        return AppendSpecialFolder(bf, BTN_ROOT_OFFSET, BTN_MARKER_RECYCLE);
    }
    return 0;
}

// The root of a new file gets the special items it lacks, and always a Clock.
int BtnRepairRoot(ButtonFile *bf) {
    BtnChange change(bf);
    ButtonNode root;
    if (!BtnNodeAt(bf, BTN_ROOT_OFFSET, &root, 0))
        return 0;
    int explorer = 0, ctlpnl = 0, recycle = 0;
    BtnWalk w;
    if (BtnWalkFirst(&w, bf, &root)) {
        do {
            ButtonRecord peek;
            if (w.node.link == BTN_KIND_EXPLORER)
                explorer = 1;
            if (BtnPeekRecord(bf, w.node.self, &peek)) {
                int marker = BtnMarker(&peek);
                ctlpnl |= marker == BTN_MARKER_CTLPNL;
                recycle |= marker == BTN_MARKER_RECYCLE;
            }
        } while (BtnWalkNext(&w));
    }
    // One item that cannot be made does not keep the others from being tried; it only turns the
    // result to 0.
    int ok = 1;
    if (!explorer)
        ok &= BtnCreateSpecial(bf, BTN_ROOT_OFFSET, BTN_SPECIAL_EXPLORER);
    if (!ctlpnl)
        ok &= BtnCreateSpecial(bf, BTN_ROOT_OFFSET, BTN_SPECIAL_CONTROL_PANEL);
    if (!recycle)
        ok &= BtnCreateSpecial(bf, BTN_ROOT_OFFSET, BTN_SPECIAL_RECYCLE_BIN);
    // Made without a check, so each call adds a Clock.
    ok &= BtnCreateSpecial(bf, BTN_ROOT_OFFSET, BTN_SPECIAL_CLOCK);
    BtnCheckParentLinks(bf, BTN_ROOT_OFFSET);
    return ok;
}

// Making records ---------------------------------------------------------------------------

int BtnMakeRecord(ButtonFile *bf, ButtonDescriptor *d, uint32_t folder, uint32_t *made) {
    BtnChange change(bf);
    // A folder without an image of its own needs no capture, but the icon the dialog chose
    // for it is still destroyed.
    if ((!BtnDescriptorIsShort(d) || d->icon) && bf->host.PrepareImage)
        bf->host.PrepareImage(bf->host.ctx, d, bf->colour);
    d->icon = NULL;
    ButtonRecord rec;
    BtnBuildFromDescriptor(&rec, d, bf->colour);
    if (!BtnAppendChild(bf, &rec, folder))
        return 0;
    if (made)
        *made = rec.node.self;
    if (!BtnIsFolder(&rec.node))
        return 1;
    // A new folder starts empty and needs its Parent link.
    if (rec.node.link == 0)
        return BtnCheckParentLinks(bf, rec.node.self);
    // A folder made again from an existing one takes over its items.
    BtnWalk w;
    // The link already leads to the old chain, so only the parent words change.
    // BtnSetCurrentFolder refuses a folder whose first item names another parent, and BtnIsInside
    // climbs by these words.
    if (BtnWalkFirst(&w, bf, &rec.node)) {
        do {
            if (w.node.parent != rec.node.self) {
                ButtonNode item = w.node;
                item.parent = rec.node.self;
                BtnWriteNode(bf, &item);
            }
        } while (BtnWalkNext(&w));
    }
    return 1;
}

// Creating and opening ---------------------------------------------------------------------

// The start of every new file: the header, the empty root and one Tasks item.
int BtnCreateNew(ButtonFile *bf) {
    if (!bf->io || !bf->io->Truncate(0))
        return 0;
    uint32_t header[3] = {BTN_ROOT_OFFSET, BTN_RESERVED_OPEN0, BTN_RESERVED_OPEN1};
    // The root is a bare link header that already points to the place where the Tasks item is
    // written below.
    ButtonNode root = {0, BTN_FIRST_ITEM, 0, BTN_ROOT_OFFSET, BTN_NODE_SIZE};
    wchar_t name[BTN_NAME_CHARS + 1];
    BtnName(bf, L"szTasks", BTN_TEXT_TASKS, name, BTN_NAME_CHARS + 1);
    ButtonRecord tasks;
    BtnBuildShort(&tasks, BTN_KIND_TASKS, name);
    // The item does not go through BtnAppendChild, so its parent and self are filled in by hand.
    tasks.node.parent = BTN_ROOT_OFFSET;
    tasks.node.self = BTN_FIRST_ITEM;
    if (!bf->io->Write(0, header, sizeof(header)) ||
        !bf->io->Write(BTN_ROOT_OFFSET, &root, sizeof(root)) ||
        !bf->io->Write(BTN_FIRST_ITEM, tasks.bytes, tasks.node.length))
        return 0;
    memset(bf->reserved, 0, sizeof(bf->reserved));
    if (!BtnWriteReserved(bf))
        return 0;
    // Set before the repair, because BtnAppendChild compares the folder it extends with the
    // current one.
    bf->current = root;
    BtnRepairRoot(bf);
    BtnRefreshCurrent(bf);
    return 1;
}

int BtnOpenExisting(ButtonFile *bf) {
    BtnChange change(bf);
    if (!bf->io)
        return 0;
    // Cleared first, so that words the file does not deliver read as zero.
    memset(bf->reserved, 0, sizeof(bf->reserved));
    bf->io->Read(BTN_RESERVED_AT, bf->reserved, BTN_RESERVED_SIZE);
    uint32_t header[4] = {BTN_ROOT_OFFSET, BTN_RESERVED_OPEN0, BTN_RESERVED_OPEN1, 0};
    // The size is tested first, so a file too short for a header and a root is refused before
    // anything is written to it.
    if (bf->io->Size() < BTN_HEADER_SIZE + BTN_NODE_SIZE || !bf->io->Write(0, header, 16))
        return 0;
    ButtonNode root;
    if (!BtnNodeAt(bf, BTN_ROOT_OFFSET, &root, 1))
        return 0;
    // The root stands at its own place whatever its self word says. The record that
    // physically follows it becomes its first item again (when its length is possible).
    int repaired = root.self != BTN_ROOT_OFFSET;
    root.self = BTN_ROOT_OFFSET;
    // The length is checked before it is used in the sum, and the following record must begin
    // inside the file.
    if (root.link == 0 && root.length >= BTN_MIN_RECORD && root.length <= BTN_MAX_RECORD &&
        BTN_ROOT_OFFSET + root.length < bf->io->Size()) {
        root.link = BTN_ROOT_OFFSET + root.length;
        repaired = 1;
    }
    if (repaired)
        BtnWriteNodeQuietly(bf, &root);
    bf->current = root;
    return 1;
}

int BtnWriteReserved(ButtonFile *bf) {
    if (!bf->io)
        return 0;
    return bf->io->Write(BTN_RESERVED_AT, bf->reserved, BTN_RESERVED_SIZE);
}

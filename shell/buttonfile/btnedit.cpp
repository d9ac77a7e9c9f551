// The user's operations on the tree: delete into the Recycle Bin, cut and paste, the drops
// of drag and drop, and reordering within a folder. Each changed link header is written
// with the journal, so that Undo reverses the whole operation.
#include "btnwalk.h"

// Links item (whose next is already set) where linker pointed: the folder's link when the
// linker is the folder, else the linker's next.
static void SetLink(ButtonNode *linker, int linkerIsFolder, uint32_t to) {
    if (linkerIsFolder)
        linker->link = to;
    else
        linker->next = to;
}

// Whether a folder holds anything but Parent links.
static int HoldsItems(ButtonFile *bf, const ButtonNode *folder) {
    BtnWalk w;
    if (!BtnWalkFirst(&w, bf, folder))
        return 0;
    do {
        if (w.node.link != BTN_KIND_PARENT)
            return 1;
    } while (BtnWalkNext(&w));
    return 0;
}

// Puts item a (unlinked) directly behind the Recycle Bin's first item, which is its Parent
// link, or as its first item.
static void IntoRecycleBin(ButtonFile *bf, ButtonNode *a) {
    ButtonNode bin, first;
    if (!BtnFindRecycleBin(bf, &bin))
        return; // the item stays unlinked; compaction reclaims its space
    a->parent = bin.self;
    if (bin.link != 0 && BtnNodeAt(bf, bin.link, &first, 0)) {
        a->next = first.next;
        first.next = a->self;
        BtnWriteNode(bf, &first);
    } else {
        a->next = 0;
        bin.link = a->self;
        BtnWriteNode(bf, &bin);
    }
    BtnWriteNode(bf, a);
}

int BtnDeleteItem(ButtonFile *bf, uint32_t folder, int index, int force) {
    BtnChange change(bf);
    ButtonNode a, p;
    if (!BtnItemAt(bf, folder, index, &a, &p) || a.self == BTN_ROOT_OFFSET)
        return 0;
    ButtonRecord peek;
    BtnPeekRecord(bf, a.self, &peek);
    if (BtnMarker(&peek) == BTN_MARKER_RECYCLE) {
        int answer =
            bf->host.AskRecycleBin ? bf->host.AskRecycleBin(bf->host.ctx) : BTN_RECYCLE_CANCEL;
        if (answer == BTN_RECYCLE_EMPTY && bf->host.Compact)
            bf->host.Compact(bf->host.ctx, bf);
        if (answer != BTN_RECYCLE_DELETE)
            return 0;
    }
    ButtonNode bin;
    if (BtnFindRecycleBin(bf, &bin) && bin.self != a.self && BtnIsInside(bf, bin.self, a.self))
        return 0; // never move a folder into something inside itself
    if (BtnIsFolder(&a) && a.link != 0) {
        if (!force && HoldsItems(bf, &a)) {
            BtnMessage(bf, BTN_STYLE_REFUSED, BTN_TEXT_FOLDER_FULL);
            return 0;
        }
        a.link = 0; // its Parent link is abandoned
    }
    if (!force &&
        (a.link == BTN_KIND_TASKS || a.link == BTN_KIND_PARENT || a.link == BTN_KIND_TOOLBAR))
        return 0;
    SetLink(&p, index == 0, a.next);
    BtnWriteNode(bf, &p);
    // A Parent link is not kept in the Recycle Bin, which holds its own: it is only unlinked
    // (compaction reclaims its space).
    if (a.link != BTN_KIND_PARENT)
        IntoRecycleBin(bf, &a);
    BtnRefreshCurrent(bf);
    return 1;
}

int BtnCut(ButtonFile *bf, uint32_t item) {
    ButtonNode n;
    if (!BtnNodeAt(bf, item, &n, 0) || item == BTN_ROOT_OFFSET)
        return 0;
    bf->cutMarker = item;
    return 1;
}

// The Parent link and the Recycle Bin stay where they are (1342, 1343); 1 when x may move.
static int Movable(ButtonFile *bf, const ButtonNode *x) {
    ButtonRecord peek;
    BtnPeekRecord(bf, x->self, &peek);
    if (x->link == BTN_KIND_PARENT) {
        BtnMessage(bf, BTN_STYLE_REFUSED, BTN_TEXT_MOVE_PARENT);
        return 0;
    }
    if (BtnMarker(&peek) == BTN_MARKER_RECYCLE) {
        BtnMessage(bf, BTN_STYLE_REFUSED, BTN_TEXT_MOVE_RECYCLE);
        return 0;
    }
    return 1;
}

// Finds the node that links to x in its parent's chain.
static int FindLinker(ButtonFile *bf, const ButtonNode *x, ButtonNode *linker, int *isFolder) {
    ButtonNode parent;
    BtnWalk w;
    if (!BtnNodeAt(bf, x->parent, &parent, 0) || !BtnWalkFirst(&w, bf, &parent))
        return 0;
    do {
        if (w.node.self == x->self) {
            *linker = w.prev;
            *isFolder = w.index == 0;
            return 1;
        }
    } while (BtnWalkNext(&w));
    return 0;
}

// Moves x (still linked behind linker) to the end of folder.
static int MoveToEnd(ButtonFile *bf, ButtonNode *x, ButtonNode *linker, int linkerIsFolder,
                     uint32_t folder) {
    ButtonNode target;
    if (!BtnNodeAt(bf, folder, &target, 0) || !BtnIsFolder(&target) ||
        BtnIsInside(bf, folder, x->self))
        return 0;
    SetLink(linker, linkerIsFolder, x->next);
    BtnWriteNode(bf, linker);
    ButtonNode last;
    x->parent = folder;
    x->next = 0;
    if (BtnLastItem(bf, folder, &last)) {
        last.next = x->self;
        BtnWriteNode(bf, &last);
    } else {
        BtnNodeAt(bf, folder, &target, 0);
        target.link = x->self;
        BtnWriteNode(bf, &target);
    }
    BtnWriteNode(bf, x);
    BtnRefreshCurrent(bf);
    return 1;
}

int BtnPaste(ButtonFile *bf) {
    BtnChange change(bf);
    BtnEmptyJournal(bf);
    if (bf->cutMarker == 0)
        return 0;
    ButtonNode x, linker, last;
    int linkerIsFolder = 0;
    if (!BtnNodeAt(bf, bf->cutMarker, &x, 0) || !Movable(bf, &x) ||
        !FindLinker(bf, &x, &linker, &linkerIsFolder))
        return 0;
    uint32_t here = bf->current.self;
    if (BtnLastItem(bf, here, &last) && last.self == x.self)
        return 0;
    if (BtnIsInside(bf, here, x.self))
        return 0; // into itself or one of its sub-folders
    if (!MoveToEnd(bf, &x, &linker, linkerIsFolder, here))
        return 0;
    bf->cutMarker = 0;
    return 1;
}

int BtnDropOnItem(ButtonFile *bf, int d, int t) {
    BtnChange change(bf);
    if (d == t)
        return 0;
    BtnEmptyJournal(bf);
    uint32_t here = bf->current.self;
    ButtonNode dn, linker, tn;
    if (!BtnItemAt(bf, here, d, &dn, &linker) || !BtnItemAt(bf, here, t, &tn, NULL))
        return 0;
    if (dn.self == bf->cutMarker)
        bf->cutMarker = 0;
    if (!Movable(bf, &dn))
        return 0;
    if (tn.link == BTN_KIND_PROGRAM)
        return 0;
    if (tn.link == BTN_KIND_PARENT) {
        // One level up: to the end of the folder that encloses the current one.
        if (bf->current.parent == 0)
            return 0;
        return MoveToEnd(bf, &dn, &linker, d == 0, bf->current.parent);
    }
    if (!BtnIsFolder(&tn)) {
        BtnMessage(bf, BTN_STYLE_REFUSED, BTN_TEXT_DROP_SHORTCUT);
        return 0;
    }
    return MoveToEnd(bf, &dn, &linker, d == 0, tn.self);
}

int BtnReorder(ButtonFile *bf, int d, int p) {
    BtnChange change(bf);
    uint32_t here = bf->current.self;
    int count = (int)BtnCountChildren(bf, here);
    if (d < 0 || d >= count || p < -1 || p >= count || p == d || p == d - 1)
        return 0;
    ButtonNode dn, pd, q;
    if (!BtnItemAt(bf, here, d, &dn, &pd))
        return 0;
    uint32_t qAt = here;
    if (p >= 0) {
        if (!BtnItemAt(bf, here, p, &q, NULL))
            return 0;
        qAt = q.self;
    }
    SetLink(&pd, d == 0, dn.next);
    BtnWriteNode(bf, &pd);
    if (!BtnNodeAt(bf, qAt, &q, 0))
        return 0;
    if (p < 0) {
        dn.next = q.link;
        q.link = dn.self;
    } else {
        dn.next = q.next;
        q.next = dn.self;
    }
    BtnWriteNode(bf, &q);
    BtnWriteNode(bf, &dn);
    BtnRefreshCurrent(bf);
    return 1;
}

int BtnDropFree(ButtonFile *bf, int d, int x, int y) {
    ButtonNode dn;
    if (!BtnItemAt(bf, bf->current.self, d, &dn, NULL))
        return 0;
    return BtnPosSet(bf, dn.self, x - 16, y - 16);
}

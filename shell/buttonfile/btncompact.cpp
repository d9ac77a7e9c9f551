// Compaction: the live tree is copied depth first into a new file, without the Recycle Bin's
// items, and the new file is checked whole before it may replace the old one. The old file
// is only read. A chain that wanders into another folder (an item whose parent differs from
// its first sibling's) or comes back to a copied record is cut there; a tree larger than the
// copy's limits is refused rather than copied in part.
#include "btnwalk.h"
#include <stdlib.h>
#include <string.h>

namespace {

// The old offsets already copied, as an open-addressed set (0 marks a free slot; no record
// stands at offset 0), so that asking stays quick however large the tree.
#define COPIED_SLOTS 16384 // a power of two, more than twice BTN_COMPACT_RECORDS

struct Copy {
    ButtonFile *bf;  // the old file
    ButtonFile view; // the new file, for reading back
    BtnIo *out;
    BtnCompaction *map;
    uint32_t stack[BTN_COMPACT_STACK];
    int depth;
    uint32_t oldBin;
    int failed;
    uint32_t copied[COPIED_SLOTS];
};

static_assert(COPIED_SLOTS > 2 * BTN_COMPACT_RECORDS, "the copied set stays sparse");

uint32_t CopiedSlot(const Copy *c, uint32_t old) {
    uint32_t slot = (old * 2654435761u) & (COPIED_SLOTS - 1);
    while (c->copied[slot] != 0 && c->copied[slot] != old)
        slot = (slot + 1) & (COPIED_SLOTS - 1);
    return slot;
}

int Copied(const Copy *c, uint32_t old) {
    return old != 0 && c->copied[CopiedSlot(c, old)] == old;
}

// Appends the record at old (node already read) to the new file under parent; its new
// offset, or 0.
uint32_t Append(Copy *c, const ButtonNode *node, uint32_t parent) {
    if (c->map->count >= BTN_COMPACT_RECORDS) {
        c->map->limitHit = 1;
        return 0;
    }
    ButtonRecord rec;
    rec.node = *node;
    if (!BtnReadRecord(c->bf, &rec)) {
        c->map->chainCut = 1;
        return 0;
    }
    uint32_t at = c->out->Size();
    // The root has no strings and keeps its length.
    if (node->self != BTN_ROOT_OFFSET)
        rec.node.length = BtnRecomputeLength(&rec, c->bf->colour);
    rec.node.parent = parent;
    rec.node.next = 0;
    rec.node.self = at;
    if (node->self == c->oldBin)
        rec.node.link = 0; // the Recycle Bin's contents are dropped
    if (!c->out->Write(at, rec.bytes, rec.node.length)) {
        c->failed = 1;
        return 0;
    }
    c->map->oldOffsets[c->map->count] = node->self;
    c->map->newOffsets[c->map->count] = at;
    c->map->count++;
    if (node->self != 0)
        c->copied[CopiedSlot(c, node->self)] = node->self;
    if (BtnIsFolder(&rec.node) && rec.node.link != 0) {
        if (c->depth == BTN_COMPACT_STACK) {
            c->map->limitHit = 1;
            return 0;
        }
        c->stack[c->depth++] = at;
    }
    return at;
}

int SetWord(Copy *c, uint32_t at, uint32_t word, uint32_t value) {
    if (!c->out->Write(at + 4 * word, &value, 4))
        c->failed = 1;
    return !c->failed;
}

// Copies the chain of the folder whose copy is at folderAt (its link still names the old
// first item).
void CopyFolder(Copy *c, uint32_t folderAt) {
    ButtonNode folder, item;
    if (!BtnNodeAt(&c->view, folderAt, &folder, 0))
        return;
    uint32_t old = folder.link;
    SetWord(c, folderAt, 1, 0);
    if (Copied(c, old) || !BtnNodeAt(c->bf, old, &item, 0)) {
        c->map->chainCut = 1;
        return;
    }
    uint32_t siblingsParent = item.parent;
    uint32_t prev = Append(c, &item, folderAt);
    if (!prev)
        return;
    SetWord(c, folderAt, 1, prev);
    while (item.next != 0 && !c->map->limitHit && !c->failed) {
        uint32_t next = item.next;
        if (Copied(c, next) || !BtnNodeAt(c->bf, next, &item, 0) || item.parent != siblingsParent) {
            c->map->chainCut = 1;
            return;
        }
        uint32_t at = Append(c, &item, folderAt);
        if (!at)
            return;
        SetWord(c, prev, 2, at);
        prev = at;
    }
}

// Reads the whole new tree back: every record stands at its own offset inside the file,
// names its folder as parent, and every copied record is reached exactly once.
int Check(Copy *c, uint32_t end) {
    ButtonFile *v = &c->view;
    if (c->out->Size() != end)
        return 0;
    uint32_t *pending = (uint32_t *)malloc(sizeof(uint32_t) * (c->map->count + 1));
    if (!pending)
        return 0;
    int depth = 0;
    uint32_t reached = 1;
    pending[depth++] = BTN_ROOT_OFFSET;
    int ok = 1;
    while (ok && depth > 0) {
        ButtonNode folder;
        uint32_t at = pending[--depth];
        if (!BtnNodeAt(v, at, &folder, 0)) {
            ok = 0;
            break;
        }
        BtnWalk w;
        if (!BtnWalkFirst(&w, v, &folder)) {
            ok = folder.link == 0 || !BtnIsFolder(&folder);
            continue;
        }
        do {
            ButtonRecord rec;
            rec.node = w.node;
            if (w.node.parent != at || !BtnReadRecord(v, &rec) || ++reached > c->map->count) {
                ok = 0;
                break;
            }
            if (BtnIsFolder(&w.node) && w.node.link != 0)
                pending[depth++] = w.node.self;
        } while (BtnWalkNext(&w));
        if (w.looped || (ok && w.node.next != 0))
            ok = 0;
    }
    free(pending);
    return ok && reached == c->map->count;
}

} // namespace

void BtnCompactFree(BtnCompaction *result) {
    free(result->oldOffsets);
    free(result->newOffsets);
    memset(result, 0, sizeof(*result));
}

int BtnCompactCopy(ButtonFile *bf, BtnIo *out, BtnCompaction *result) {
    memset(result, 0, sizeof(*result));
    ButtonNode root, bin;
    if (!bf->io || !BtnNodeAt(bf, BTN_ROOT_OFFSET, &root, 0))
        return 0;
    result->oldOffsets = (uint32_t *)malloc(sizeof(uint32_t) * BTN_COMPACT_RECORDS);
    result->newOffsets = (uint32_t *)malloc(sizeof(uint32_t) * BTN_COMPACT_RECORDS);
    Copy *c = (Copy *)calloc(1, sizeof(Copy));
    if (!result->oldOffsets || !result->newOffsets || !c) {
        free(c);
        BtnCompactFree(result);
        return 0;
    }
    c->bf = bf;
    BtnInit(&c->view, NULL, bf->colour);
    c->view.io = out;
    c->out = out;
    c->map = result;
    c->oldBin = BtnFindRecycleBin(bf, &bin) ? bin.self : 0;
    uint32_t header[3] = {BTN_ROOT_OFFSET, BTN_RESERVED_OPEN0, BTN_RESERVED_OPEN1};
    int ok = out->Truncate(0) && out->Write(0, header, sizeof(header)) &&
             out->Write(BTN_RESERVED_AT, bf->reserved, BTN_RESERVED_SIZE);
    ok = ok && Append(c, &root, 0) == BTN_ROOT_OFFSET;
    while (ok && c->depth > 0 && !c->map->limitHit && !c->failed)
        CopyFolder(c, c->stack[--c->depth]);
    ok = ok && !c->map->limitHit && !c->failed && Check(c, out->Size());
    free(c);
    if (!ok) {
        int limit = result->limitHit;
        BtnCompactFree(result);
        result->limitHit = limit;
    }
    return ok;
}

void BtnCompactCommit(ButtonFile *bf, BtnCompaction *result) {
    BtnChange change(bf);
    uint32_t current = BTN_ROOT_OFFSET, cut = 0;
    for (uint32_t i = 0; i < result->count; i++) {
        if (result->oldOffsets[i] == bf->current.self)
            current = result->newOffsets[i];
        if (result->oldOffsets[i] == bf->cutMarker)
            cut = result->newOffsets[i];
    }
    BtnPosRemap(bf, result);
    BtnEmptyJournal(bf);
    bf->cutMarker = cut;
    if (!BtnNodeAt(bf, current, &bf->current, 0))
        BtnNodeAt(bf, BTN_ROOT_OFFSET, &bf->current, 0);
    ButtonNode bin;
    if (BtnFindRecycleBin(bf, &bin))
        BtnCheckParentLinks(bf, bin.self);
    BtnEmptyJournal(bf);
    BtnCompactFree(result);
}

int BtnCompactToIo(ButtonFile *bf, BtnIo *out) {
    BtnCompaction result;
    if (!BtnCompactCopy(bf, out, &result)) {
        BtnMessage(bf, BTN_STYLE_SORRY, BTN_TEXT_COPY_PROBLEM);
        return 0;
    }
    int cut = result.chainCut;
    bf->io = out;
    BtnCompactCommit(bf, &result);
    if (cut)
        BtnMessage(bf, BTN_STYLE_SORRY, BTN_TEXT_COMPACT_PROBLEM);
    return 1;
}

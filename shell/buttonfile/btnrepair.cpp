// Validation and repair of a folder before it is shown: links that lead out of the file,
// records of impossible lengths, nodes that do not stand at their own offset, loops, links
// back to the root or to the folder itself and links into another folder's chain are cut at
// the first bad item (message 1360); wrong parent fields are corrected (1361). Only the
// folder's own node and the items of its chain are ever written.
#include "btnwalk.h"
#include <string.h>

static int NodeValid(const ButtonNode *n, uint32_t at, uint32_t size) {
    return n->link < size && n->parent < size && n->next < size && n->length < size &&
           n->self < size && n->parent != n->self && n->link != n->self && n->next != n->self &&
           n->self == at && n->length >= BTN_MIN_RECORD && n->length <= BTN_MAX_RECORD &&
           (uint64_t)at + n->length <= size;
}

// An item whose parent is another folder that really holds it: the chain has wandered into
// that folder's chain, which must not be taken over.
static int BelongsElsewhere(ButtonFile *bf, const ButtonNode *item, uint32_t folder) {
    ButtonNode owner;
    BtnWalk w;
    if (item->parent == folder || !BtnNodeAt(bf, item->parent, &owner, 0) ||
        !BtnWalkFirst(&w, bf, &owner))
        return 0;
    do {
        if (w.node.self == item->self)
            return 1;
    } while (BtnWalkNext(&w));
    return 0;
}

// A length for a folder record whose own is impossible: its strings read as the short form,
// within the file. The root's record holds no strings.
static uint32_t ShortLength(ButtonFile *bf, const ButtonNode *f, uint32_t size) {
    if (f->self == BTN_ROOT_OFFSET)
        return BTN_NODE_SIZE;
    ButtonRecord rec;
    memset(&rec, 0, sizeof(rec));
    uint32_t room = size - f->self < BTN_MAX_RECORD ? size - f->self : BTN_MAX_RECORD;
    bf->io->Read(f->self, rec.bytes, room);
    rec.node = *f;
    rec.node.length = BTN_MIN_RECORD;
    uint32_t length = BtnRecomputeLength(&rec, bf->colour);
    return length > room ? room : length;
}

// Cuts the chain behind prev: the folder's link when prev is the folder, else prev's next.
static void CutAfter(ButtonFile *bf, ButtonNode *prev, uint32_t folder) {
    if (prev->self == folder)
        prev->link = 0;
    else
        prev->next = 0;
    BtnWriteNodeQuietly(bf, prev);
}

int BtnValidateFolder(ButtonFile *bf, uint32_t folder, ButtonNode *folderNode) {
    BtnChange change(bf);
    if (!bf->io)
        return 0;
    uint32_t size = bf->io->Size();
    ButtonNode f;
    if (folder < BTN_ROOT_OFFSET || !BtnNodeAt(bf, folder, &f, 1) || !BtnIsFolder(&f))
        return 0;
    int corrupted = 0;
    if (!NodeValid(&f, folder, size)) {
        // A link that leads nowhere is cleared; a plausible one is kept, since every item
        // behind it is checked below. The node is written back where it stands.
        f.self = folder;
        if (f.link >= size || f.link == folder)
            f.link = 0;
        if (f.next >= size || f.next == folder)
            f.next = 0;
        if (f.length < BTN_MIN_RECORD || f.length > BTN_MAX_RECORD ||
            (uint64_t)folder + f.length > size)
            f.length = ShortLength(bf, &f, size);
        BtnWriteNodeQuietly(bf, &f);
        corrupted = 1;
    }
    ButtonNode prev = f;
    uint32_t at = f.link, mark = f.link, power = 1, lam = 0;
    while (at != 0) {
        ButtonNode n;
        // The header, the root and the folder itself are never items of its chain.
        if (at < BTN_FIRST_ITEM || at == folder || !BtnNodeAt(bf, at, &n, 1) ||
            !NodeValid(&n, at, size) || BelongsElsewhere(bf, &n, folder)) {
            CutAfter(bf, &prev, folder);
            corrupted = 1;
            break;
        }
        prev = n;
        at = n.next;
        if (at == mark) { // the chain comes back to an item it has passed
            CutAfter(bf, &prev, folder);
            corrupted = 1;
            break;
        }
        if (++lam == power) {
            mark = at;
            power *= 2;
            lam = 0;
        }
    }
    if (corrupted)
        BtnMessage(bf, BTN_STYLE_SORRY, BTN_TEXT_CORRUPTED);
    BtnNodeAt(bf, folder, &f, 0);
    int corrected = 0;
    BtnWalk w;
    if (BtnWalkFirst(&w, bf, &f)) {
        do {
            if (w.node.parent != folder) {
                ButtonNode item = w.node;
                item.parent = folder;
                BtnWriteNodeQuietly(bf, &item);
                corrected = 1;
            }
        } while (BtnWalkNext(&w));
    }
    if (corrected)
        BtnMessage(bf, BTN_STYLE_DADDY, BTN_TEXT_PARENT_FIXED);
    if (folder == bf->current.self)
        BtnRefreshCurrent(bf);
    *folderNode = f;
    return 1;
}

// Folders of the phrase file: listing one, finding and numbering folder records, and the
// item changes (delete, edit, paste).
#include "phrasetree.h"
#include <string.h>

// Each operation here is one walk over all records with a small context struct: PhraseWalk hands
// every record to a Visit callback, which notes or changes something, and the caller acts on the
// result once the walk has ended. The tree exists only in the header bytes: a record's parent
// names the folder that holds it, and a nonzero folder marks it as that folder's own record.
// Offsets go stale when an earlier record is deleted, so deletions come last and kept records are
// compared with the file before use.
struct ListFolder {
    uint8_t current;
    uint8_t *parent;
    PhraseEntrySink sink;
    void *context;
};

static int VisitList(void *context, const PhraseVisit *visit) {
    ListFolder *list = (ListFolder *)context;
    const PhraseHeader &h = visit->header;
    // A folder record that names itself as parent is left out, or the folder would appear inside
    // itself.
    if (h.parent == list->current && !(h.folder && h.folder == list->current)) {
        int32_t value = h.folder ? -(int32_t)h.folder : (int32_t)visit->offset;
        // A phrase offset above 0x7FFFFFFF would turn negative as an item value and read as a
        // folder, so it is not listed.
        if (h.folder || visit->offset <= 0x7FFFFFFFu)
            list->sink(list->context, visit, value);
    }
    if (h.folder && h.folder == list->current)
        *list->parent = h.parent;
    return 1;
}

int PhraseListFolder(PhraseIo *io, uint32_t *bufferSize, uint8_t current, PhraseEntrySink sink,
                     void *context, uint8_t *parent) {
    ListFolder list = {current, parent, sink, context};
    return PhraseWalk(io, bufferSize, VisitList, &list);
}

struct FolderFind {
    uint8_t folder;
    int found;
    uint32_t offset;
};

static int VisitFolderFind(void *context, const PhraseVisit *visit) {
    FolderFind *find = (FolderFind *)context;
    if (visit->header.folder == find->folder) {
        find->found = 1;
        find->offset = visit->offset;
    }
    return 1;
}

int PhraseFolderOffset(PhraseIo *io, uint32_t *bufferSize, uint8_t folder, uint32_t *offset) {
    FolderFind find = {folder, 0, 0};
    // Phrases carry folder number 0, so a search for 0 would match them; offset stays unwritten
    // here.
    if (!folder)
        return 0;
    PhraseWalk(io, bufferSize, VisitFolderFind, &find);
    *offset = find.offset;
    return find.found;
}

// Phrases mark slot 0, which the search for a free number skips by starting at 1.
static int VisitUsed(void *context, const PhraseVisit *visit) {
    ((uint8_t *)context)[visit->header.folder] = 1;
    return 1;
}

int PhraseFreeFolder(PhraseIo *io, uint32_t *bufferSize, uint8_t *number) {
    uint8_t used[PHRASE_FOLDER_MAX + 1];
    memset(used, 0, sizeof(used));
    PhraseWalk(io, bufferSize, VisitUsed, used);
    for (int n = 1; n <= PHRASE_FOLDER_MAX; n++)
        if (!used[n]) {
            *number = (uint8_t)n;
            return 1;
        }
    return 0;
}

struct FolderEmpty {
    PhraseIo *io;
    uint8_t folder;
    uint8_t current;
    int found;
    uint32_t offset;
    uint16_t length;
};

static int VisitMoveUp(void *context, const PhraseVisit *visit) {
    FolderEmpty *empty = (FolderEmpty *)context;
    // Only the parent changes here, in place, so the offsets of the walk still hold.
    if (visit->header.parent == empty->folder)
        PhraseSetParent(empty->io, visit->offset, visit->header, empty->current);
    if (visit->header.folder == empty->folder) {
        empty->found = 1;
        empty->offset = visit->offset;
        empty->length = visit->header.length;
    }
    return 1;
}

static int DeleteFolder(PhraseIo *io, uint32_t *bufferSize, uint8_t folder, uint8_t current) {
    // The records would move into the very folder being deleted and be left without one.
    if (folder == current)
        return 0;
    FolderEmpty empty = {io, folder, current, 0, 0, 0};
    PhraseWalk(io, bufferSize, VisitMoveUp, &empty);
    // Deleted after the walk, because deletion shifts the later records down.
    return empty.found && PhraseDeleteRecord(io, empty.offset, empty.length);
}

int PhraseDeleteItem(PhraseIo *io, uint32_t *bufferSize, int32_t value, uint8_t current) {
    if (!PhraseFileWhole(io, bufferSize))
        return 0;
    if (value >= 0) {
        PhraseRecord record;
        if (!PhraseReadRecord(io, bufferSize, (uint32_t)value, &record))
            return 0;
        int ok =
            !record.header.folder && PhraseDeleteRecord(io, record.offset, record.header.length);
        PhraseFreeRecord(&record);
        return ok;
    }
    if (value >= -PHRASE_FOLDER_MAX)
        return DeleteFolder(io, bufferSize, (uint8_t)-value, current);
    return 0;
}

int PhraseReplace(PhraseIo *io, uint32_t *bufferSize, const PhraseRecord *old,
                  const uint8_t *record, uint32_t length) {
    if (!PhraseSameRecord(io, bufferSize, old))
        return 0;
    uint32_t appended;
    if (!PhraseAppend(io, bufferSize, record, length, &appended))
        return 0;
    return PhraseDeleteRecord(io, old->offset, old->header.length);
}

// Must run before the first PhraseCutItem, which begins by freeing the record held.
void PhraseCutInit(PhraseCut *cut) {
    cut->mark = PHRASE_NO_CUT;
    cut->record.bytes = NULL;
}

void PhraseCutFree(PhraseCut *cut) {
    PhraseFreeRecord(&cut->record);
}

void PhraseCutItem(PhraseIo *io, uint32_t *bufferSize, PhraseCut *cut, int32_t value) {
    PhraseCutFree(cut);
    cut->mark = value;
    if (value >= 0 && (!io || !PhraseReadRecord(io, bufferSize, (uint32_t)value, &cut->record)))
        cut->record.bytes = NULL;
}

int PhrasePaste(PhraseIo *io, uint32_t *bufferSize, PhraseCut *cut, uint8_t current) {
    if (cut->mark < 0 || !cut->record.bytes || cut->record.header.folder)
        return 0;
    if (!PhraseFileWhole(io, bufferSize) || !PhraseSameRecord(io, bufferSize, &cut->record))
        return 0;
    return PhraseSetParent(io, cut->record.offset, cut->record.header, current);
}

// The one-step undo journal: the words the current user operation changed. Undo writes the
// old values back, the last change first, and turns the journal around so that a second
// Undo redoes the operation. An operation that changed more words than the journal holds
// leaves it empty: half an undo would tear the tree.
#include "btnfile.h"

void BtnEmptyJournal(ButtonFile *bf) {
    bf->journal.count = 0;
    bf->journal.overflowed = 0;
}

void BtnJournal(ButtonFile *bf, uint32_t offset, uint32_t oldValue, uint32_t newValue) {
    UndoJournal *j = &bf->journal;
    if (j->overflowed)
        return;
    if (j->count == BTN_JOURNAL_ENTRIES) {
        j->count = 0;
        j->overflowed = 1;
        return;
    }
    UndoEntry *e = &j->entries[j->count++];
    e->oldValue = oldValue;
    e->newValue = newValue;
    e->offset = offset;
}

int BtnUndo(ButtonFile *bf) {
    BtnChange change(bf);
    UndoJournal *j = &bf->journal;
    if (j->count == 0 || !bf->io)
        return 0;
    uint32_t size = bf->io->Size();
    for (uint32_t i = j->count; i-- > 0;) {
        const UndoEntry *e = &j->entries[i];
        if ((uint64_t)e->offset + 4 <= size)
            bf->io->Write(e->offset, &e->oldValue, 4);
    }
    uint32_t n = j->count;
    for (uint32_t i = 0; i < n / 2; i++) {
        UndoEntry t = j->entries[i];
        j->entries[i] = j->entries[n - 1 - i];
        j->entries[n - 1 - i] = t;
    }
    for (uint32_t i = 0; i < n; i++) {
        uint32_t t = j->entries[i].oldValue;
        j->entries[i].oldValue = j->entries[i].newValue;
        j->entries[i].newValue = t;
    }
    BtnRefreshCurrent(bf);
    return 1;
}

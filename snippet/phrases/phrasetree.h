// The phrase file as a tree of folders: what a folder lists, folder numbers, and the changes
// a list item asks for (delete, edit, cut and paste). A list item carries a value: 0 or more
// the file offset of a phrase, -1 to -255 a folder (its number negated), -256 the parent link.
#pragma once
#include "phrasestore.h"

enum {
    PHRASE_ITEM_PARENT = -256,
    PHRASE_NO_CUT = -1,
};

// Called for every record that the folder holds, with its item value.
typedef void (*PhraseEntrySink)(void *context, const PhraseVisit *visit, int32_t value);

// Lists the records whose parent is current; the folder that holds current goes to parent
// (the last folder record numbered current decides; parent is left alone when there is
// none). The walk's end (PhraseWalkEnd).
int PhraseListFolder(PhraseIo *io, uint32_t *bufferSize, uint8_t current, PhraseEntrySink sink,
                     void *context, uint8_t *parent);

// The offset of the last record numbered folder; 0 when there is none.
int PhraseFolderOffset(PhraseIo *io, uint32_t *bufferSize, uint8_t folder, uint32_t *offset);

// The smallest folder number from 1 to 255 that no record carries; 0 when all are taken.
int PhraseFreeFolder(PhraseIo *io, uint32_t *bufferSize, uint8_t *number);

// Deletes the item: a phrase's record; a folder's record after its records have moved into
// current. The parent link deletes nothing, and nothing is deleted from a file that is not
// whole (PhraseFileWhole). 1 when something was deleted.
int PhraseDeleteItem(PhraseIo *io, uint32_t *bufferSize, int32_t value, uint8_t current);

// An edit: the new record is appended and read back, then the old one (still unchanged at
// its offset) is deleted. On any failure before the deletion the file is as it was. 1 on
// success.
int PhraseReplace(PhraseIo *io, uint32_t *bufferSize, const PhraseRecord *old,
                  const uint8_t *record, uint32_t length);

// The cut mark and the cut phrase as it was when cut.
struct PhraseCut {
    int32_t mark;
    PhraseRecord record;
};
void PhraseCutInit(PhraseCut *cut);
void PhraseCutFree(PhraseCut *cut);
// The cut mark becomes value; for a phrase its record is kept to recognise it later (none
// without an open file, so that such a mark pastes nothing).
void PhraseCutItem(PhraseIo *io, uint32_t *bufferSize, PhraseCut *cut, int32_t value);
// Moves the cut phrase into current: only a phrase, only in a whole file, and only while the
// record at the mark is still the one that was cut. 1 when it moved.
int PhrasePaste(PhraseIo *io, uint32_t *bufferSize, PhraseCut *cut, uint8_t current);

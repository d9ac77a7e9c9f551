// What the file operations share: the answers of the "Are You Sure?" dialog, the selection
// list of the list view, full paths, the storage card and the messages of kind 0.
#pragma once
#include "explorer.h"

#define DLG_ARE_YOU_SURE 1038
#define ANSWER_NONE 0
#define ANSWER_YES 1608
#define ANSWER_NO 1609
#define ANSWER_YES_ALL 1040
#define ANSWER_NO_ALL 1728
#define ANSWER_STOPPED -1 // the list showed another folder once the question was answered
#define MESSAGE_OK 0
#define MESSAGE_YES_NO 7

// Shows dialog 1038 with the text; the button pressed (OK or Enter as Yes, Cancel as No).
int AskAreYouSure(const wchar_t *text);
// A kind-0 message of a string, its first "%s" filled with value when given.
void Tell(UINT number, const wchar_t *value);

// One record of a selection list.
struct SelectionItem {
    const wchar_t *name; // relative to the folder the selection was taken in
    int folder;
};
struct Selection {
    BYTE *block; // records; a record of size 0 ends them
    DWORD bytes;
    int cut;   // the walk below a selected folder met a limit: not everything is listed
    int links; // linked folders are listed without what they hold
};
// Takes the list view's selected items and, below selected folders, everything they hold.
int TakeSelection(Selection *s, const wchar_t *folder);
void FreeSelection(Selection *s);
// Walks the records: 1 and the item at *offset (which moves on), 0 at the end.
int NextSelectionItem(const Selection *s, DWORD *offset, SelectionItem *item);

// The storage card folder ("" when there is none).
void StorageCardPath(wchar_t *path, int size);
// Two paths name the same file (compared whole, without regard to case).
int SamePath(const wchar_t *a, const wchar_t *b);
// 1 when the path names a folder.
int IsFolderPath(const wchar_t *path);

// Transfers one item into a folder (copy or move), with the overwrite question; answer is
// the memory of one Paste or one drop. 1 when a folder moved (the tree has to follow).
int TransferItem(const wchar_t *source, const wchar_t *destFolder, int copy, int *answer);

// The folder model's records: one 32-byte entry per listed file or subfolder, its name and
// program key in the string store, and the sort index of entry numbers with its four keys.
// No windows.h here.
#pragma once
#include <stdint.h>
#include "recbuf.h"

#define ENTRY_ATTR_DIRECTORY 0x10u
#define ENTRY_ATTR_READONLY 0x01u

// Program keys that are codes, not paths.
#define KEY_CODE_FOLDER 1
#define KEY_CODE_NONE 2
#define KEY_CODE_FIXED_A 3
#define KEY_CODE_FIXED_B 4

struct FolderEntry {
    uint32_t attributes;
    uint32_t timeLow, timeHigh; // last write time, UTC file time
    uint32_t sizeHigh;          // kept, not used
    uint32_t sizeLow;
    uint32_t name;    // offset of the name's record in the string store
    uint32_t program; // offset of the program key's record
    uint32_t icon;    // image index in the list's image lists
};

enum SortKey { SORT_NAME, SORT_TYPE, SORT_SIZE, SORT_DATE };

struct FolderModel {
    RecBuf strings;
    RecBuf entries; // records of sizeof(FolderEntry)
    RecBuf index;   // records of 4 bytes: entry numbers in list order
    uint32_t count;
    uint64_t bytes;     // the sum of the entries' 32-bit sizes
    uint32_t freeBytes; // free space of the volume, low 32 bits
};

void ModelInit(FolderModel *m);
void ModelFree(FolderModel *m);
// Appends an entry with its name and program key; 1 when it was added.
int ModelAdd(FolderModel *m, const FolderEntry *e, const wchar_t *name, const wchar_t *program);
FolderEntry *ModelEntry(const FolderModel *m, uint32_t k);
const wchar_t *ModelText(const FolderModel *m, uint32_t offset);
// The index in enumeration order (0, 1, 2, ...); 1 on success.
int ModelIndexInOrder(FolderModel *m);
uint32_t ModelIndexAt(const FolderModel *m, uint32_t position);
// Reorders the index by a key; ties fall back to the entry number, so the order is total.
void ModelSort(FolderModel *m, SortKey key);
// Reorders the index by program key (plain code-unit order, ties by entry number).
void ModelSortByProgram(FolderModel *m);
// The comparison behind ModelSort: negative, 0 or positive for entries a and b.
int ModelCompare(const FolderModel *m, SortKey key, uint32_t a, uint32_t b);

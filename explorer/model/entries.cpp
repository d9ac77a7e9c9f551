// The folder model's entries, its index and the four sort orders.
#include "entries.h"
#include <algorithm>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include "namefold.h"

// Keeps a folder's entries in one buffer, their names and program keys in another, and the display
// order as a separate index of entry numbers. ModelAdd stores the texts first, because an entry
// holds only their offsets. Adding does not touch the index, so ModelIndexInOrder has to run after
// the last add and before a sort. Both sorts go through SortIndex and move only index numbers; the
// entries stay where they were added.
void ModelInit(FolderModel *m) {
    memset(m, 0, sizeof(*m));
}

void ModelFree(FolderModel *m) {
    RecFree(&m->strings);
    RecFree(&m->entries);
    RecFree(&m->index);
    // Clears the counters along with the buffers, so the model can be filled again.
    ModelInit(m);
}

int ModelAdd(FolderModel *m, const FolderEntry *e, const wchar_t *name, const wchar_t *program) {
    uint32_t used = m->strings.used, records = m->strings.count;
    FolderEntry copy = *e;
    copy.name = RecAppendText(&m->strings, name);
    // A failed name skips the program text and marks it as failed too, so the one test below
    // covers both.
    copy.program = copy.name == RECBUF_NONE ? RECBUF_NONE : RecAppendText(&m->strings, program);
    if (copy.program == RECBUF_NONE || RecAppend(&m->entries, &copy, sizeof(copy)) == RECBUF_NONE) {
        m->strings.used = used; // the strings of a dropped entry are given back
        m->strings.count = records;
        return 0;
    }
    m->count++;
    m->bytes += copy.sizeLow;
    return 1;
}

// The pointer leads into the entries buffer, which may move when ModelAdd makes it grow; don't
// hold it across an add.
FolderEntry *ModelEntry(const FolderModel *m, uint32_t k) {
    return k < m->count ? (FolderEntry *)RecFixed(&m->entries, k, sizeof(FolderEntry)) : 0;
}

const wchar_t *ModelText(const FolderModel *m, uint32_t offset) {
    const wchar_t *t = (const wchar_t *)RecAt(&m->strings, offset);
    return t ? t : L"";
}

// On failure a partial index stays behind. Its count then differs from the model's, and SortIndex
// leaves it alone.
int ModelIndexInOrder(FolderModel *m) {
    RecFree(&m->index);
    for (uint32_t k = 0; k < m->count; k++)
        if (RecAppend(&m->index, &k, 4) == RECBUF_NONE)
            return 0;
    return 1;
}

static uint32_t *IndexSlot(const FolderModel *m, uint32_t position) {
    return (uint32_t *)RecFixed(&m->index, position, 4);
}

uint32_t ModelIndexAt(const FolderModel *m, uint32_t position) {
    uint32_t *slot = IndexSlot(m, position);
    return slot ? *slot : RECBUF_NONE;
}

static int IsFolder(const FolderEntry *e) {
    return (e->attributes & ENTRY_ATTR_DIRECTORY) != 0;
}

// The name key: folders before files, then the name in lower case, by code units.
static int CompareNames(const FolderEntry *a, const wchar_t *na, const FolderEntry *b,
                        const wchar_t *nb) {
    if (IsFolder(a) != IsFolder(b))
        return IsFolder(a) ? -1 : 1;
    // The terminator takes part in the comparison, so a name that is the start of another comes
    // first: "ab" before "abc".
    for (;; na++, nb++) {
        wchar_t ca = FoldChar(*na), cb = FoldChar(*nb);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (!ca)
            return 0;
    }
}

// The text after the last dot, empty when there is none.
static const wchar_t *Extension(const wchar_t *name) {
    const wchar_t *dot = wcsrchr(name, L'.');
    return dot ? dot + 1 : name + wcslen(name);
}

// The extension outranks the folder flag here: a folder "x.txt" comes after a file "a.doc", while
// a folder "docs" precedes a file "readme" because both extensions are empty.
static int CompareTypes(const FolderEntry *a, const wchar_t *na, const FolderEntry *b,
                        const wchar_t *nb) {
    const wchar_t *xa = Extension(na), *xb = Extension(nb);
    for (;; xa++, xb++) {
        wchar_t ca = FoldChar(*xa), cb = FoldChar(*xb);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (!ca)
            break;
    }
    return CompareNames(a, na, b, nb);
}

static int CompareSizes(const FolderEntry *a, const FolderEntry *b) {
    // Adding 1 keeps an empty file (key 1) behind the folders (key 0). The 64-bit sum keeps a size
    // of 0xFFFFFFFF from wrapping to 0.
    uint64_t ka = IsFolder(a) ? 0 : (uint64_t)a->sizeLow + 1;
    uint64_t kb = IsFolder(b) ? 0 : (uint64_t)b->sizeLow + 1;
    return ka < kb ? -1 : ka > kb ? 1 : 0;
}

// Newest first; a folder's time counts with its top bit set, so folders come first.
static int CompareDates(const FolderEntry *a, const FolderEntry *b) {
    uint64_t ta = ((uint64_t)a->timeHigh << 32) | a->timeLow;
    uint64_t tb = ((uint64_t)b->timeHigh << 32) | b->timeLow;
    if (IsFolder(a))
        ta |= 0x8000000000000000ull;
    if (IsFolder(b))
        tb |= 0x8000000000000000ull;
    return ta > tb ? -1 : ta < tb ? 1 : 0;
}

int ModelCompare(const FolderModel *m, SortKey key, uint32_t a, uint32_t b) {
    const FolderEntry *ea = ModelEntry(m, a), *eb = ModelEntry(m, b);
    if (!ea || !eb)
        return 0;
    const wchar_t *na = ModelText(m, ea->name), *nb = ModelText(m, eb->name);
    int c = 0;
    switch (key) {
    case SORT_NAME:
        c = CompareNames(ea, na, eb, nb);
        break;
    case SORT_TYPE:
        c = CompareTypes(ea, na, eb, nb);
        break;
    case SORT_SIZE:
        c = CompareSizes(ea, eb);
        break;
    case SORT_DATE:
        c = CompareDates(ea, eb);
        break;
    }
    // Entries 2 and 7 of equal size give -1 here. Only an entry compared with itself gives 0,
    // which matters because std::sort does not keep equal items in order.
    return c ? c : (a < b ? -1 : a > b ? 1 : 0);
}

typedef int (*IndexOrder)(const FolderModel *m, SortKey key, uint32_t a, uint32_t b);

// Sorts the index by an order. The slots lie 8 bytes apart (length word, entry number): a
// copy of the numbers is sorted and put back.
static void SortIndex(FolderModel *m, SortKey key, IndexOrder order) {
    // A count mismatch means the index was not built, or entries came after it; the order then
    // stays as it is, as it does when malloc fails.
    if (!m->count || m->index.count != m->count)
        return;
    uint32_t *numbers = (uint32_t *)malloc(m->count * sizeof(uint32_t));
    if (!numbers)
        return;
    for (uint32_t i = 0; i < m->count; i++)
        numbers[i] = *IndexSlot(m, i);
    std::sort(numbers, numbers + m->count,
              [m, key, order](uint32_t a, uint32_t b) { return order(m, key, a, b) < 0; });
    for (uint32_t i = 0; i < m->count; i++)
        *IndexSlot(m, i) = numbers[i];
    free(numbers);
}

void ModelSort(FolderModel *m, SortKey key) {
    SortIndex(m, key, ModelCompare);
}

// Entry numbers must be below the model's count, since a null from ModelEntry is not checked. Case
// counts here, and a one-character code such as KEY_CODE_FOLDER sorts before a path that starts
// with a backslash.
static int CompareProgramKeys(const FolderModel *m, SortKey, uint32_t a, uint32_t b) {
    int c =
        wcscmp(ModelText(m, ModelEntry(m, a)->program), ModelText(m, ModelEntry(m, b)->program));
    return c ? c : (a < b ? -1 : a > b ? 1 : 0);
}

void ModelSortByProgram(FolderModel *m) {
    // SORT_NAME only fills the parameter; CompareProgramKeys ignores it.
    SortIndex(m, SORT_NAME, CompareProgramKeys);
}

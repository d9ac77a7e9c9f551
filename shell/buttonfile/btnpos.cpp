// The icon positions of hand-placed items ("spShortPos"): 8-byte entries sorted by record
// offset, no duplicates, stored whole whenever they change.
#include "btnfile.h"
#include <stdlib.h>
#include <string.h>

static uint32_t Capacity(const ShortcutPositions *t) {
    return t->blockBytes / BTN_POS_ENTRY_SIZE;
}

static int Reserve(ShortcutPositions *t, uint32_t bytes) {
    if (bytes <= t->blockBytes)
        return 1;
    void *block = realloc(t->entries, bytes);
    if (!block)
        return 0;
    memset((uint8_t *)block + t->blockBytes, 0, bytes - t->blockBytes);
    t->entries = (ShortcutPosition *)block;
    t->blockBytes = bytes;
    return 1;
}

// The index of offset, or where it would be inserted (with *found 0).
static uint32_t Search(const ShortcutPositions *t, uint32_t offset, int *found) {
    uint32_t lo = 0, hi = t->count;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        if (t->entries[mid].offset < offset)
            lo = mid + 1;
        else
            hi = mid;
    }
    *found = lo < t->count && t->entries[lo].offset == offset;
    return lo;
}

static int ByOffset(const void *a, const void *b) {
    uint32_t x = ((const ShortcutPosition *)a)->offset, y = ((const ShortcutPosition *)b)->offset;
    return x < y ? -1 : x > y;
}

// A stored table is put in order again, so that a damaged value cannot mislead the search.
static void SortUnique(ShortcutPositions *t) {
    if (!t->entries || t->count == 0) {
        t->count = 0;
        return;
    }
    qsort(t->entries, t->count, sizeof(ShortcutPosition), ByOffset);
    uint32_t kept = 0;
    for (uint32_t i = 0; i < t->count; i++)
        if (kept == 0 || t->entries[kept - 1].offset != t->entries[i].offset)
            t->entries[kept++] = t->entries[i];
    memset(t->entries + kept, 0, (t->count - kept) * sizeof(ShortcutPosition));
    t->count = kept;
}

int BtnPosLoad(ButtonFile *bf) {
    ShortcutPositions *t = &bf->positions;
    t->count = 0;
    if (!bf->host.PositionsValue)
        return 0;
    uint32_t bytes = 0;
    if (bf->host.PositionsValue(bf->host.ctx, BTN_REG_READ, NULL, &bytes) != 0 || bytes == 0)
        return 0;
    uint32_t want = bytes + BTN_POS_ENTRY_SIZE;
    if (!Reserve(t, want < BTN_POS_FIRST_BLOCK ? BTN_POS_FIRST_BLOCK : (want + 4095) & ~4095u))
        return 0;
    if (bf->host.PositionsValue(bf->host.ctx, BTN_REG_READ, t->entries, &bytes) != 0)
        return 0;
    t->count = bytes / BTN_POS_ENTRY_SIZE;
    SortUnique(t);
    return 1;
}

int BtnPosStore(ButtonFile *bf) {
    if (!bf->host.PositionsValue)
        return 0;
    uint32_t bytes = bf->positions.count * BTN_POS_ENTRY_SIZE;
    return bf->host.PositionsValue(bf->host.ctx, BTN_REG_WRITE, bf->positions.entries, &bytes) == 0;
}

int BtnPosGet(ButtonFile *bf, uint32_t offset, int *x, int *y) {
    int found;
    uint32_t i = Search(&bf->positions, offset, &found);
    if (!found)
        return 0;
    *x = bf->positions.entries[i].x;
    *y = bf->positions.entries[i].y;
    return 1;
}

int BtnPosSet(ButtonFile *bf, uint32_t offset, int x, int y) {
    ShortcutPositions *t = &bf->positions;
    if (t->count + 1 >= Capacity(t) &&
        !Reserve(t, t->blockBytes ? t->blockBytes + BTN_POS_GROWTH : BTN_POS_FIRST_BLOCK))
        return 0;
    int found;
    uint32_t i = Search(t, offset, &found);
    if (!found) {
        memmove(t->entries + i + 1, t->entries + i, (t->count - i) * sizeof(ShortcutPosition));
        t->count++;
    }
    t->entries[i].offset = offset;
    t->entries[i].x = (int16_t)(x < 0 ? 0 : x > 32767 ? 32767 : x);
    t->entries[i].y = (int16_t)(y < 0 ? 0 : y > 32767 ? 32767 : y);
    return BtnPosStore(bf);
}

int BtnPosForget(ButtonFile *bf, uint32_t offset) {
    ShortcutPositions *t = &bf->positions;
    int found;
    uint32_t i = Search(t, offset, &found);
    if (!found)
        return 0;
    memmove(t->entries + i, t->entries + i + 1, (t->count - i - 1) * sizeof(ShortcutPosition));
    t->count--;
    memset(t->entries + t->count, 0, sizeof(ShortcutPosition));
    return 1;
}

void BtnPosDeleteAll(ButtonFile *bf) {
    bf->positions.count = 0;
    if (bf->positions.entries)
        memset(bf->positions.entries, 0, bf->positions.blockBytes);
    if (bf->host.PositionsValue) {
        uint32_t bytes = 0;
        bf->host.PositionsValue(bf->host.ctx, BTN_REG_DELETE, NULL, &bytes);
    }
}

void BtnPosFree(ButtonFile *bf) {
    free(bf->positions.entries);
    memset(&bf->positions, 0, sizeof(bf->positions));
}

// Compaction gives records new offsets: entries of copied records follow them, the others
// are dropped, and the table is stored.
void BtnPosRemap(ButtonFile *bf, const BtnCompaction *map) {
    ShortcutPositions *t = &bf->positions;
    uint32_t kept = 0;
    for (uint32_t i = 0; i < t->count; i++) {
        for (uint32_t k = 0; k < map->count; k++) {
            if (map->oldOffsets[k] == t->entries[i].offset) {
                t->entries[kept] = t->entries[i];
                t->entries[kept].offset = map->newOffsets[k];
                kept++;
                break;
            }
        }
    }
    if (t->entries)
        memset(t->entries + kept, 0, (t->count - kept) * sizeof(ShortcutPosition));
    t->count = kept;
    SortUnique(t);
    BtnPosStore(bf);
}

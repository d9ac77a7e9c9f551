// The folder view of an archive: lookups and listings over member paths.
#include "zipdir.h"
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

// Matches and lists member paths held in memory, with no state of its own. Lookup and listing
// first pass the caller's path through ZipNormalise, then scan the names array from the start, so
// that array must already hold normalised paths. Text is compared through Fold, which makes
// lookups, wildcards and the merging of folders agree on what counts as the same name.
static int IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// Lower case for the scripts member names use: Latin (with Latin-1 and Extended-A), Greek
// and Cyrillic capitals; anything else compares as it is.
static wchar_t Fold(wchar_t c) {
    if (c < 0x80)
        return (c >= L'A' && c <= L'Z') ? (wchar_t)(c + 32) : c;
    // 0xD7, the multiplication sign, sits among the capitals; without the exception it would equal
    // 0xF7, the division sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return (wchar_t)(c + 0x20);
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x178)
            return 0xFF;
        // Capitals and small letters alternate in this block, but in these two ranges the capitals
        // have the odd codes: 0x139 becomes 0x13A, while elsewhere 0x100 becomes 0x101.
        int oddCapitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c;
        return (wchar_t)(((c & 1) != 0) == oddCapitals ? c + 1 : c);
    }
    if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
        return (wchar_t)(c + 0x20);
    if (c >= 0x400 && c <= 0x40F)
        return (wchar_t)(c + 0x50);
    return c;
}

int ZipNormalise(const wchar_t *path, wchar_t *out, size_t room) {
    while (IsSeparator(*path))
        path++;
    size_t n = 0;
    for (; path[n]; n++) {
        // One place is kept for the NUL, so room 260 takes 259 characters, counted before trailing
        // separators are dropped.
        if (n + 1 >= room)
            return -1;
        out[n] = IsSeparator(path[n]) ? L'\\' : path[n];
    }
    while (n > 0 && out[n - 1] == L'\\')
        n--;
    out[n] = 0;
    return (int)n;
}

// "*" and "*.*" are every name, as the platform's own searches have it.
int ZipMatch(const wchar_t *pattern, const wchar_t *name, size_t nameLength) {
    if (!wcscmp(pattern, L"*") || !wcscmp(pattern, L"*.*"))
        return 1;
    // Only the latest star is retried: starP is its place and starN the end of the run it covers.
    // With "*.txt" against "a.b.txt", the first dot matches, "b" fails against "t", and the star's
    // run grows until the second dot fits.
    size_t p = 0, n = 0, starP = (size_t)-1, starN = 0;
    while (n < nameLength) {
        if (pattern[p] == L'*') {
            starP = p++;
            starN = n;
        } else if (pattern[p] && (pattern[p] == L'?' || Fold(pattern[p]) == Fold(name[n]))) {
            p++;
            n++;
        } else if (starP != (size_t)-1) {
            p = starP + 1;
            n = ++starN;
        } else {
            return 0;
        }
    }
    // The name is used up, so stars left over match an empty run: "abc*" accepts "abc".
    while (pattern[p] == L'*')
        p++;
    return pattern[p] == 0;
}

// The order of paths: each character by its folded form, a separator before any other
// character and the end before both, so that "a", "a\x", "a\y" come before "a b".
static uint32_t Key(wchar_t c) {
    return c == L'\\' ? 1u : (uint32_t)Fold(c) + 2u;
}

static int ComparePaths(const wchar_t *a, size_t an, const wchar_t *b, size_t bn) {
    size_t n = an < bn ? an : bn;
    for (size_t i = 0; i < n; i++) {
        uint32_t ka = Key(a[i]), kb = Key(b[i]);
        if (ka != kb)
            return ka < kb ? -1 : 1;
    }
    return an == bn ? 0 : an < bn ? -1 : 1;
}

void ZipSortStable(void *items, uint32_t count, size_t size, ZipBefore before, void *context,
                   void *scratch) {
    uint8_t *from = (uint8_t *)items, *to = (uint8_t *)scratch;
    for (uint32_t width = 1; width < count; width *= 2) {
        for (uint32_t left = 0; left < count; left += 2 * width) {
            uint32_t mid = left + width < count ? left + width : count;
            uint32_t right = mid + width < count ? mid + width : count;
            uint32_t i = left, j = mid, k = left;
            while (i < mid || j < right) {
                int right_first =
                    i == mid || (j < right && before(from + j * size, from + i * size, context));
                memcpy(to + k++ * size, from + (right_first ? j++ : i++) * size, size);
            }
        }
        memcpy(from, to, count * size);
    }
}

// Member a before member b: by path (members of the same path keep the archive's order).
static int MemberBefore(const void *a, const void *b, void *context) {
    const ZipName *names = (const ZipName *)context;
    const ZipName *x = &names[*(const uint32_t *)a], *y = &names[*(const uint32_t *)b];
    return ComparePaths(x->path, x->length, y->path, y->length) < 0;
}

int ZipDirOpen(ZipDir *dir, const ZipName *names, uint32_t count) {
    memset(dir, 0, sizeof(*dir));
    dir->names = names;
    uint32_t *order = (uint32_t *)malloc((count ? count : 1) * sizeof(uint32_t));
    uint32_t *scratch = (uint32_t *)malloc((count ? count : 1) * sizeof(uint32_t));
    if (!order || !scratch) {
        free(order);
        free(scratch);
        return 0;
    }
    uint32_t n = 0;
    for (uint32_t i = 0; i < count; i++)
        if (names[i].length)
            order[n++] = i;
    ZipSortStable(order, n, sizeof(uint32_t), MemberBefore, (void *)names, scratch);
    free(scratch);
    dir->count = count;
    dir->order = order;
    dir->ordered = n;
    return 1;
}

void ZipDirClose(ZipDir *dir) {
    free(dir->order);
    memset(dir, 0, sizeof(*dir));
}

// How the first length characters of a member's path compare with prefix (which is as long).
static int ComparePrefix(const ZipName *m, const wchar_t *prefix, size_t length) {
    for (size_t i = 0; i < length; i++) {
        uint32_t km = i < m->length ? Key(m->path[i]) : 0, kp = Key(prefix[i]);
        if (km != kp)
            return km < kp ? -1 : 1;
    }
    return 0;
}

// The first place in the order whose member does not come before prefix (length characters,
// compared as a prefix when whole is 0, as a whole path otherwise).
static uint32_t LowerBound(const ZipDir *dir, const wchar_t *prefix, size_t length, int whole) {
    uint32_t low = 0, high = dir->ordered;
    while (low < high) {
        uint32_t mid = low + (high - low) / 2;
        const ZipName *m = &dir->names[dir->order[mid]];
        int c = whole ? ComparePaths(m->path, m->length, prefix, length)
                      : ComparePrefix(m, prefix, length);
        if (c < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

int32_t ZipDirLookup(const ZipDir *dir, const wchar_t *path, int folder) {
    wchar_t want[ZIP_PATH_MAX];
    int length = ZipNormalise(path, want, ZIP_PATH_MAX);
    if (length <= 0)
        return -1;
    for (uint32_t at = LowerBound(dir, want, (size_t)length, 1); at < dir->ordered; at++) {
        const ZipName *m = &dir->names[dir->order[at]];
        if (ComparePaths(m->path, m->length, want, (size_t)length) != 0)
            break;
        if (!m->folder == !folder)
            return (int32_t)dir->order[at];
    }
    return -1;
}

// The component of a member's path that starts at start: its end.
static uint16_t ComponentEnd(const ZipName *m, uint16_t start) {
    uint16_t end = start;
    while (end < m->length && m->path[end] != L'\\')
        end++;
    return end;
}

// Sorts the items by the member that first names them (a heap sort: no memory, n log n).
static void SiftDown(ZipListItem *items, uint32_t at, uint32_t n) {
    for (;;) {
        uint32_t child = 2 * at + 1;
        if (child >= n)
            return;
        if (child + 1 < n && items[child + 1].first > items[child].first)
            child++;
        if (items[at].first >= items[child].first)
            return;
        ZipListItem t = items[at];
        items[at] = items[child];
        items[child] = t;
        at = child;
    }
}

static void SortItems(ZipListItem *items, uint32_t n) {
    for (uint32_t i = n / 2; i-- > 0;)
        SiftDown(items, i, n);
    for (uint32_t end = n; end-- > 1;) {
        ZipListItem t = items[0];
        items[0] = items[end];
        items[end] = t;
        SiftDown(items, 0, end);
    }
}

// One run of members whose path continues with the same component after the folder: the
// files among them, and one folder item for all that name it a folder (its own entry, when
// there is one, describes it).
static uint32_t ListRun(const ZipDir *dir, uint32_t from, uint32_t to, uint16_t start,
                        uint16_t length, ZipListItem *items) {
    uint32_t found = 0;
    int64_t own = -1, implied = -1, first = -1;
    for (uint32_t at = from; at < to; at++) {
        uint32_t i = dir->order[at];
        const ZipName *m = &dir->names[i];
        int deeper = start + length < m->length;
        if (!deeper && !m->folder) {
            ZipListItem *it = &items[found++];
            it->entry = it->first = i;
            it->start = start;
            it->length = length;
            it->folder = it->implied = 0;
            continue;
        }
        if (first < 0 || i < first)
            first = i;
        if (deeper && (implied < 0 || i < implied))
            implied = i;
        if (!deeper && (own < 0 || i < own))
            own = i;
    }
    if (first >= 0) {
        ZipListItem *it = &items[found++];
        it->entry = (uint32_t)(own >= 0 ? own : implied);
        it->first = (uint32_t)first;
        it->start = start;
        it->length = length;
        it->folder = 1;
        it->implied = own < 0;
    }
    return found;
}

// The folder in the form its members begin with ("sub\\", empty for the root) into base, its
// length into start, and the first place of its members in the order. 0 when the folder
// cannot be a path.
static int FolderRange(const ZipDir *dir, const wchar_t *folder, wchar_t *base, uint16_t *start,
                       uint32_t *at) {
    int baseLength = ZipNormalise(folder, base, ZIP_PATH_MAX);
    if (baseLength < 0)
        return 0;
    *start = 0;
    *at = 0;
    if (baseLength > 0) {
        base[baseLength] = L'\\'; // the folder's members continue with a separator
        *start = (uint16_t)(baseLength + 1);
        *at = LowerBound(dir, base, *start, 0);
    }
    return 1;
}

static int InRange(const ZipDir *dir, uint32_t at, const wchar_t *base, uint16_t start) {
    return at < dir->ordered &&
           (!start || ComparePrefix(&dir->names[dir->order[at]], base, start) == 0);
}

uint32_t ZipDirBelow(const ZipDir *dir, const wchar_t *folder) {
    wchar_t base[ZIP_PATH_MAX + 1];
    uint16_t start;
    uint32_t at;
    if (!FolderRange(dir, folder, base, &start, &at))
        return 0;
    if (!start)
        return dir->ordered;
    // The members below come before the first path that follows every one of them.
    uint32_t low = at, high = dir->ordered;
    while (low < high) {
        uint32_t mid = low + (high - low) / 2;
        if (InRange(dir, mid, base, start))
            low = mid + 1;
        else
            high = mid;
    }
    return low - at;
}

uint32_t ZipDirList(const ZipDir *dir, const wchar_t *folder, const wchar_t *pattern,
                    ZipListItem *items) {
    wchar_t base[ZIP_PATH_MAX + 1];
    uint16_t start;
    uint32_t at;
    if (!FolderRange(dir, folder, base, &start, &at))
        return 0;
    uint32_t found = 0;
    while (InRange(dir, at, base, start)) {
        const ZipName *m = &dir->names[dir->order[at]];
        uint16_t end = ComponentEnd(m, start);
        uint32_t to = at + 1;
        while (InRange(dir, to, base, start)) {
            const ZipName *n = &dir->names[dir->order[to]];
            if (ComponentEnd(n, start) != end ||
                ComparePaths(n->path + start, end - start, m->path + start, end - start) != 0)
                break;
            to++;
        }
        if (end > start && ZipMatch(pattern, m->path + start, end - start))
            found += ListRun(dir, at, to, start, (uint16_t)(end - start), items + found);
        at = to;
    }
    SortItems(items, found);
    return found;
}

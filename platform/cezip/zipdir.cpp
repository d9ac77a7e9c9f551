// The folder view of an archive: lookups and listings over member paths.
#include "zipdir.h"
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

// Reads exactly n characters and does not stop at a NUL, so callers check the lengths first.
static int SameText(const wchar_t *a, const wchar_t *b, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (Fold(a[i]) != Fold(b[i]))
            return 0;
    return 1;
}

int32_t ZipDirLookup(const ZipName *names, uint32_t count, const wchar_t *path, int folder) {
    wchar_t want[ZIP_PATH_MAX];
    int length = ZipNormalise(path, want, ZIP_PATH_MAX);
    // The root (length 0) has no member of its own and fails just like a path that is too long.
    if (length <= 0)
        return -1;
    for (uint32_t i = 0; i < count; i++) {
        const ZipName *m = &names[i];
        if (m->length == length && !m->folder == !folder && SameText(m->path, want, length))
            return (int32_t)i;
    }
    return -1;
}

// The folder already listed under this name, or null.
static ZipListItem *Listed(const ZipName *names, ZipListItem *items, uint32_t found,
                           const wchar_t *name, uint16_t length) {
    for (uint32_t i = 0; i < found; i++) {
        ZipListItem *it = &items[i];
        if (it->folder && it->length == length &&
            SameText(names[it->entry].path + it->start, name, length))
            return it;
    }
    return 0;
}

uint32_t ZipDirList(const ZipName *names, uint32_t count, const wchar_t *folder,
                    const wchar_t *pattern, ZipListItem *items) {
    wchar_t base[ZIP_PATH_MAX];
    int baseLength = ZipNormalise(folder, base, ZIP_PATH_MAX);
    if (baseLength < 0)
        return 0;
    uint32_t found = 0;
    for (uint32_t i = 0; i < count; i++) {
        const ZipName *m = &names[i];
        if (m->length == 0)
            continue;
        uint16_t start = 0;
        if (baseLength > 0) {
            // For base "sub", "sub\a.txt" passes with start 4; "subway.txt" lacks the separator at
            // 3, and the folder's own entry "sub" is too short.
            if (m->length <= baseLength || m->path[baseLength] != L'\\' ||
                !SameText(m->path, base, baseLength))
                continue;
            start = (uint16_t)(baseLength + 1);
        }
        uint16_t end = start;
        while (end < m->length && m->path[end] != L'\\')
            end++;
        uint16_t length = (uint16_t)(end - start);
        if (length == 0)
            continue;
        int implied = end < m->length;
        int isFolder = implied || m->folder;
        if (!ZipMatch(pattern, m->path + start, length))
            continue;
        ZipListItem *it = isFolder ? Listed(names, items, found, m->path + start, length) : 0;
        // Going on with a listed item means that it was implied and this entry is explicit; the
        // item is then overwritten in place, keeping its position and the count.
        if (it && (implied || !it->implied))
            continue; // a folder's own entry, when there is one, describes it
        // A member adds at most one item, so found cannot pass count, the room items must have.
        if (!it)
            it = &items[found++];
        it->entry = i;
        it->start = start;
        it->length = length;
        it->folder = (uint8_t)isFolder;
        it->implied = (uint8_t)implied;
    }
    return found;
}

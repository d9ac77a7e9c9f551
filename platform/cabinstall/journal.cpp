// The installer's journal as bytes, and the places it may name.
#include "journal.h"
#include <string.h>

// Put32 writes the low byte first, so the file starts with the bytes 43 49 4A 31, which read
// "CIJ1".
#define CIJ_MAGIC 0x314A4943u // "CIJ1"
#define CIJ_HEAD 16           // magic, size, state, flags

// 32-bit FNV-1a: each byte is XORed in before the multiplication, which wraps at 32 bits. It shows
// whether a journal was damaged or cut short.
static uint32_t Fnv(const uint8_t *p, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; i++)
        h = (h ^ p[i]) * 16777619u;
    return h;
}

// Low byte first whatever the machine's own order: 0x1234 becomes 34 12 00 00. Get32 reads it back
// the same way.
static void Put32(std::vector<uint8_t> *out, uint32_t v) {
    for (int i = 0; i < 4; i++)
        out->push_back((uint8_t)(v >> (8 * i)));
}

static uint32_t Get32(const uint8_t *p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// Never reads past max. A text without a NUL in that range yields max itself, which PutText then
// refuses as too long.
static size_t Units(const wchar_t *text, size_t max) {
    size_t n = 0;
    while (n < max && text[n])
        n++;
    return n;
}

// A text is its length in four bytes, then two bytes for each character without a closing NUL:
// "ab" takes 8 bytes. The length stays below CIJ_TEXT_MAX so that TakeText has room for the NUL it
// adds.
static int PutText(std::vector<uint8_t> *out, const wchar_t *text, size_t n) {
    if (n >= CIJ_TEXT_MAX)
        return 0;
    Put32(out, (uint32_t)n);
    for (size_t i = 0; i < n; i++) {
        out->push_back((uint8_t)(text[i] & 0xFF));
        out->push_back((uint8_t)((text[i] >> 8) & 0xFF));
    }
    return 1;
}

// Each item ends in a NUL, so counting NULs counts items: "a", NUL, "b", NUL gives 2, and an empty
// list gives 0.
size_t CiJournalCount(const std::vector<wchar_t> &list) {
    size_t count = 0;
    for (wchar_t c : list)
        count += c == 0;
    return count;
}

// Walks from the start on every call. The pointer lies inside the list, so it holds only until the
// list changes; an index past the last item gives NULL.
const wchar_t *CiJournalItem(const std::vector<wchar_t> &list, size_t index) {
    size_t at = 0;
    for (size_t i = 0; i < index; i++) {
        while (at < list.size() && list[at])
            at++;
        at++;
    }
    return at < list.size() ? &list[at] : NULL;
}

// Layout: the 16-byte head, the texts in index order, each list as a count followed by its items,
// and the checksum. On 0, out may hold a half-built journal that must not be written.
int CiJournalEncode(const CiJournal *j, std::vector<uint8_t> *out) {
    out->clear();
    Put32(out, CIJ_MAGIC);
    Put32(out, 0); // the size, once known
    Put32(out, j->state);
    Put32(out, j->flags);
    for (int t = 0; t < CIJ_TEXTS; t++)
        if (!PutText(out, j->text[t], Units(j->text[t], CIJ_TEXT_MAX)))
            return 0;
    for (int l = 0; l < CIJ_LISTS; l++) {
        const std::vector<wchar_t> &list = j->list[l];
        // Characters behind the last NUL would be written as an item but not counted, and the
        // decoder would then lose its place.
        if (!list.empty() && list.back() != 0)
            return 0;
        Put32(out, (uint32_t)CiJournalCount(list));
        for (size_t at = 0; at < list.size();) {
            size_t n = Units(&list[at], list.size() - at);
            if (!PutText(out, &list[at], n))
                return 0;
            at += n + 1;
        }
    }
    if (out->size() + 4 > CIJ_MAX_BYTES)
        return 0;
    // The size includes the checksum's four bytes, which are not appended yet; it goes into bytes
    // 4 to 7, left zero above.
    uint32_t size = (uint32_t)out->size() + 4;
    for (int i = 0; i < 4; i++)
        (*out)[4 + i] = (uint8_t)(size >> (8 * i));
    // The checksum covers everything between the magic and itself, the size included. In a journal
    // of 100 bytes that is 92 bytes, the n - 8 the decoder uses.
    Put32(out, Fnv(out->data() + 4, out->size() - 4));
    return 1;
}

// Reads one text at *at into out (NUL-ended); 0 when it runs past end, is too long or holds
// a NUL.
static int TakeText(const uint8_t *bytes, size_t end, size_t *at, wchar_t *out) {
    if (end - *at < 4)
        return 0;
    uint32_t n = Get32(bytes + *at);
    *at += 4;
    // Halving the rest instead of doubling n keeps a huge length from overflowing the comparison.
    if (n >= CIJ_TEXT_MAX || (end - *at) / 2 < n)
        return 0;
    for (uint32_t i = 0; i < n; i++) {
        out[i] = (wchar_t)(bytes[*at] | bytes[*at + 1] << 8);
        *at += 2;
        // A NUL inside a text would split one list item into two and upset the counts.
        if (!out[i])
            return 0;
    }
    out[n] = 0;
    return 1;
}

// Checks the form only; whether the paths may be touched is for CiJournalPlacesAllowed. On 0, j
// may be partly filled and must not be used.
int CiJournalDecode(const uint8_t *bytes, size_t n, CiJournal *j) {
    j->state = 0;
    j->flags = 0;
    memset(j->text, 0, sizeof(j->text));
    for (int l = 0; l < CIJ_LISTS; l++)
        j->list[l].clear();
    // The length test comes first because the others read the head and the last four bytes. The
    // stored size must equal n, so a journal cut short or with bytes added is refused.
    if (n < CIJ_HEAD + 4 || n > CIJ_MAX_BYTES || Get32(bytes) != CIJ_MAGIC ||
        Get32(bytes + 4) != n || Get32(bytes + n - 4) != Fnv(bytes + 4, n - 8))
        return 0;
    j->state = Get32(bytes + 8);
    j->flags = Get32(bytes + 12);
    // Unknown states and flags are refused rather than ignored, and a removal must name an older
    // version, since that is what it removes.
    if ((j->state != CIJ_BEGUN && j->state != CIJ_COPIED) ||
        (j->flags & ~(CIJ_OLD_PRESENT | CIJ_REMOVAL)) ||
        ((j->flags & CIJ_REMOVAL) && !(j->flags & CIJ_OLD_PRESENT)))
        return 0;
    size_t at = CIJ_HEAD, end = n - 4;
    for (int t = 0; t < CIJ_TEXTS; t++)
        if (!TakeText(bytes, end, &at, j->text[t]))
            return 0;
    wchar_t item[CIJ_TEXT_MAX];
    for (int l = 0; l < CIJ_LISTS; l++) {
        if (end - at < 4)
            return 0;
        uint32_t count = Get32(bytes + at);
        at += 4;
        // Even an empty item takes four bytes for its length, so a larger count cannot fit in what
        // is left.
        if (count > (end - at) / 4)
            return 0;
        for (uint32_t i = 0; i < count; i++) {
            if (!TakeText(bytes, end, &at, item))
                return 0;
            // The item goes in with its NUL, which keeps the list in the form CiJournalCount and
            // CiJournalItem expect.
            j->list[l].insert(j->list[l].end(), item, item + Units(item, CIJ_TEXT_MAX) + 1);
        }
    }
    // No byte may be left over, and every original needs its aside name, because the two lists are
    // paired by index.
    return at == end &&
           CiJournalCount(j->list[CIJ_ORIGINALS]) == CiJournalCount(j->list[CIJ_ASIDE]);
}

// 1 when c is one of the characters of set (a narrow text).
static int OneOf(wchar_t c, const char *set) {
    for (; *set; set++)
        if (c == (wchar_t)*set)
            return 1;
    return 0;
}

// Folds only A to Z. Other letters must match exactly, so paths differing in the case of such a
// letter count as different.
static wchar_t Lower(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? (wchar_t)(c - L'A' + L'a') : c;
}

// The path without the device's drive ("C:"); NULL when it is no plain device path.
static const wchar_t *DevicePart(const wchar_t *path) {
    // "C:\a" and "\a" both come out as "\a", so the comparisons treat them as one path. Another
    // drive or a relative path gives NULL.
    if ((path[0] == L'C' || path[0] == L'c') && path[1] == L':')
        path += 2;
    return path[0] == L'\\' ? path : NULL;
}

// Only the part before the first dot counts, because Windows takes "nul.txt" for the device as
// well.
static int IsDeviceName(const wchar_t *part, size_t n) {
    static const char *const kNames[] = {"con", "prn", "aux", "nul", "conin$", "conout$", "clock$"};
    size_t base = 0;
    while (base < n && part[base] != L'.')
        base++;
    for (const char *name : kNames)
        if (strlen(name) == base) {
            size_t i = 0;
            while (i < base && Lower(part[i]) == (wchar_t)name[i])
                i++;
            if (i == base)
                return 1;
        }
    // The numbered ports: "com1" and "lpt9.log" match, "com10" does not, its base being five
    // characters long.
    return base == 4 && (part[3] >= L'0' && part[3] <= L'9') &&
           ((Lower(part[0]) == L'c' && Lower(part[1]) == L'o' && Lower(part[2]) == L'm') ||
            (Lower(part[0]) == L'l' && Lower(part[1]) == L'p' && Lower(part[2]) == L't'));
}

// A device path of plain parts ("\a\b"), the root "\" alone refused.
static int IsPlainPath(const wchar_t *path) {
    const wchar_t *p = DevicePart(path);
    // p[1] is the NUL when the path is the root alone.
    if (!p || !p[1])
        return 0;
    while (*p) {
        const wchar_t *part = ++p; // behind the backslash
        while (*p && *p != L'\\')
            p++;
        size_t n = (size_t)(p - part);
        // An empty part comes from a doubled or closing backslash. The test for a closing dot also
        // refuses "." and "..", so no path can climb out of its folder; Windows drops closing dots
        // and spaces, which would give one file two spellings.
        if (!n || part[n - 1] == L'.' || part[n - 1] == L' ' || IsDeviceName(part, n))
            return 0;
        for (size_t i = 0; i < n; i++)
            if (part[i] < 32 || OneOf(part[i], "/:*?\"<>|"))
                return 0;
    }
    return 1;
}

static size_t Length(const wchar_t *s) {
    return Units(s, CIJ_TEXT_MAX);
}

// 1 when path lies below folder (both plain device paths).
static int Below(const wchar_t *path, const wchar_t *folder) {
    // Both paths must have passed IsPlainPath, since a NULL from DevicePart would be read here.
    const wchar_t *p = DevicePart(path), *f = DevicePart(folder);
    size_t n = Length(f);
    // The backslash behind the folder's length keeps "\Windows2\a" from lying below "\Windows":
    // character 8 is "2" there. The folder itself is not below itself.
    if (Length(p) <= n + 1 || p[n] != L'\\')
        return 0;
    for (size_t i = 0; i < n; i++)
        if (Lower(p[i]) != Lower(f[i]))
            return 0;
    return 1;
}

// Like Below, needs two plain device paths. The drive and the case of A to Z make no difference.
static int Same(const wchar_t *a, const wchar_t *b) {
    a = DevicePart(a);
    b = DevicePart(b);
    size_t n = Length(a);
    if (Length(b) != n)
        return 0;
    for (size_t i = 0; i < n; i++)
        if (Lower(a[i]) != Lower(b[i]))
            return 0;
    return 1;
}

// The pointers are borrowed from the journal's texts, so the journal must outlive this; only the
// first count entries are used.
struct Places {
    const wchar_t *folder[3];
    int count;
};

// For files: the path must lie below a place, as a place itself is a folder.
static int InsidePlaces(const wchar_t *path, const Places *places) {
    if (!IsPlainPath(path))
        return 0;
    for (int i = 0; i < places->count; i++)
        if (Below(path, places->folder[i]))
            return 1;
    return 0;
}

// A folder the installation may make or take away: inside its places, one of them or one on
// the way to one.
static int FolderAllowed(const wchar_t *folder, const Places *places) {
    if (!IsPlainPath(folder))
        return 0;
    // The last case lets in parents: with "\Apps\Editor" as a place, "\Apps" is allowed too,
    // because PlanFolder plans missing parents.
    for (int i = 0; i < places->count; i++)
        if (Same(folder, places->folder[i]) || Below(folder, places->folder[i]) ||
            Below(places->folder[i], folder))
            return 1;
    return 0;
}

static int IsHex(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (Lower(c) >= L'a' && Lower(c) <= L'f');
}

// "~ci" + 1 to 4 hex digits + ".tmp", in the original's folder.
static int IsAsideOf(const wchar_t *aside, const wchar_t *original) {
    // as and os become the lengths of the folder parts, closing backslash included; 0 means there
    // is no backslash.
    size_t a = Length(aside), o = Length(original), as = a, os = o;
    while (as > 0 && aside[as - 1] != L'\\')
        as--;
    while (os > 0 && original[os - 1] != L'\\')
        os--;
    if (as != os || as == 0)
        return 0;
    for (size_t i = 0; i < as; i++)
        if (Lower(aside[i]) != Lower(original[i]))
            return 0;
    const wchar_t *name = aside + as;
    size_t n = a - as;
    // Three characters in front, one to four digits and four at the end make 8 to 11: "~ci1F.tmp"
    // has 9.
    if (n < 8 || n > 11 || name[0] != L'~' || Lower(name[1]) != L'c' || Lower(name[2]) != L'i')
        return 0;
    for (size_t i = 3; i < n - 4; i++)
        if (!IsHex(name[i]))
            return 0;
    const wchar_t *tail = name + n - 4;
    return tail[0] == L'.' && Lower(tail[1]) == L't' && Lower(tail[2]) == L'm' &&
           Lower(tail[3]) == L'p';
}

// The name becomes part of the kept library's file name, so it must be a single path part: a
// backslash is refused along with the other characters.
static int PlainName(const wchar_t *name) {
    size_t n = Length(name);
    if (!n || n >= CIJ_NAME_MAX || name[n - 1] == L'.' || name[n - 1] == L' ' ||
        IsDeviceName(name, n))
        return 0;
    for (size_t i = 0; i < n; i++)
        if (name[i] < 32 || OneOf(name[i], "\\/:*?\"<>|"))
            return 0;
    return 1;
}

// The kept setup library of the package: "\Windows\Packages\" + name + ".dll".
static int IsKeptSetup(const wchar_t *path, const wchar_t *name) {
    static const wchar_t kFolder[] = L"\\Windows\\Packages\\";
    const wchar_t *p = DevicePart(path);
    size_t f = Length(kFolder), n = Length(name);
    // The exact length leaves no room for further parts and keeps the reads below in range. For
    // "Editor" it is 18 + 6 + 4 = 28.
    if (!p || Length(p) != f + n + 4)
        return 0;
    for (size_t i = 0; i < f; i++)
        if (Lower(p[i]) != Lower(kFolder[i]))
            return 0;
    for (size_t i = 0; i < n; i++)
        if (Lower(p[f + i]) != Lower(name[i]))
            return 0;
    const wchar_t *tail = p + f + n;
    return tail[0] == L'.' && Lower(tail[1]) == L'd' && Lower(tail[2]) == L'l' &&
           Lower(tail[3]) == L'l';
}

// folders chooses the rule: FolderAllowed when set, the stricter InsidePlaces for files otherwise.
// An empty list passes.
static int EveryItem(const std::vector<wchar_t> &list, const Places *places, int folders) {
    for (size_t i = 0, n = CiJournalCount(list); i < n; i++) {
        const wchar_t *item = CiJournalItem(list, i);
        if (folders ? !FolderAllowed(item, places) : !InsidePlaces(item, places))
            return 0;
    }
    return 1;
}

// Expects a journal that CiJournalDecode accepted, since the last loop relies on as many aside
// names as originals.
int CiJournalPlacesAllowed(const CiJournal *j) {
    Places places = {{L"\\Windows", j->text[CIJ_INSTALL_DIR], j->text[CIJ_OLD_INSTALL_DIR]}, 2};
    int old = (j->flags & CIJ_OLD_PRESENT) != 0;
    if (old)
        places.count = 3;
    // These tests must come before the lists: Below and Same take the installation folders as
    // plain paths, and IsKeptSetup builds on the name.
    if (!PlainName(j->text[CIJ_NAME]) || !IsPlainPath(j->text[CIJ_INSTALL_DIR]) ||
        !IsKeptSetup(j->text[CIJ_SETUP], j->text[CIJ_NAME]))
        return 0;
    if (old && (!IsPlainPath(j->text[CIJ_OLD_INSTALL_DIR]) ||
                !IsKeptSetup(j->text[CIJ_OLD_SETUP], j->text[CIJ_NAME])))
        return 0;
    if (!EveryItem(j->list[CIJ_ORIGINALS], &places, 0) ||
        !EveryItem(j->list[CIJ_NEW_FILES], &places, 0) ||
        !EveryItem(j->list[CIJ_MADE_FOLDERS], &places, 1) ||
        !EveryItem(j->list[CIJ_RECORD_FOLDERS], &places, 1))
        return 0;
    // The aside names need no place test of their own: each must share the folder of its original,
    // which was tested above.
    for (size_t i = 0, n = CiJournalCount(j->list[CIJ_ASIDE]); i < n; i++)
        if (!IsAsideOf(CiJournalItem(j->list[CIJ_ASIDE], i),
                       CiJournalItem(j->list[CIJ_ORIGINALS], i)))
            return 0;
    return 1;
}

// The registry of the registry text module's tests on the host build: keys and values in
// memory behind the same RegStore the device's registry fills, keeping the device registry's
// rules the module depends on. Names compare without case; subkeys and values enumerate in
// the order of their names, so a deleted subkey's next sibling moves up to its index; a key
// with subkeys cannot be deleted; a deleted key refuses everything through the references
// still open on it; names and data are text of the ANSI code page 1252 (Western European)
// in the file, converted only when exact. Every open reference is counted, so a case that
// leaves one open fails.
#include <gtest/gtest.h>
#include <string.h>
#include <vector>
#include "regfixture.h"

namespace {

struct MemValue {
    WideText name;
    unsigned type;
    std::string data;
};

struct MemKey {
    WideText name;
    std::vector<std::shared_ptr<MemKey>> subkeys; // in name order
    std::vector<MemValue> values;                 // in name order
    bool deleted = false;
};

// What a RegRef points at: one open reference on a key.
struct MemRef {
    std::shared_ptr<MemKey> key;
};

const unsigned kMaxKeyName = 255;
const unsigned kMaxValueName = 16383;

MemRef g_roots[kRootCount];
int g_openRefs;

// The upper case the registry compares names in, for ASCII and Latin-1.
wchar_t Upper(wchar_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return (wchar_t)(c - 0x20);
    return c;
}

int CompareNames(const WideText &a, const WideText &b) {
    for (size_t i = 0; i < a.size() && i < b.size(); i++) {
        wchar_t x = Upper(a[i]), y = Upper(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

const WideText &Name(const std::shared_ptr<MemKey> &key) {
    return key->name;
}
const WideText &Name(const MemValue &value) {
    return value.name;
}

// The position of name in a list in name order: where it stands, or where it would go.
template <typename T> size_t Find(const std::vector<T> &list, const WideText &name, bool *found) {
    size_t at = 0;
    while (at < list.size() && CompareNames(Name(list[at]), name) < 0)
        at++;
    *found = at < list.size() && CompareNames(Name(list[at]), name) == 0;
    return at;
}

// The key at a path of names ("a\\b", empty for the key itself), created along the way when
// asked; none when the path is bad, too long a name, or missing.
std::shared_ptr<MemKey> Walk(std::shared_ptr<MemKey> key, const WideText &path, bool create) {
    size_t at = 0;
    while (key && !key->deleted && at < path.size()) {
        size_t end = path.find(L'\\', at);
        if (end == WideText::npos)
            end = path.size();
        WideText name = path.substr(at, end - at);
        if (name.empty() || name.size() > kMaxKeyName)
            return nullptr;
        bool found;
        size_t i = Find(key->subkeys, name, &found);
        if (!found) {
            if (!create)
                return nullptr;
            auto sub = std::make_shared<MemKey>();
            sub->name = name;
            key->subkeys.insert(key->subkeys.begin() + i, sub);
        }
        key = key->subkeys[i];
        at = end + 1;
    }
    return key && !key->deleted ? key : nullptr;
}

std::shared_ptr<MemKey> KeyOf(RegRef ref) {
    return ref ? ((MemRef *)ref)->key : nullptr;
}

RegRef NewRef(std::shared_ptr<MemKey> key) {
    g_openRefs++;
    return (RegRef) new MemRef{key};
}

bool IsRoot(RegRef ref) {
    for (const MemRef &root : g_roots)
        if (ref == (RegRef)&root)
            return true;
    return false;
}

// Code page 1252: its bytes 0x80 to 0x9F; the others stand for the same code points.
const wchar_t k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

wchar_t FromByte(unsigned char b) {
    return b >= 0x80 && b < 0xA0 ? k1252High[b - 0x80] : (wchar_t)b;
}

int ToByte(wchar_t c) {
    for (int i = 0; i < 32; i++)
        if (k1252High[i] == c)
            return 0x80 + i;
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF) ? c : -1;
}

RegRef OnRoot(void *, int index) {
    return index >= 0 && index < kRootCount ? (RegRef)&g_roots[index] : nullptr;
}

int OnOpen(void *, RegRef parent, const wchar_t *name, int, RegRef *key) {
    std::shared_ptr<MemKey> k = Walk(KeyOf(parent), name, false);
    if (!k)
        return 0;
    *key = NewRef(k);
    return 1;
}

int OnCreate(void *, RegRef parent, const wchar_t *name, RegRef *key) {
    std::shared_ptr<MemKey> k = Walk(KeyOf(parent), name, true);
    if (!k)
        return 0;
    *key = NewRef(k);
    return 1;
}

void OnClose(void *, RegRef key) {
    if (!key || IsRoot(key))
        return;
    g_openRefs--;
    delete (MemRef *)key;
}

// A name into a buffer of chars characters, the terminator included.
int PutName(const WideText &from, wchar_t *name, unsigned chars) {
    if (from.size() + 1 > chars)
        return 0;
    memcpy(name, from.data(), from.size() * sizeof(wchar_t));
    name[from.size()] = 0;
    return 1;
}

int OnEnumKey(void *, RegRef ref, unsigned index, wchar_t *name, unsigned chars) {
    std::shared_ptr<MemKey> k = KeyOf(ref);
    if (!k || k->deleted || index >= k->subkeys.size())
        return kRegEnumEnd;
    return PutName(k->subkeys[index]->name, name, chars) ? kRegEnumOk : kRegEnumSkip;
}

int OnEnumValue(void *, RegRef ref, unsigned index, wchar_t *name, unsigned chars, unsigned *type,
                unsigned char *data, unsigned *size) {
    std::shared_ptr<MemKey> k = KeyOf(ref);
    if (!k || k->deleted || index >= k->values.size())
        return kRegEnumEnd;
    const MemValue &v = k->values[index];
    *type = v.type;
    unsigned room = *size;
    *size = (unsigned)v.data.size();
    if (v.data.size() > room || !PutName(v.name, name, chars))
        return kRegEnumSkip;
    memcpy(data, v.data.data(), v.data.size());
    return kRegEnumOk;
}

bool Store(std::shared_ptr<MemKey> k, const WideText &name, unsigned type,
           const std::string &data) {
    if (!k || k->deleted || name.size() > kMaxValueName)
        return false;
    bool found;
    size_t at = Find(k->values, name, &found);
    if (found) {
        k->values[at].type = type; // the name keeps the case it was created with
        k->values[at].data = data;
    } else {
        k->values.insert(k->values.begin() + at, MemValue{name, type, data});
    }
    return true;
}

int OnSetValue(void *, RegRef key, const wchar_t *name, unsigned type, const unsigned char *data,
               unsigned size) {
    return Store(KeyOf(key), name, type, std::string((const char *)data, size));
}

bool Remove(std::shared_ptr<MemKey> parent, const WideText &path) {
    size_t cut = path.rfind(L'\\');
    if (cut != WideText::npos) {
        parent = Walk(parent, path.substr(0, cut), false);
        if (!parent)
            return false;
    }
    bool found;
    size_t at = Find(parent->subkeys, path.substr(cut == WideText::npos ? 0 : cut + 1), &found);
    if (!found || !parent->subkeys[at]->subkeys.empty())
        return false;
    parent->subkeys[at]->deleted = true;
    parent->subkeys.erase(parent->subkeys.begin() + at);
    return true;
}

int OnDeleteKey(void *, RegRef parent, const wchar_t *name) {
    std::shared_ptr<MemKey> p = KeyOf(parent);
    return p && !p->deleted && Remove(p, name);
}

int OnDeleteValue(void *, RegRef key, const wchar_t *name) {
    std::shared_ptr<MemKey> k = KeyOf(key);
    if (!k || k->deleted)
        return 0;
    bool found;
    size_t at = Find(k->values, name, &found);
    if (found)
        k->values.erase(k->values.begin() + at);
    return 1;
}

// Exact conversions only; the length written, or -1 (0 for no characters at all).
int OnToAnsi(void *, const wchar_t *name, unsigned chars, char *text, unsigned cap) {
    if (chars == 0)
        return 0;
    if (chars > cap)
        return -1;
    for (unsigned i = 0; i < chars; i++) {
        int b = ToByte(name[i]);
        if (b < 0)
            return -1;
        text[i] = (char)b;
    }
    return (int)chars;
}

int OnFromAnsi(void *, const char *text, unsigned length, wchar_t *name, unsigned chars) {
    if (length == 0) {
        name[0] = 0;
        return 0;
    }
    if (length + 1 > chars)
        return -1;
    for (unsigned i = 0; i < length; i++)
        name[i] = FromByte((unsigned char)text[i]);
    name[length] = 0;
    return (int)length;
}

const RegStore kMemoryRegistry = {nullptr,     OnRoot,        OnOpen,      OnCreate,
                                  OnClose,     OnEnumKey,     OnEnumValue, OnSetValue,
                                  OnDeleteKey, OnDeleteValue, OnToAnsi,    OnFromAnsi};

std::shared_ptr<MemKey> RootKeyOf(RegRoot root) {
    return g_roots[root].key;
}

void SnapshotInto(const MemKey &key, const WideText &at, RegSnapshot *out) {
    auto &values = (*out)[at];
    for (const MemValue &v : key.values)
        values[v.name] = {v.type, v.data};
    for (const auto &sub : key.subkeys)
        SnapshotInto(*sub, at.empty() ? sub->name : at + L"\\" + sub->name, out);
}

// What a new registry holds already: keys and values below every root, more than a hundred
// keys in all, HKEY_USERS included.
void Seed() {
    static const WideText kPlaces[kRootCount] = {L".seed", L"Software\\Seed", L"Software\\Seed",
                                                 L".Default\\Software\\Seed"};
    for (int root = 0; root < kRootCount; root++)
        for (int i = 0; i < 40; i++) {
            WideText key = kPlaces[root] + L"\\Key" + WideNumber(i);
            WriteString((RegRoot)root, key, L"", L"seed " + WideNumber(i));
            WriteDword((RegRoot)root, key + L"\\Inner", L"n", (unsigned)i);
        }
}

} // namespace

const RegStore *TestRegistry() {
    return &kMemoryRegistry;
}

void StartTestRegistry() {
    for (MemRef &root : g_roots)
        root.key = std::make_shared<MemKey>();
    g_openRefs = 0;
    Seed();
}

void EndTestRegistry() {
    EXPECT_EQ(0, g_openRefs) << "keys left open";
}

bool WriteValue(RegRoot root, const WideText &key, const WideText &name, unsigned type,
                const std::string &data) {
    return Store(Walk(RootKeyOf(root), key, true), name, type, data);
}

bool ReadValue(RegRoot root, const WideText &key, const WideText &name, RegValue *value) {
    std::shared_ptr<MemKey> k = Walk(RootKeyOf(root), key, false);
    if (!k)
        return false;
    bool found;
    size_t at = Find(k->values, name, &found);
    if (found)
        *value = {k->values[at].type, k->values[at].data};
    return found;
}

bool DeleteValue(RegRoot root, const WideText &key, const WideText &name) {
    std::shared_ptr<MemKey> k = Walk(RootKeyOf(root), key, false);
    bool found = false;
    size_t at = k ? Find(k->values, name, &found) : 0;
    if (found)
        k->values.erase(k->values.begin() + at);
    return found;
}

bool KeyExists(RegRoot root, const WideText &key) {
    return Walk(RootKeyOf(root), key, false) != nullptr;
}

bool DeleteTree(RegRoot root, const WideText &key) {
    std::shared_ptr<MemKey> k = Walk(RootKeyOf(root), key, false);
    if (!k)
        return false;
    while (!k->subkeys.empty())
        if (!DeleteTree(root, key + L"\\" + k->subkeys[0]->name))
            return false;
    return Remove(RootKeyOf(root), key);
}

RegSnapshot Snapshot(RegRoot root, const WideText &key) {
    RegSnapshot out;
    std::shared_ptr<MemKey> k = Walk(RootKeyOf(root), key, false);
    if (k)
        SnapshotInto(*k, L"", &out);
    return out;
}

bool RemoveBelow(RegRef key, const WideText &path, int levels, RegWalkCounts *counts) {
    std::unique_ptr<RegWalk> walk(new RegWalk);
    RegWalkReset(walk.get(), TestRegistry(), nullptr, kWalkDelete);
    RegWalkRun(walk.get(), key, path.c_str(), levels);
    *counts = walk->counts;
    return walk->counts.refused == 0;
}

bool ExportWhole(std::string *text, RegWalkCounts *counts) {
    TextSink sink = {text, AppendToString};
    std::unique_ptr<RegWalk> walk(new RegWalk);
    if (!RegTextWriteHeader(&sink))
        return false;
    RegWalkReset(walk.get(), TestRegistry(), &sink, kWalkExport);
    RegWalkExportAll(walk.get());
    *counts = walk->counts;
    return true;
}

bool ImportWhole(const std::string &text, RegImportCounts *counts) {
    *counts = ImportText(text);
    return true;
}

// Test helpers of the registry text module that need no windows.h: a key's subtree in memory
// for comparing value by value, the module run on strings instead of files, and the registry
// the tests run on. That registry is the device's in the suite's build (regsnapshot.cpp) and
// one in memory in the host build (native/reg_memstore.cpp); both give the same operations.
#pragma once
#include <map>
#include <memory>
#include <string>
#include "regread.h"
#include "widetext.h"

// The registry's own type numbers.
enum RegTestType {
    kRegNone = 0,
    kRegSz = 1,
    kRegExpandSz = 2,
    kRegBinary = 3,
    kRegDword = 4,
    kRegMultiSz = 7,
};

struct RegValue {
    unsigned type;
    std::string data;
    bool operator==(const RegValue &o) const { return type == o.type && data == o.data; }
};

// "sub\\key" below the snapshot's key (empty for the key itself) -> value name -> value.
typedef std::map<WideText, std::map<WideText, RegValue>> RegSnapshot;

// The registry of the test: its RegStore, and what the test writes and reads back beside
// it. Keys are "Software\\a\\b" below one of the roots (RegRoot).
const RegStore *TestRegistry();
// Called by each case before and after it runs: a fresh registry, and (where the registry
// can tell) a failure for every key the case left open.
void StartTestRegistry();
void EndTestRegistry();
bool WriteValue(RegRoot root, const WideText &key, const WideText &name, unsigned type,
                const std::string &data);
bool ReadValue(RegRoot root, const WideText &key, const WideText &name, RegValue *value);
bool DeleteValue(RegRoot root, const WideText &key, const WideText &name);
bool KeyExists(RegRoot root, const WideText &key);
bool DeleteTree(RegRoot root, const WideText &key);
RegSnapshot Snapshot(RegRoot root, const WideText &key);
// Removes everything below key (the subtree walk in delete mode, as the editor runs it).
bool RemoveBelow(RegRef key, const WideText &path, int levels, RegWalkCounts *counts);
// The export of the whole registry as the editor writes it, and the same text read back.
bool ExportWhole(std::string *text, RegWalkCounts *counts);
bool ImportWhole(const std::string &text, RegImportCounts *counts);

inline std::string Bytes(const WideText &utf16, bool terminator = true) {
    std::string b;
    for (wchar_t c : utf16) {
        b += (char)(c & 0xFF);
        b += (char)((unsigned)c >> 8);
    }
    if (terminator)
        b.append(2, '\0');
    return b;
}

inline bool WriteString(RegRoot root, const WideText &key, const WideText &name,
                        const WideText &value) {
    return WriteValue(root, key, name, kRegSz, Bytes(value));
}

inline bool WriteDword(RegRoot root, const WideText &key, const WideText &name, unsigned value) {
    std::string data;
    for (int i = 0; i < 4; i++)
        data += (char)(value >> (8 * i));
    return WriteValue(root, key, name, kRegDword, data);
}

inline RegRef RootRef(RegRoot root) {
    return TestRegistry()->Root(TestRegistry()->context, root);
}

// A key below a root, opened (created when missing) through the test's registry.
inline RegRef OpenTestKey(RegRoot root, const WideText &key) {
    const RegStore *s = TestRegistry();
    RegRef k = nullptr;
    if (!s->Create(s->context, RootRef(root), key.c_str(), &k))
        return nullptr;
    return k;
}

// An existing key below a root, opened for reading.
inline RegRef OpenExistingKey(RegRoot root, const WideText &key) {
    const RegStore *s = TestRegistry();
    RegRef k = nullptr;
    if (!s->Open(s->context, RootRef(root), key.c_str(), kOpenRead, &k))
        return nullptr;
    return k;
}

inline void CloseTestKey(RegRef key) {
    TestRegistry()->Close(TestRegistry()->context, key);
}

// The differences, one per line, empty when the two are the same.
inline WideText Describe(const RegValue &v) {
    static const char kHex[] = "0123456789abcdef";
    WideText s = L"type " + WideNumber(v.type) + L" [";
    for (unsigned char c : v.data) {
        s += (wchar_t)kHex[c >> 4];
        s += (wchar_t)kHex[c & 15];
    }
    return s + L"]";
}

inline WideText Differences(const RegSnapshot &expected, const RegSnapshot &actual) {
    WideText out;
    for (auto &key : expected) {
        auto found = actual.find(key.first);
        if (found == actual.end()) {
            out += L"missing key " + key.first + L"\n";
            continue;
        }
        for (auto &value : key.second) {
            auto v = found->second.find(value.first);
            if (v == found->second.end())
                out += L"missing " + key.first + L" : " + value.first + L"\n";
            else if (!(v->second == value.second))
                out += key.first + L" : " + value.first + L" is " + Describe(v->second) +
                       L", not " + Describe(value.second) + L"\n";
        }
        for (auto &value : found->second)
            if (!key.second.count(value.first))
                out += L"extra " + key.first + L" : " + value.first + L"\n";
    }
    for (auto &key : actual)
        if (!expected.count(key.first))
            out += L"extra key " + key.first + L"\n";
    return out;
}

inline int AppendToString(void *context, const char *bytes, unsigned count) {
    ((std::string *)context)->append(bytes, count);
    return 1;
}

// The export of a key (path "HKEY_...\\a", levels counting the root) as text.
inline std::string ExportText(RegRef key, const WideText &path, int levels,
                              RegWalkCounts *counts = nullptr) {
    std::string text;
    TextSink sink = {&text, AppendToString};
    std::unique_ptr<RegWalk> walk(new RegWalk);
    RegTextWriteHeader(&sink);
    RegWalkReset(walk.get(), TestRegistry(), &sink, kWalkExport);
    RegWalkRun(walk.get(), key, path.c_str(), levels);
    if (counts)
        *counts = walk->counts;
    return text;
}

inline RegImportCounts ImportText(const std::string &text) {
    std::unique_ptr<RegImport> import(new RegImport);
    RegImportBegin(import.get(), TestRegistry());
    RegImportFeed(import.get(), text.data(), (unsigned)text.size());
    RegImportEnd(import.get());
    return import->counts;
}

// One value line as the writer writes it.
inline std::string ValueText(const WideText &name, unsigned type, const std::string &data) {
    std::string text;
    TextSink sink = {&text, AppendToString};
    RegTextWriteValue(&sink, TestRegistry(), name.c_str(), type, (const unsigned char *)data.data(),
                      (unsigned)data.size());
    return text;
}

// Values of every type 0 to 11 under HKEY_CURRENT_USER key, named prefix and the type: text
// for the string types, a double word, and bytes for the others.
inline void WriteEveryType(const WideText &key, const WideText &prefix) {
    for (unsigned type = 0; type <= 11; type++) {
        std::string data;
        for (unsigned i = 0; i < type * 11 + 4; i++)
            data += (char)(i * (type + 1) + 3);
        if (type == kRegSz || type == kRegExpandSz || type == kRegMultiSz)
            data = Bytes(L"text of type " + WideNumber(type) +
                         WideText(type == kRegMultiSz ? 1 : 0, L'\0'));
        if (type == kRegDword)
            data = "\x04\x03\x02\x01";
        WriteValue(kRootCurrentUser, key, prefix + WideNumber(type), type, data);
    }
}

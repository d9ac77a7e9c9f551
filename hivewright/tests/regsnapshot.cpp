// Test helpers: subtree snapshots of the real registry, and the text module on strings.
#include "regsnapshot.h"
#include <memory>
#include <vector>

// Reads registry subtrees through the Win32 API into maps keyed by relative path, and reports how
// two such maps differ. The text helpers run the registry writer and reader against a std::string:
// the writer reaches it through a TextSink callback, the reader is handed the whole text at once.
// Data stays as raw bytes throughout, so a missing terminator or an inner NUL counts as a
// difference. The recursion enters a key in the map before it looks for values, so a key without
// values is recorded too.
static void SnapshotInto(HKEY key, const std::wstring &at, RegSnapshot *out) {
    auto &values = (*out)[at];
    std::vector<wchar_t> name(16384);
    std::vector<BYTE> data(1 << 20);
    for (DWORD i = 0;; i++) {
        // Both sizes are in/out parameters that the call overwrites, so they must be reset to the
        // full buffer on each pass.
        DWORD nameLength = (DWORD)name.size(), size = (DWORD)data.size(), type = 0;
        if (RegEnumValueW(key, i, name.data(), &nameLength, NULL, &type, data.data(), &size) !=
            ERROR_SUCCESS)
            break;
        values[std::wstring(name.data(), nameLength)] = {type,
                                                         std::string((char *)data.data(), size)};
    }
    for (DWORD i = 0;; i++) {
        // A registry key name has at most 255 characters, which leaves room here for the NUL.
        wchar_t sub[256];
        DWORD length = 256;
        if (RegEnumKeyExW(key, i, sub, &length, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            break;
        HKEY child;
        if (RegOpenKeyExW(key, sub, 0, KEY_READ, &child) != ERROR_SUCCESS)
            continue;
        SnapshotInto(child, at.empty() ? sub : at + L"\\" + sub, out);
        RegCloseKey(child);
    }
}

// A key that cannot be opened gives an empty map, while an existing key without values gives one
// entry under the empty path.
RegSnapshot Snapshot(HKEY root, const std::wstring &key) {
    RegSnapshot out;
    HKEY k;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return out;
    SnapshotInto(k, L"", &out);
    RegCloseKey(k);
    return out;
}

static std::wstring Describe(const RegValue &v) {
    std::wstring s = L"type " + std::to_wstring(v.type) + L" [";
    // The unsigned type matters: a signed char 0xe9 would be widened to ffffffe9 and not fit the
    // two digits.
    for (unsigned char c : v.data) {
        wchar_t two[4];
        swprintf(two, 4, L"%02x", c);
        s += two;
    }
    return s + L"]";
}

std::wstring Differences(const RegSnapshot &expected, const RegSnapshot &actual) {
    std::wstring out;
    for (auto &key : expected) {
        auto found = actual.find(key.first);
        if (found == actual.end()) {
            out += L"missing key " + key.first + L"\n";
            // The values of a missing key are not listed one by one.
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

static int AppendToString(void *context, const char *bytes, unsigned count) {
    ((std::string *)context)->append(bytes, count);
    return 1;
}

std::string ExportText(HKEY key, const std::wstring &path, int levels, RegWalkCounts *counts) {
    std::string text;
    // The walk writes through this sink into text, so both must outlive RegWalkRun.
    TextSink sink = {&text, AppendToString};
    std::unique_ptr<RegWalk> walk(new RegWalk);
    RegTextWriteHeader(&sink);
    RegWalkReset(walk.get(), RealRegistry(), &sink, kWalkExport);
    RegWalkRun(walk.get(), (RegRef)key, path.c_str(), levels);
    if (counts)
        *counts = walk->counts;
    return text;
}

RegImportCounts ImportText(const std::string &text) {
    std::unique_ptr<RegImport> import(new RegImport);
    RegImportBegin(import.get(), RealRegistry());
    RegImportFeed(import.get(), text.data(), (unsigned)text.size());
    RegImportEnd(import.get());
    return import->counts;
}

std::string ValueText(const std::wstring &name, DWORD type, const std::string &data) {
    std::string text;
    TextSink sink = {&text, AppendToString};
    RegTextWriteValue(&sink, RealRegistry(), name.c_str(), type, (const unsigned char *)data.data(),
                      (unsigned)data.size());
    return text;
}

// A wchar_t has 2 bytes here, so L"v" becomes 76 00 00 00; NULs inside the string are kept because
// its size counts them.
std::string Bytes(const std::wstring &utf16, bool terminator) {
    std::string b((const char *)utf16.c_str(), utf16.size() * 2);
    if (terminator)
        b.append(2, '\0');
    return b;
}

void WriteEveryType(const std::wstring &key, const std::wstring &prefix) {
    for (DWORD type = 0; type <= 11; type++) {
        std::string data;
        // Length and step both depend on the type: type 3 gets 37 bytes running 03, 07, 0b.
        for (unsigned i = 0; i < type * 11 + 4; i++)
            data += (char)(i * (type + 1) + 3);
        // A multi-string gets one NUL here and a second from Bytes, which closes the list.
        if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ)
            data = Bytes(L"text of type " + std::to_wstring(type) +
                         std::wstring(type == REG_MULTI_SZ ? 1 : 0, L'\0'));
        if (type == REG_DWORD)
            data = "\x04\x03\x02\x01";
        HKEY k;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &k,
                            NULL) != ERROR_SUCCESS)
            continue;
        RegSetValueExW(k, (prefix + std::to_wstring(type)).c_str(), 0, type,
                       (const BYTE *)data.data(), (DWORD)data.size());
        RegCloseKey(k);
    }
}

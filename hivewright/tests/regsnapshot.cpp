// Test helpers on the device's registry: subtree snapshots read with the registry functions,
// and the test registry of regfixture.h, which is the device's own (each case runs in a fresh
// device, so there is nothing to set up or check around a case).
#include "regsnapshot.h"
#include <gtest/gtest.h>
#include <vector>
#include "wrentest.h"

// Copies a key's subtree into a map and carries out the cases' reads, writes and deletes directly
// on the device's registry. SnapshotInto goes depth first, taking a key's values before its
// subkeys, and every level adds to the one map the first caller passed in. The RegRoot functions
// turn the root into an HKEY with RootKey and hand on to the registry or wt calls.
static void SnapshotInto(HKEY key, const std::wstring &at, RegSnapshot *out) {
    // Indexing creates the entry before any value is read, so a key without values still shows up,
    // with an empty map.
    auto &values = (*out)[at];
    std::vector<wchar_t> name(16384);
    std::vector<BYTE> data(1 << 20);
    for (DWORD i = 0;; i++) {
        // RegEnumValueW overwrites both sizes with the lengths of the value it read, so they are
        // set back to the full buffers each round.
        DWORD nameLength = (DWORD)name.size(), size = (DWORD)data.size(), type = 0;
        if (RegEnumValueW(key, i, name.data(), &nameLength, NULL, &type, data.data(), &size) !=
            ERROR_SUCCESS)
            break;
        values[std::wstring(name.data(), nameLength)] = {type,
                                                         std::string((char *)data.data(), size)};
    }
    for (DWORD i = 0;; i++) {
        wchar_t sub[256];
        // A key name has at most 255 characters, which leaves one for the terminator.
        DWORD length = 256;
        if (RegEnumKeyExW(key, i, sub, &length, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            break;
        HKEY child;
        if (RegOpenKeyExW(key, sub, 0, KEY_READ, &child) != ERROR_SUCCESS)
            continue;
        // Paths are relative to the starting key, which is itself L"": its child is "New", the
        // next level "New\Path".
        SnapshotInto(child, at.empty() ? sub : at + L"\\" + sub, out);
        RegCloseKey(child);
    }
}

RegSnapshot Snapshot(HKEY root, const std::wstring &key) {
    RegSnapshot out;
    HKEY k;
    // A key that cannot be opened gives an empty map, while an existing empty key gives one entry,
    // L"".
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return out;
    SnapshotInto(k, L"", &out);
    RegCloseKey(k);
    return out;
}

void RunRegedit(const std::wstring &args) {
    wt::Program p;
    // A failed ASSERT returns from this function only; the calling test runs on.
    ASSERT_TRUE(wt::Start(L"C:\\windows\\regedit.exe", args, &p));
    ASSERT_EQ(0u, p.Wait(60000)) << "regedit " << std::string(args.begin(), args.end());
}

RegSnapshot Snapshot(RegRoot root, const WideText &key) {
    return Snapshot(RootKey(root), key);
}

const RegStore *TestRegistry() {
    return RealRegistry();
}

// As neither function clears anything, Fresh in regtext_test.cpp deletes the test key itself.
void StartTestRegistry() {}

void EndTestRegistry() {}

bool WriteValue(RegRoot root, const WideText &key, const WideText &name, unsigned type,
                const std::string &data) {
    return wt::RegWriteBytes(RootKey(root), key, name, type, data.data(), (DWORD)data.size());
}

bool ReadValue(RegRoot root, const WideText &key, const WideText &name, RegValue *value) {
    DWORD type = 0;
    if (!wt::RegReadBytes(RootKey(root), key, name, &value->data, &type))
        return false;
    value->type = type;
    return true;
}

bool DeleteValue(RegRoot root, const WideText &key, const WideText &name) {
    HKEY k;
    if (RegOpenKeyExW(RootKey(root), key.c_str(), 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS)
        return false;
    // The default value has no name, so an empty one is passed as NULL.
    LONG rc = RegDeleteValueW(k, name.empty() ? NULL : name.c_str());
    RegCloseKey(k);
    return rc == ERROR_SUCCESS;
}

bool KeyExists(RegRoot root, const WideText &key) {
    return wt::RegKeyExists(RootKey(root), key);
}

bool DeleteTree(RegRoot root, const WideText &key) {
    return wt::RegDeleteTree(RootKey(root), key);
}

bool RemoveBelow(RegRef key, const WideText &path, int levels, RegWalkCounts *counts) {
    return DeleteBelow((HKEY)key, path.c_str(), levels, counts) != 0;
}

// The whole registry goes through a file of the device, as the editor's own command does.
static const wchar_t kWholeFile[] = L"C:\\all.reg";

bool ExportWhole(std::string *text, RegWalkCounts *counts) {
    return ExportRegFile(kWholeFile, NULL, NULL, 0, counts) && wt::ReadFileBytes(kWholeFile, text);
}

bool ImportWhole(const std::string &text, RegImportCounts *counts) {
    // This overwrites the file ExportWhole wrote.
    return wt::WriteFileBytes(kWholeFile, text) && ImportRegFile(kWholeFile, counts);
}

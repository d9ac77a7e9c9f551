// Test helpers: a key's whole subtree read into memory for comparing value by value, and the
// registry text module run on strings instead of files.
#pragma once
#include <windows.h>
#include <map>
#include <string>
#include "regwin.h"

struct RegValue {
    DWORD type;
    std::string data;
    bool operator==(const RegValue &o) const { return type == o.type && data == o.data; }
};

// "sub\\key" below the snapshot's key (empty for the key itself) -> value name -> value.
typedef std::map<std::wstring, std::map<std::wstring, RegValue>> RegSnapshot;

RegSnapshot Snapshot(HKEY root, const std::wstring &key);
// The differences, one per line, empty when the two are the same.
std::wstring Differences(const RegSnapshot &expected, const RegSnapshot &actual);

// The export of a key (path "HKEY_...\\a", levels counting the root) as text.
std::string ExportText(HKEY key, const std::wstring &path, int levels,
                       RegWalkCounts *counts = nullptr);
RegImportCounts ImportText(const std::string &text);
// One value line as the writer writes it.
std::string ValueText(const std::wstring &name, DWORD type, const std::string &data);

std::string Bytes(const std::wstring &utf16, bool terminator = true);
// Values of every type 0 to 11 under HKEY_CURRENT_USER key, named prefix and the type: text
// for the string types, a double word, and bytes for the others.
void WriteEveryType(const std::wstring &key, const std::wstring &prefix);

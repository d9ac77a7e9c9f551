// What a device holds, for comparing it before and after: every file and folder of its drive
// with size, time and attributes, and every key and value of its registry's software branches.
#pragma once
#include <windows.h>
#include <map>
#include <string>
#include <vector>

namespace snap {

typedef std::map<std::wstring, std::string> Snapshot;

Snapshot TakeSnapshot();
// The entries that differ: "+name" only after, "-name" only before, "~name" changed.
std::vector<std::wstring> Differences(const Snapshot &before, const Snapshot &after);
// Drops the entries whose names start with one of the prefixes.
std::vector<std::wstring> Without(const std::vector<std::wstring> &differences,
                                  const std::vector<std::wstring> &prefixes);

} // namespace snap

// Test helpers on the device's registry: a key's whole subtree read into memory through the
// registry functions themselves, beside the helpers of regfixture.h, which the device's
// registry gives here.
#pragma once
#include <windows.h>
#include <string>
#include "regfixture.h"
#include "regwin.h"

RegSnapshot Snapshot(HKEY root, const std::wstring &key);
// The platform's own regedit run with args to its end.
void RunRegedit(const std::wstring &args);

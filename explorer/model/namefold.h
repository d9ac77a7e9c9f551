// Case folding for the names the model sorts and Find Files matches. The program hands in the
// platform's folding (every letter it knows, not only A to Z); until then, and in the native
// builds, the C library's towlower stands in. No windows.h here.
#pragma once
#include <wchar.h>

typedef wchar_t (*NameFoldProc)(wchar_t c);

// Sets the folding every comparison of names uses (NULL: back to towlower).
void SetNameFold(NameFoldProc fold);
// A character in lower case.
wchar_t FoldChar(wchar_t c);

// Texts of the string table with one blank to fill: the first "%s" is replaced by the given
// text and every other character, '%' included, stands as it is, so a translated text can
// never ask for arguments the caller did not give. No windows.h here.
#pragma once
#include <stddef.h>

// 1 when the filled text fit into out (size characters with the NUL); else out is cut.
int FillText(const wchar_t *pattern, const wchar_t *value, wchar_t *out, size_t size);

// Texts of the string table that carry a name in place of "%s" ("Can't process %s"). The
// text is never used as a format: only "%s" is replaced, everything else stays as it is.
#pragma once
#include <stddef.h>
#include <wchar.h>

// Writes text with name in place of each "%s" into out (room characters with the NUL),
// cut at the end of out when it is longer.
void FillNameText(const wchar_t *text, const wchar_t *name, wchar_t *out, size_t room);

// Adds name to a list of names shown in one message ("a.txt, b.txt"), separated by ", ".
// When it does not fit room characters the list ends in "..." and takes no more names.
void AppendNameList(wchar_t *list, size_t room, const wchar_t *name);

// Paths handed to a program on its command line. Associations write `"%1"` and Wine quotes an
// argument that holds a blank, so a path may arrive in one pair of enclosing quotes.
#pragma once
#include <wchar.h>

// Copies the path of a command line into out (size characters with the NUL): the blanks around
// the text are trimmed and one pair of enclosing double quotes is removed, nothing else. 1 when
// a non-empty path fit; otherwise 0 and out is left empty.
int PathFromCommandLine(const wchar_t *cmdLine, wchar_t *out, int size);

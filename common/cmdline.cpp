// Taking a path from a command line: trimmed, one pair of enclosing quotes removed.
#include "cmdline.h"

static int IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

int PathFromCommandLine(const wchar_t *cmdLine, wchar_t *out, int size) {
    if (out == 0 || size <= 0)
        return 0;
    out[0] = 0;
    if (cmdLine == 0)
        return 0;
    const wchar_t *start = cmdLine;
    while (IsBlank(*start))
        start++;
    const wchar_t *end = start + wcslen(start);
    while (end > start && IsBlank(end[-1]))
        end--;
    // The minimum of 2 keeps a lone quote from counting as both opening and closing one. Blanks
    // inside the quotes stay: `" a"` gives a path starting with a blank.
    if (end - start >= 2 && start[0] == L'"' && end[-1] == L'"') {
        start++;
        end--;
    }
    int length = (int)(end - start);
    // A length equal to size would leave no room for the NUL.
    if (length == 0 || length >= size)
        return 0;
    wmemcpy(out, start, length);
    out[length] = 0;
    return 1;
}

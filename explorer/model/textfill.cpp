// Filling the one blank of a text.
#include "textfill.h"

// Copies the pattern to out and puts the value in at the first "%s"; the value is copied as plain
// characters, so a "%s" inside it is not filled.
int FillText(const wchar_t *pattern, const wchar_t *value, wchar_t *out, size_t size) {
    if (!size)
        return 0;
    size_t at = 0;
    int filled = 0;
    for (const wchar_t *p = pattern; *p; p++) {
        if (!filled && p[0] == L'%' && p[1] == L's') {
            filled = 1;
            p++;
            for (const wchar_t *v = value; *v; v++) {
                // Keeps one place free for the terminator.
                if (at + 1 >= size) {
                    out[at] = 0;
                    return 0;
                }
                out[at++] = *v;
            }
            continue;
        }
        if (at + 1 >= size) {
            out[at] = 0;
            return 0;
        }
        out[at++] = *p;
    }
    out[at] = 0;
    return 1;
}

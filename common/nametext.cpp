// A name put into a text of the string table, without reading the text as a format.
#include "nametext.h"

void FillNameText(const wchar_t *text, const wchar_t *name, wchar_t *out, size_t room) {
    if (!room)
        return;
    size_t n = 0;
    for (; *text && n + 1 < room; text++) {
        if (text[0] == L'%' && text[1] == L's') {
            for (const wchar_t *c = name; *c && n + 1 < room; c++)
                out[n++] = *c;
            text++;
        } else {
            out[n++] = *text;
        }
    }
    out[n] = 0;
}

void AppendNameList(wchar_t *list, size_t room, const wchar_t *name) {
    size_t used = wcslen(list), length = wcslen(name);
    const wchar_t *separator = used ? L", " : L"";
    if (used + wcslen(separator) + length + 4 >= room) {
        if (used + 4 < room && (used < 3 || wcscmp(list + used - 3, L"...")))
            wcscat(list, L"...");
        return;
    }
    wcscat(list, separator);
    wcscat(list, name);
}

// The page texts: lines appended to a fixed buffer, cut (never overrun) when it is full.
#include "wrensi.h"
#include <wchar.h>

void SiTextStart(SiText *t) {
    t->text[0] = 0;
    t->length = 0;
}

void SiTextAdd(SiText *t, const wchar_t *s) {
    if (!s)
        return;
    size_t n = wcslen(s), room = SI_PAGE_CHARS - 1 - t->length;
    if (n > room)
        n = room;
    wmemcpy(t->text + t->length, s, n);
    t->length += n;
    t->text[t->length] = 0;
}

void SiTextLine(SiText *t, const wchar_t *s) {
    SiTextAdd(t, s);
    SiTextAdd(t, L"\r\n");
}

void SiTextNumberLine(SiText *t, uint32_t value) {
    wchar_t number[16];
    SiThousands(value, number, 16);
    SiTextLine(t, number);
}

int SiLineCount(const wchar_t *text) {
    int lines = 1;
    for (const wchar_t *p = text; *p; p++)
        if (p[0] == L'\r' && p[1] == L'\n')
            lines++;
    return lines;
}

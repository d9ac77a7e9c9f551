// Translated texts with values put in. A translation file is outside input: its texts may hold
// any conversions, so they are never handed to a printf-style function. Each conversion of the
// format takes the next value the caller supplied for its kind ("%s" or "%ls" a text; "%d",
// "%i", "%u", "%x" or "%X" a number, with the flags "-" and "0", a width and a precision, as in
// "%.4d"); "%%" is one percent sign. A conversion of any other kind ("%n", "%p", ...), or one
// whose values have run out, is copied as it stands. No windows.h.
#pragma once
#include <stddef.h>

struct TextFillValues {
    const wchar_t *const *texts; // the values of "%s", in order
    unsigned textCount;
    const long *numbers; // the values of "%d" and its kin, in order
    unsigned numberCount;
    unsigned textsUsed; // filled in: how many of each kind the format took
    unsigned numbersUsed;
};

// Writes the text into out, cut to fit chars units with its NUL (chars at least 1). Answers the
// length written.
size_t FillText(wchar_t *out, size_t chars, const wchar_t *format, TextFillValues *values);

// The common case: a format with one text in it.
size_t FillTextWith(wchar_t *out, size_t chars, const wchar_t *format, const wchar_t *text);

// Size and number texts.
#include "sizetext.h"

// Writes the decimal digits of n at out (which has room): the count of digits.
static size_t Digits(uint64_t n, wchar_t *out) {
    wchar_t rev[24];
    size_t k = 0;
    // The test comes last so that 0 still gives one digit.
    do {
        rev[k++] = (wchar_t)(L'0' + n % 10);
        n /= 10;
    } while (n);
    for (size_t i = 0; i < k; i++)
        out[i] = rev[k - 1 - i];
    return k;
}

// The quotient q counts tenths of the unit and is cut, not rounded: 1999 gives 19 and "1.9K",
// 12345 gives 123 and "12K".
int SizeText(uint32_t n, wchar_t *out, size_t size) {
    uint32_t q;
    wchar_t unit;
    if (n >= 1000000000u) {
        q = n / 100000000u;
        unit = L'G';
    } else if (n >= 1000000u) {
        q = n / 100000u;
        unit = L'M';
    } else if (n >= 1000u) {
        q = n / 100u;
        unit = L'K';
    } else {
        q = n;
        unit = L'b';
    }
    uint32_t whole = n >= 1000u ? q / 10 : n;
    uint32_t tenth = n >= 1000u ? q % 10 : 0;
    wchar_t text[SIZE_TEXT_CHARS];
    size_t len = Digits(whole, text);
    // Only a one-digit whole part shows its tenth; plain byte counts below 10 are kept out by the
    // second test.
    if (whole < 10 && n >= 10) {
        text[len++] = L'.';
        text[len++] = (wchar_t)(L'0' + tenth);
    }
    text[len++] = unit;
    if (!out || len + 1 > size) {
        if (out && size)
            out[0] = 0;
        return 0;
    }
    for (size_t i = 0; i < len; i++)
        out[i] = text[i];
    out[len] = 0;
    return 1;
}

int NumberText(uint64_t n, wchar_t *out, size_t size) {
    wchar_t digits[24];
    size_t k = Digits(n, digits);
    // Seven digits need two commas, so 1234567 takes 9 characters.
    size_t len = k + (k > 3 ? (k - 1) / 3 : 0);
    if (!out || len + 1 > size) {
        if (out && size)
            out[0] = 0;
        return 0;
    }
    size_t at = 0;
    for (size_t i = 0; i < k; i++) {
        // A comma goes in where a multiple of three digits remains, but not before the first
        // digit.
        if (i && (k - i) % 3 == 0)
            out[at++] = L',';
        out[at++] = digits[i];
    }
    out[at] = 0;
    return 1;
}

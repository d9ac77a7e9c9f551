// The size text: "b" below a thousand, then K, M and G with one decimal below ten.
#include "sizetext.h"

// Writes the decimal digits of v at out; answers how many.
static size_t PutNumber(unsigned long long v, wchar_t *out) {
    wchar_t digits[24];
    size_t n = 0;
    // The loop runs at least once, so 0 gives "0". Digits come out lowest first and are reversed
    // while copying; no NUL is added.
    do {
        digits[n++] = (wchar_t)(L'0' + v % 10);
        v /= 10;
    } while (v);
    for (size_t i = 0; i < n; i++)
        out[i] = digits[n - 1 - i];
    return n;
}

int SizeText(unsigned long n, wchar_t *out, size_t room) {
    return TotalSizeText(n & 0xFFFFFFFFul, out, room);
}

int TotalSizeText(unsigned long long n, wchar_t *out, size_t room) {
    unsigned long long q = n, whole, tenth = 0;
    wchar_t unit = L'b';
    if (n >= 1000000000ull) {
        q = n / 100000000ull;
        unit = L'G';
    } else if (n >= 1000000ull) {
        q = n / 100000ull;
        unit = L'M';
    } else if (n >= 1000ull) {
        q = n / 100ull;
        unit = L'K';
    }
    if (n >= 1000ull) {
        whole = q / 10;
        tenth = q % 10;
    } else {
        whole = n;
    }
    wchar_t text[SIZE_TEXT_CHARS];
    size_t at = PutNumber(whole, text);
    if (whole < 10 && n >= 10) {
        text[at++] = L'.';
        text[at++] = (wchar_t)(L'0' + tenth);
    }
    text[at++] = unit;
    text[at] = 0;
    if (!out || at + 1 > room) {
        if (out && room)
            out[0] = 0;
        return 0;
    }
    wcscpy(out, text);
    return 1;
}

int NumberText(unsigned long long n, wchar_t *out, size_t room) {
    wchar_t digits[24];
    size_t k = PutNumber(n, digits);
    // One comma for each full three digits after the first digit: 6 digits need 1, 7 need 2.
    size_t len = k + (k > 3 ? (k - 1) / 3 : 0);
    if (!out || len + 1 > room) {
        if (out && room)
            out[0] = 0;
        return 0;
    }
    size_t at = 0;
    for (size_t i = 0; i < k; i++) {
        // A comma goes in when the digits still to come are a multiple of three, except at the
        // very start.
        if (i && (k - i) % 3 == 0)
            out[at++] = L',';
        out[at++] = digits[i];
    }
    out[at] = 0;
    return 1;
}

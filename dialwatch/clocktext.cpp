// Reading the clock's digits out of the formatted time; the "Sort" record's date fields.
#include "clocktext.h"

// Two independent helpers on plain buffers: one picks four digits out of a formatted time, the
// other writes a date into a record at an offset chosen by the platform version. Neither allocates
// or keeps state, so the caller supplies the buffers.
#define SORT_DATE_OFFSET_211 52
#define SORT_DATE_OFFSET_OLD 48

static int IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

int ClockDigitsFromText(const wchar_t *text, size_t length, int digits[CLOCK_DIGITS],
                        int *hideTens) {
    if (!text || length < 4)
        return 0;
    // "9:41": the hour has one digit when the second character is not one.
    int oneDigitHour = !IsDigit(text[1]);
    // Positions of the four digits in the text. "09:41" is read at 0, 1, 3, 4; "9:41" at 0, 0, 2,
    // 3, giving 9, 9, 4, 1. The separator itself is not checked.
    static const size_t kTwoDigit[CLOCK_DIGITS] = {0, 1, 3, 4};
    static const size_t kOneDigit[CLOCK_DIGITS] = {0, 0, 2, 3};
    const size_t *at = oneDigitHour ? kOneDigit : kTwoDigit;
    // A text such as "12:4" passes the length test above but has no character at position 4.
    if (at[CLOCK_DIGITS - 1] >= length)
        return 0;
    // Collected here first, so that a bad character leaves the caller's digits and hideTens
    // untouched.
    int taken[CLOCK_DIGITS];
    for (int i = 0; i < CLOCK_DIGITS; i++) {
        if (!IsDigit(text[at[i]]))
            return 0;
        taken[i] = text[at[i]] - L'0';
    }
    for (int i = 0; i < CLOCK_DIGITS; i++)
        digits[i] = taken[i];
    *hideTens = oneDigitHour;
    return 1;
}

int SortDateOffset(int version211) {
    return version211 ? SORT_DATE_OFFSET_211 : SORT_DATE_OFFSET_OLD;
}

static void PutWord(unsigned char *at, int value) {
    at[0] = (unsigned char)(value & 0xFF);
    at[1] = (unsigned char)((value >> 8) & 0xFF);
}

void SortPutDate(unsigned char record[SORT_RECORD_SIZE], int version211, int year, int month,
                 int day) {
    // The six bytes end at 58 with the larger offset, inside the 60-byte record. The year 2024
    // (0x07E8) is stored as E8 07.
    unsigned char *at = record + SortDateOffset(version211);
    PutWord(at, year);
    PutWord(at + 2, month);
    PutWord(at + 4, day);
}

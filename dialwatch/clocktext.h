// The clock's digits from the formatted time, and the platform calendar's "Sort" record that
// carries the day to open. Plain code without windows.h.
#pragma once
#include <stddef.h>

#define CLOCK_DIGITS 4
#define SORT_RECORD_SIZE 60

// The four digits (hour tens, hour units, minute tens, minute units) of a time text such as
// "9:41" or "09:41". A one-digit hour (the second character is not a digit) gives hideTens 1
// and the hour in both hour places. 1 when every digit taken is '0' to '9'; else 0 and
// nothing is set.
int ClockDigitsFromText(const wchar_t *text, size_t length, int digits[CLOCK_DIGITS],
                        int *hideTens);

// Byte offset of the year in the "Sort" record (month and day follow as 16-bit values).
int SortDateOffset(int version211);
// Writes year, month and day as little-endian 16-bit values into the 60-byte record.
void SortPutDate(unsigned char record[SORT_RECORD_SIZE], int version211, int year, int month,
                 int day);

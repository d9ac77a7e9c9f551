// The short texts of file lists: a byte count in decimal thousands ("7b", "1.2K", "12K",
// "3.0G"), and counts and totals grouped by commas ("1,234,567"). Plain code without windows.h.
#pragma once
#include <stddef.h>
#include <wchar.h>

// Room for any size text with its terminator (a total's "18446744073G" is the longest).
#define SIZE_TEXT_CHARS 16
// Room for any number text with its terminator.
#define NUMBER_TEXT_CHARS 32

// Writes the size text of n into out (room characters with the NUL); 1 when it fit, else out
// is left empty.
int SizeText(unsigned long n, wchar_t *out, size_t room);
// The same for a total of many sizes, which may pass 32 bits ("5.0G", "42G").
int TotalSizeText(unsigned long long n, wchar_t *out, size_t room);
// A count or byte total with commas every three digits from the right; 1 when it fit, else out
// is left empty.
int NumberText(unsigned long long n, wchar_t *out, size_t room);

// The short texts of file lists: a byte count in decimal thousands ("7b", "1.2K", "12K",
// "3.0G"). Plain code without windows.h.
#pragma once
#include <stddef.h>
#include <wchar.h>

// Room for any size text with its terminator ("4294M" is the longest kind of text).
#define SIZE_TEXT_CHARS 16

// Writes the size text of n into out (room characters with the NUL); 1 when it fit.
int SizeText(unsigned long n, wchar_t *out, size_t room);

// The tips file "Proverbs.txt": 8-bit tips separated by NUL bytes. Choosing a tip is kept
// apart from reading the archive so that it can be tried on any buffer. No windows.h here.
#pragma once
#include <stddef.h>

// The part of the tips file that is read.
#define TIP_READ_BYTES 2857
#define TIP_RAND_MAX 32767

// Chooses the tip around the position r / (TIP_RAND_MAX + 1) of the bytes read: the text
// from the NUL before that position up to the next NUL or the end of the bytes. An empty
// pick moves on to the next tip. 1 and the tip's start and length, 0 when there is none.
int TipChoose(const unsigned char *text, size_t bytes, unsigned r, size_t *start, size_t *length);

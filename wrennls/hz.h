// HZ (code page 52936) to GB bytes (code page 936): HZ is 7-bit text in which "~{" ... "~}"
// holds GB2312 pairs written without their high bits, "~~" is a tilde and "~" before a line
// end joins the lines. The platform has no table for it, so the library decodes it itself.
// No windows.h.
#pragma once
#include <stddef.h>
#include <stdint.h>

#define CODE_PAGE_HZ 52936u

// Decodes count HZ bytes into out (room for count bytes is always enough); gives the length.
size_t HzToGb(const uint8_t *in, size_t count, uint8_t *out);

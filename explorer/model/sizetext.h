// The texts of sizes and counts: the short size text in decimal thousands (7b, 1.2K, 3.0G)
// and the number text grouped by commas (1,234,567). No windows.h here.
#pragma once
#include <stddef.h>
#include <stdint.h>

#define SIZE_TEXT_CHARS 16
#define NUMBER_TEXT_CHARS 32

// The size text of a 32-bit byte count; 1 when it fit into out (size characters with NUL).
int SizeText(uint32_t n, wchar_t *out, size_t size);
// A count or byte total with commas every three digits from the right; 1 when it fit.
int NumberText(uint64_t n, wchar_t *out, size_t size);

// The name template of Find Files: a search text without a dot finds names that contain it;
// with a dot it is a base pattern and an extension pattern, each matched against the whole
// base or extension of a name, '*' standing for any run of characters and '?' for one (the
// '?'s that end a pattern also for none).
// Comparison ignores case (the folding of namefold.h). No windows.h here.
#pragma once
#include <stddef.h>

#define NAMEMATCH_TEXT_CHARS 32 // the search text holds at most 31 characters

struct NameMatcher {
    wchar_t text[NAMEMATCH_TEXT_CHARS]; // lower case
    int hasDot;
    wchar_t base[NAMEMATCH_TEXT_CHARS];
    wchar_t ext[NAMEMATCH_TEXT_CHARS];
};

// Prepares the matcher from a search text (cut to 31 characters).
void NameMatchPrepare(NameMatcher *m, const wchar_t *text);
// 1 when the file name matches.
int NameMatches(const NameMatcher *m, const wchar_t *name);

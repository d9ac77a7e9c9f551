// The Find Files name matcher.
#include "namematch.h"
#include <string.h>
#include <wchar.h>
#include "namefold.h"

static void LowerCopy(wchar_t *to, const wchar_t *from, size_t n, size_t size) {
    size_t i = 0;
    for (; i < n && i + 1 < size && from[i]; i++)
        to[i] = FoldChar(from[i]);
    to[i] = 0;
}

void NameMatchPrepare(NameMatcher *m, const wchar_t *text) {
    memset(m, 0, sizeof(*m));
    LowerCopy(m->text, text, NAMEMATCH_TEXT_CHARS - 1, NAMEMATCH_TEXT_CHARS);
    // The last dot splits: "*.tar.gz" gives the base "*.tar" and the extension "gz".
    const wchar_t *dot = wcsrchr(m->text, L'.');
    m->hasDot = dot != 0;
    if (!dot)
        return;
    LowerCopy(m->base, m->text, (size_t)(dot - m->text), NAMEMATCH_TEXT_CHARS);
    LowerCopy(m->ext, dot + 1, NAMEMATCH_TEXT_CHARS, NAMEMATCH_TEXT_CHARS);
}

// Whole-text match of pattern p[0..m) with '*' and '?' against name[0..n), name in any case.
static int PatternMatchesAll(const wchar_t *p, size_t m, const wchar_t *name, size_t n) {
    size_t i = 0, starP = (size_t)-1, starI = 0;
    size_t pi = 0;
    while (i < n) {
        wchar_t c = FoldChar(name[i]);
        if (pi < m && (p[pi] == L'?' || p[pi] == c)) {
            pi++;
            i++;
        } else if (pi < m && p[pi] == L'*') {
            starP = pi++;
            starI = i;
        } else if (starP != (size_t)-1) {
            pi = starP + 1;
            i = ++starI;
        } else {
            return 0;
        }
    }
    while (pi < m && p[pi] == L'*')
        pi++;
    return pi == m;
}

// The '?'s that end a pattern may also stand for nothing (c? matches c as well as cs), so the
// pattern is tried without each number of them.
static int PatternMatches(const wchar_t *p, const wchar_t *name, size_t n) {
    size_t m = wcslen(p), last = m;
    for (;;) {
        if (PatternMatchesAll(p, last, name, n))
            return 1;
        if (!last || p[last - 1] != L'?')
            return 0;
        last--;
    }
}

static int Contains(const wchar_t *lowerText, const wchar_t *name) {
    size_t t = wcslen(lowerText), n = wcslen(name);
    if (t > n)
        return 0;
    for (size_t at = 0; at + t <= n; at++) {
        size_t k = 0;
        while (k < t && FoldChar(name[at + k]) == lowerText[k])
            k++;
        if (k == t)
            return 1;
    }
    return 0;
}

int NameMatches(const NameMatcher *m, const wchar_t *name) {
    if (!m->hasDot)
        return Contains(m->text, name);
    const wchar_t *dot = wcsrchr(name, L'.');
    // A pattern with a dot needs a name with one: "*.*" does not match "readme".
    if (!dot)
        return 0;
    return PatternMatches(m->base, name, (size_t)(dot - name)) &&
           PatternMatches(m->ext, dot + 1, wcslen(dot + 1));
}

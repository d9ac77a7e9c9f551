// The case folding of names.
#include "namefold.h"
#include <wctype.h>

static wchar_t LibraryFold(wchar_t c) {
    return (wchar_t)towlower(c);
}

static NameFoldProc g_fold = LibraryFold;

void SetNameFold(NameFoldProc fold) {
    g_fold = fold ? fold : LibraryFold;
}

// Plain ASCII folds the same everywhere and is most of what a sort compares: it is folded
// here, without a call for every character.
wchar_t FoldChar(wchar_t c) {
    if (c < 0x80)
        return c >= L'A' && c <= L'Z' ? (wchar_t)(c + (L'a' - L'A')) : c;
    return g_fold(c);
}

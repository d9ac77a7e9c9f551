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

wchar_t FoldChar(wchar_t c) {
    return g_fold(c);
}

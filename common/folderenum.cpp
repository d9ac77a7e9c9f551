// Folder listings without the "." and ".." entries.
#include "folderenum.h"

// Reads one entry ahead: FolderEnumFirst and FolderEnumNext both hand out the pending entry
// through NextFound, which fetches the successor before it tests the name. Dot entries therefore
// drop out wherever they stand.
int IsDotName(const wchar_t *name) {
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

static int NextFound(FolderEnum *e, WIN32_FIND_DATAW *out) {
    while (e->hasPending) {
        *out = e->pending;
        // At the last entry this clears hasPending while *out still holds a valid entry.
        e->hasPending = FindNextFileW(e->find, &e->pending) ? 1 : 0;
        if (!IsDotName(out->cFileName))
            return 1;
    }
    return 0;
}

int FolderEnumFirst(FolderEnum *e, const wchar_t *pattern, WIN32_FIND_DATAW *out) {
    e->find = FindFirstFileW(pattern, &e->pending);
    e->hasPending = e->find != INVALID_HANDLE_VALUE;
    if (NextFound(e, out))
        return 1;
    FolderEnumClose(e);
    return 0;
}

int FolderEnumNext(FolderEnum *e, WIN32_FIND_DATAW *out) {
    return NextFound(e, out);
}

void FolderEnumClose(FolderEnum *e) {
    if (e->find != INVALID_HANDLE_VALUE && e->find != NULL)
        FindClose(e->find);
    e->find = INVALID_HANDLE_VALUE;
    e->hasPending = 0;
}

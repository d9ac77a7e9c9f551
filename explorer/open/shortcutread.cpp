// Reading shortcut files: the target and arguments of a shortcut, and the Properties lines
// that name a shortcut's target.
#include "explorer.h"

int ReadShortcutParts(const wchar_t *path, wchar_t *target, int targetSize, wchar_t *args,
                      int argsSize) {
    (void)path;
    (void)target;
    (void)targetSize;
    (void)args;
    (void)argsSize;
    return 0;
}

void AppendShortcutLines(const wchar_t *path, wchar_t *label, wchar_t *value, int size) {
    (void)path;
    (void)label;
    (void)value;
    (void)size;
}

void ReportOpenFailure(const wchar_t *path) {
    (void)path;
}

void UpdateMenuForSelection(void) {}

// The program of an association's command.
#include "assoctext.h"
#include <string.h>
#include <wchar.h>

static const wchar_t kSystemFolder[] = L"\\Windows\\";

// Cuts text at the start of the run of blanks that ends at position at.
static void CutBlanksBefore(wchar_t *text, size_t at) {
    while (at > 0 && text[at - 1] == L' ')
        at--;
    text[at] = 0;
}

static void CopyCut(wchar_t *to, size_t size, const wchar_t *from, size_t n) {
    if (n >= size)
        n = size - 1;
    memcpy(to, from, n * sizeof(wchar_t));
    to[n] = 0;
}

// The glued placeholder: the word before '%' is the prefix and the text before the word the
// program; a program not starting with a backslash lies in the system folder.
static void SplitGlued(wchar_t *cmd, size_t percent, AssocProgram *out) {
    cmd[percent] = 0;
    wchar_t *blank = 0;
    for (size_t i = 0; i < percent; i++)
        if (cmd[i] == L' ')
            blank = cmd + i;
    if (!blank)
        return;
    CopyCut(out->prefix, ASSOC_COMMAND_CHARS, blank + 1, wcslen(blank + 1));
    CutBlanksBefore(cmd, (size_t)(blank - cmd) + 1);
    if (cmd[0] && cmd[0] != L'\\') {
        size_t sys = wcslen(kSystemFolder), n = wcslen(cmd);
        if (sys + n < ASSOC_COMMAND_CHARS) {
            memmove(cmd + sys, cmd, (n + 1) * sizeof(wchar_t));
            memcpy(cmd, kSystemFolder, sys * sizeof(wchar_t));
        }
    }
}

int AssocProgramOf(const wchar_t *command, AssocProgram *out) {
    memset(out, 0, sizeof(*out));
    wchar_t cmd[ASSOC_COMMAND_CHARS];
    size_t n = 0;
    for (size_t i = 0; command[i] && n + 1 < ASSOC_COMMAND_CHARS; i++) {
        if (command[i] == L'"') {
            if (command[i + 1] == L'%')
                out->quoted = 1;
            continue;
        }
        cmd[n++] = command[i];
    }
    cmd[n] = 0;
    if (wchar_t *percent = wcschr(cmd, L'%')) {
        size_t at = (size_t)(percent - cmd);
        if (at > 0 && cmd[at - 1] == L' ')
            CutBlanksBefore(cmd, at);
        else
            SplitGlued(cmd, at, out);
    }
    if (wchar_t *slash = wcschr(cmd, L'/'))
        CutBlanksBefore(cmd, (size_t)(slash - cmd));
    CopyCut(out->program, ASSOC_COMMAND_CHARS, cmd, wcslen(cmd));
    return out->program[0] != 0;
}

// Reading and writing shortcut files: code-page conversion around the shortcut codec. Each
// write puts a whole new file in place and answers 1 only when every byte reached it.
#include "shortcutfile.h"
#include "shortcut.h"
#include "tempbeside.h"

// UTF-16 to the ANSI code page; 0 when it does not fit.
static int ToAnsi(const wchar_t *text, char *out, int size) {
    out[0] = 0;
    // A NULL text counts as empty, which is how missing args reach ShortcutFormatQuoted as no
    // arguments.
    if (text == NULL)
        return 1;
    // The length -1 converts the NUL too, so even an empty text yields 1 and a result of 0 can
    // only mean failure.
    return WideCharToMultiByte(CP_ACP, 0, text, -1, out, size, NULL, NULL) > 0;
}

static int WriteWhole(const wchar_t *file, DWORD disposition, const char *text, size_t length) {
    HANDLE h = CreateFileW(file, GENERIC_WRITE, 0, NULL, disposition, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    DWORD written = 0;
    BOOL ok = WriteFile(h, text, (DWORD)length, &written, NULL) && FlushFileBuffers(h);
    ok = CloseHandle(h) && ok;
    return ok && written == length;
}

// Every shortcut, a new one too, is written whole beside its place and then takes it in one
// step: a program ended half way leaves no shortcut or the old one, never a part of one.
static int WriteText(const wchar_t *file, const char *text, size_t length) {
    if (length == 0)
        return 0;
    wchar_t temp[MAX_PATH];
    if (!CreateTempBeside(file, temp, MAX_PATH))
        return 0;
    if (WriteWhole(temp, TRUNCATE_EXISTING, text, length) &&
        MoveFileExW(temp, file, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 1;
    DeleteFileW(temp);
    return 0;
}

// 1 when a command of these parts fits the readers (SHORTCUT_COMMAND_CHARS).
static int CommandFits(const wchar_t *first, int extra, const wchar_t *second) {
    int n = lstrlenW(first) + extra + (second && second[0] ? 1 + lstrlenW(second) : 0);
    return n < SHORTCUT_COMMAND_CHARS;
}

int WriteShortcutQuoted(const wchar_t *file, const wchar_t *program, const wchar_t *args) {
    char programA[MAX_PATH * 2], argsA[SHORTCUT_MAX_TEXT], text[SHORTCUT_MAX_TEXT];
    if (!CommandFits(program, 2, args) || !ToAnsi(program, programA, sizeof programA) ||
        !ToAnsi(args, argsA, sizeof argsA))
        return 0;
    return WriteText(file, text, ShortcutFormatQuoted(programA, argsA, text, sizeof text));
}

int WriteShortcutCounted(const wchar_t *file, unsigned count, const wchar_t *command) {
    char commandA[SHORTCUT_MAX_TEXT], text[SHORTCUT_MAX_TEXT];
    if (!CommandFits(command, 0, NULL) || !ToAnsi(command, commandA, sizeof commandA))
        return 0;
    return WriteText(file, text, ShortcutFormatCounted(count, commandA, text, sizeof text));
}

int WriteShortcutCommand(const wchar_t *file, const wchar_t *command) {
    char commandA[SHORTCUT_MAX_TEXT], text[SHORTCUT_MAX_TEXT];
    if (!CommandFits(command, 0, NULL) || !ToAnsi(command, commandA, sizeof commandA))
        return 0;
    unsigned count = ShortcutCommandCount(commandA);
    return WriteText(file, text, ShortcutFormatCounted(count, commandA, text, sizeof text));
}

int ReadShortcutCommand(const wchar_t *file, wchar_t *command, int size) {
    if (size <= 0)
        return 0;
    // Emptied before anything else can fail, so that a refused or unreadable file leaves an empty
    // string.
    command[0] = 0;
    HANDLE h = CreateFileW(file, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    char text[SHORTCUT_MAX_TEXT + 1]; // one byte more tells a text that is too long
    DWORD got = 0;
    BOOL ok = ReadFile(h, text, sizeof text, &got, NULL);
    CloseHandle(h);
    unsigned count;
    const char *rest;
    size_t restLen;
    if (!ok || got > SHORTCUT_MAX_TEXT || !ShortcutParse(text, got, &count, &rest, &restLen))
        return 0;
    // An empty command is a success. It has to be answered here, since MultiByteToWideChar reports
    // a zero input length as an error.
    if (restLen == 0)
        return 1;
    int n = MultiByteToWideChar(CP_ACP, 0, rest, (int)restLen, command, size - 1);
    // A failed conversion may have written some characters already, so the buffer is emptied
    // again.
    if (n <= 0) {
        command[0] = 0;
        return 0;
    }
    command[n] = 0;
    return 1;
}

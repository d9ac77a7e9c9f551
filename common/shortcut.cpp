// The shortcut text codec: building and splitting `count#command`.
#include "shortcut.h"
#include <stdio.h>
#include <string.h>

// Builds and splits `count#command` text in buffers the caller owns. The formatters write the
// count with PutCount and then append pieces with Put, which advances the shared position; the
// first piece that does not fit makes the whole call answer 0, and out may then hold partial text.
// ShortcutParse copies nothing: its command points into the input and is valid only as long as
// that text.
static size_t PutCount(unsigned count, char *out, size_t size) {
    char digits[16];
    int n = snprintf(digits, sizeof digits, "%u#", count);
    if (n <= 0 || (size_t)n > size)
        return 0;
    memcpy(out, digits, (size_t)n);
    return (size_t)n;
}

// Appends bytes at *at, keeping room for a NUL; 0 when they do not fit.
static int Put(char *out, size_t size, size_t *at, const char *bytes, size_t n) {
    if (*at + n + 1 > size)
        return 0;
    memcpy(out + *at, bytes, n);
    *at += n;
    out[*at] = 0;
    return 1;
}

size_t ShortcutFormatQuoted(const char *program, const char *args, char *out, size_t size) {
    size_t programLen = strlen(program);
    // The 2 stands for the quotes: the six characters of \a.exe give 8#"\a.exe".
    size_t at = PutCount((unsigned)(programLen + 2), out, size);
    if (at == 0 || !Put(out, size, &at, "\"", 1) || !Put(out, size, &at, program, programLen) ||
        !Put(out, size, &at, "\"", 1))
        return 0;
    if (args != NULL && args[0] != 0 &&
        (!Put(out, size, &at, " ", 1) || !Put(out, size, &at, args, strlen(args))))
        return 0;
    return at;
}

size_t ShortcutFormatCounted(unsigned count, const char *command, char *out, size_t size) {
    size_t at = PutCount(count, out, size);
    if (at == 0 || !Put(out, size, &at, command, strlen(command)))
        return 0;
    return at;
}

unsigned ShortcutCommandCount(const char *command) {
    if (command[0] == '"') {
        const char *close = strchr(command + 1, '"');
        // Blanks inside the quotes do not end the part: "a b" c has its closing quote at index 4,
        // so the count is 5.
        return close ? (unsigned)(close - command + 1) : (unsigned)strlen(command);
    }
    const char *blank = strchr(command, ' ');
    return blank ? (unsigned)(blank - command) : (unsigned)strlen(command);
}

int ShortcutParse(const char *text, size_t len, unsigned *count, const char **command,
                  size_t *commandLen) {
    size_t at = 0;
    unsigned long value = 0;
    while (at < len && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (unsigned)(text[at] - '0');
        // Checked after each digit, so a long run of digits is refused before value can overflow;
        // 1024 passes and 1025 does not.
        if (value > SHORTCUT_MAX_TEXT)
            return 0;
        at++;
    }
    // At least one digit and a "#" are required, but the command may be empty: "5#" is accepted
    // with length 0.
    if (at == 0 || at >= len || text[at] != '#')
        return 0;
    *count = (unsigned)value;
    *command = text + at + 1;
    *commandLen = len - at - 1;
    return 1;
}

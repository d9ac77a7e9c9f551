// The shortcut file (".lnk") of the handheld platform: 8-bit text holding a decimal count, "#"
// and a command whose first `count` characters name the target (quoted when the count covers
// the quotes), then optionally a blank and the arguments. No terminator, no line end.
// This codec works on bytes only; shortcutfile.h converts to and from UTF-16 and reads and
// writes the files.
#pragma once
#include <stddef.h>

enum { SHORTCUT_MAX_TEXT = 1024 }; // the longest shortcut text written or read, in bytes
// The longest command (the text after "#"), in characters with its NUL, that Explorer's
// shortcut readers take and its writers write: a target of up to 259 characters behind the
// card launcher's quoted path and a blank. A reader with less room could not read what a
// writer wrote.
enum { SHORTCUT_COMMAND_CHARS = 320 };

// `N#"program"`, and when args is not empty one blank and args; N = strlen(program) + 2.
// The length written (no NUL counted; a NUL follows when there is room), or 0 when out is
// too small.
size_t ShortcutFormatQuoted(const char *program, const char *args, char *out, size_t size);
// `count#command` with the command as it stands (the card launcher's form puts the target
// right after the quoted launcher). The length written, or 0 when out is too small.
size_t ShortcutFormatCounted(unsigned count, const char *command, char *out, size_t size);
// The count of a typed command: its leading quoted part with both quotes when it starts with
// a quote (all of it when the closing quote is missing), else the text up to its first blank
// (all of it when it has none), 0 when it starts with a blank.
unsigned ShortcutCommandCount(const char *command);
// Splits `digits#command`: 1 with the count and the command's bytes (not NUL-terminated);
// 0 when the text does not start with a decimal count and "#", or the count is too large.
int ShortcutParse(const char *text, size_t len, unsigned *count, const char **command,
                  size_t *commandLen);

// From an association's command to the program that opens a file: quotes removed, the
// placeholder and what follows it cut off (a word glued to the placeholder becomes the
// argument prefix), switches dropped. No windows.h here.
#pragma once
#include <stddef.h>

#define ASSOC_COMMAND_CHARS 260

struct AssocProgram {
    wchar_t program[ASSOC_COMMAND_CHARS];
    wchar_t prefix[ASSOC_COMMAND_CHARS]; // put in front of the argument, or empty
    int quoted;                          // the command held a quote directly before '%'
};

// Splits a command; 1 when a non-empty program remains.
int AssocProgramOf(const wchar_t *command, AssocProgram *out);

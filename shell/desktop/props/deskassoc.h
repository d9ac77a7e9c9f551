// What a shortcut or a document opens with: a shortcut's target split into program and
// parameters, and the program a document's type is associated with.
#pragma once
#include <windows.h>

// Splits a shortcut's target: a quoted program ends at its closing quote, the program at the
// first blank after that, the rest after the blank are the parameters. A program part with
// exactly two quotes keeps only the quoted text; other quotes are removed. path and params
// hold MAX_PATH units. 1 when both parts fit whole; 0 when one of them had to be cut.
int SplitShortcutTarget(const WCHAR *target, WCHAR *path, WCHAR *params);

// The program that opens document (through HKEY_CLASSES_ROOT "." + extension, then the
// class's Shell\Open\Command, split by Explorer's association reader): 1 with the program
// (without the command's switches) in program and the document (quoted when the command
// quotes its placeholder, behind a word glued to the placeholder) in params, both MAX_PATH
// units; 0 when there is none or the result would not fit.
int ProgramForDocument(const WCHAR *document, WCHAR *program, WCHAR *params);

// Composing, writing and removing associations (extensions are given without their dot).
#pragma once
#include <windows.h>

#define ASSOC_NAME_CHARS 200 // extension and class names

// The class of an extension: the one it has, else "<ext>file" in lower case, or "ML" and that
// when a key of that name exists.
void ComposeClass(const wchar_t *ext, wchar_t *cls, int size);
// The command of a program: quoted when it holds a blank, then " "%1"" or " %1" (" file:%1"
// for iexplore.exe).
void ComposeCommand(const wchar_t *program, int quotes, wchar_t *command, int size);
void WriteAssociation(const wchar_t *ext, const wchar_t *cls, const wchar_t *command);
// Deletes the extension's key, and its class only when no other extension still uses it.
void RemoveAssociation(const wchar_t *ext);

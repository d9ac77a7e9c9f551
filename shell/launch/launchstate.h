// The launching module's own state, shared by its pieces: the shell's host record and the
// text source over the string table and the device's files.
#pragma once
#include "launch.h"
#include "launchtext.h"

extern LaunchHost g_launch;

// The string table and file tests for the text side, with the host's platform flags.
void LaunchTextSource(LaunchText *t);
// 1 when a file (not a folder) exists at path.
int LaunchFileExists(const wchar_t *path);
// A built-in icon of the shell (through the host's loader when it has one).
HICON LaunchBuiltInIcon(int id);

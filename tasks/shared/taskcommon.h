// Pieces both task programs use: the settings record, the visible desktop, the input-panel
// button, tooltips for tool bars made without them, and walks over the tasks.
#pragma once
#include <windows.h>
#include "nlsbind.h"
#include "ceplatform.h"
#include "taskwalk.h"

// The suite key's settings record, read whole (132 bytes): 1 when it was there.
int ReadShellSettings(ShellSettings *settings);
// The platform's input-panel button: hidden, remembering whether it was visible (*shown is
// 1 or 0), and shown again when it was.
void HideSipButton(int *shown);
void RestoreSipButton(int *shown);
// Item n of a list string (NUL-separated items ending with an empty one) into out (chars
// units, cut to fit); empty when the list is shorter.
void ListStringItem(UINT listString, int n, wchar_t *out, int chars);
// Tooltips for a tool bar made without them: one tool per button with its text.
HWND AddToolTips(HWND toolbar, const int *commands, const wchar_t *const *texts, int count);
// A walk under the given rules: the cursor window's title and the shell's window looked up.
void StartTasksWalk(TaskWalk *walk, const TaskRules *rules, HWND own);
// The program file of a window's process; 0 when it cannot be read.
int WindowProgramFile(HWND window, wchar_t *path, DWORD chars);

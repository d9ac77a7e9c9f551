// Reading a window's attributes for the task predicate: the part of the task test that asks
// the window system. Shared by the library's task helpers and the task programs.
#pragma once
#include <windows.h>
#include "taskrule.h"

// One walk over the top-level windows: the rules, the cursor window's title and the windows
// that the rules may exclude (the shell's main window, the asking program's own window).
struct TaskWalk {
    const TaskRules *rules;
    wchar_t cursorTitle[TASK_TEXT_CHARS];
    HWND shell;
    HWND own;
};

// Reads class, title, visibility, parent and size of the window.
void ReadTaskFacts(const TaskWalk *walk, HWND window, TaskFacts *facts);
// 1 when the window is a task under the walk's rules; its title as listed ("VB Form" for an
// untitled form) goes to title (TASK_TEXT_CHARS units) when given.
int IsTask(const TaskWalk *walk, HWND window, wchar_t *title);

// Which top-level windows count as tasks: one predicate over a window's attributes, with the
// small differences between switching, listing, the task list and the task box given as
// rules. Plain data, no windows.h, so it can be built and tested anywhere.
#pragma once
#include <wchar.h>

// Titles and class names are read up to this many characters (with the NUL).
#define TASK_TEXT_CHARS 64

// What a window must show to count: visible, or hidden but titled "Performance Monitor".
#define TASK_VISIBLE 0
#define TASK_VISIBLE_OR_MONITOR 1

// How the input-panel button's class "MS_SIPBUTTON" is recognised.
#define TASK_SIP_NOT_CHECKED 0
#define TASK_SIP_EXACT_CASE 1
#define TASK_SIP_ANY_CASE 2

struct TaskRules {
    int visibility;   // TASK_VISIBLE or TASK_VISIBLE_OR_MONITOR
    int namesVbForms; // an untitled "frmMain" window (any case) is titled "VB Form"
    int needsSize;    // the window rectangle has a non-zero width and height
    int sipButton;    // TASK_SIP_...
    int skipsShell;   // the suite shell's main window is no task
};

// What is known of one window; the reader fills it, the predicate may retitle it.
struct TaskFacts {
    wchar_t cls[TASK_TEXT_CHARS];
    wchar_t title[TASK_TEXT_CHARS];
    int visible;
    int hasParent;
    long width;
    long height;
    int isShell; // the suite shell's main window
    int isOwn;   // the asking program's own window
};

// Switching (GoToTask), listing (GetTopTask), the task list and the task box.
extern const TaskRules kSwitchTaskRules;
extern const TaskRules kListTaskRules;
extern const TaskRules kTaskListRules;
extern const TaskRules kTaskBoxRules;

// 1 when the window counts as a task under the rules; cursorTitle is the title of the
// platform's cursor window, which never counts. An untitled form gets its title in facts.
int IsTaskWindow(const TaskRules *rules, const wchar_t *cursorTitle, TaskFacts *facts);
// Comparison of two texts with the ASCII letters folded: 0 when equal.
int TaskTextCompareFolded(const wchar_t *a, const wchar_t *b);

// Reading a window's attributes for the task predicate.
#include "taskwalk.h"

void ReadTaskFacts(const TaskWalk *walk, HWND window, TaskFacts *facts) {
    // Both texts start empty, so a failed read leaves an empty string and not stack contents from
    // IsTask.
    facts->cls[0] = facts->title[0] = 0;
    GetClassNameW(window, facts->cls, TASK_TEXT_CHARS);
    GetWindowTextW(window, facts->title, TASK_TEXT_CHARS);
    facts->cls[TASK_TEXT_CHARS - 1] = facts->title[TASK_TEXT_CHARS - 1] = 0;
    facts->visible = IsWindowVisible(window) ? 1 : 0;
    facts->hasParent = GetParent(window) != NULL;
    RECT r = {0, 0, 0, 0};
    if (!GetWindowRect(window, &r))
        r.left = r.top = r.right = r.bottom = 0;
    facts->width = r.right - r.left;
    facts->height = r.bottom - r.top;
    // A NULL shell or own in the walk matches no window.
    facts->isShell = walk->shell && window == walk->shell;
    facts->isOwn = walk->own && window == walk->own;
}

int IsTask(const TaskWalk *walk, HWND window, wchar_t *title) {
    TaskFacts facts;
    ReadTaskFacts(walk, window, &facts);
    if (!IsTaskWindow(walk->rules, walk->cursorTitle, &facts))
        return 0;
    // Copied after the predicate has run, because it may retitle the window; title stays untouched
    // when the answer is 0.
    if (title)
        lstrcpynW(title, facts.title, TASK_TEXT_CHARS);
    return 1;
}

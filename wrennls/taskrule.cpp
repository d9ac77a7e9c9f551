// The task predicate: one set of tests over a window's attributes, switched by the rules.
#include "taskrule.h"

// Decides whether a window counts as a task through one chain of tests, which each rule set tunes
// for its caller. IsTaskWindow works on facts gathered beforehand and leaves at the first test
// that excludes the window, asking IsSipButton and IsShown where the strictness varies. It may
// also fill in an empty title, so the facts are output as well as input.
static const wchar_t kVbFormClass[] = L"frmMain";
static const wchar_t kVbFormTitle[] = L"VB Form";
static const wchar_t kSipButtonClass[] = L"MS_SIPBUTTON";
static const wchar_t kMonitorTitle[] = L"Performance Monitor";

const TaskRules kSwitchTaskRules = {TASK_VISIBLE, 0, 0, TASK_SIP_NOT_CHECKED, 1};
const TaskRules kListTaskRules = {TASK_VISIBLE_OR_MONITOR, 1, 1, TASK_SIP_EXACT_CASE, 1};
const TaskRules kTaskListRules = {TASK_VISIBLE, 1, 1, TASK_SIP_ANY_CASE, 0};
const TaskRules kTaskBoxRules = {TASK_VISIBLE, 1, 1, TASK_SIP_EXACT_CASE, 1};

static wchar_t FoldAscii(wchar_t c) {
    // Folds A to Z only, so other letters must match exactly and the result does not depend on the
    // locale.
    return c >= L'A' && c <= L'Z' ? (wchar_t)(c - L'A' + L'a') : c;
}

int TaskTextCompareFolded(const wchar_t *a, const wchar_t *b) {
    for (;; a++, b++) {
        wchar_t x = FoldAscii(*a), y = FoldAscii(*b);
        if (x != y)
            return x < y ? -1 : 1;
        // The characters are equal here, so one zero means both strings have ended.
        if (!x)
            return 0;
    }
}

static int IsSipButton(const TaskRules *rules, const wchar_t *cls) {
    if (rules->sipButton == TASK_SIP_EXACT_CASE)
        return wcscmp(cls, kSipButtonClass) == 0;
    if (rules->sipButton == TASK_SIP_ANY_CASE)
        return TaskTextCompareFolded(cls, kSipButtonClass) == 0;
    return 0;
}

static int IsShown(const TaskRules *rules, const TaskFacts *facts) {
    if (facts->visible)
        return 1;
    return rules->visibility == TASK_VISIBLE_OR_MONITOR &&
           TaskTextCompareFolded(facts->title, kMonitorTitle) == 0;
}

int IsTaskWindow(const TaskRules *rules, const wchar_t *cursorTitle, TaskFacts *facts) {
    // Must come before the empty-title test, which would otherwise drop these forms. The title
    // buffer needs room for 8 characters, and the name stays even if a later test excludes the
    // window.
    if (rules->namesVbForms && !facts->title[0] &&
        TaskTextCompareFolded(facts->cls, kVbFormClass) == 0)
        wcscpy(facts->title, kVbFormTitle);
    if (facts->isOwn || facts->hasParent)
        return 0;
    if (rules->needsSize && (facts->width == 0 || facts->height == 0))
        return 0;
    // A NULL cursorTitle skips the comparison, which is otherwise exact in case.
    if (!facts->title[0] || (cursorTitle && wcscmp(facts->title, cursorTitle) == 0))
        return 0;
    if (IsSipButton(rules, facts->cls))
        return 0;
    if (!IsShown(rules, facts))
        return 0;
    return !(rules->skipsShell && facts->isShell);
}

// WrenTasks, the full-screen task list: its state, identifiers and parts.
#pragma once
#include <windows.h>
#include "taskcommon.h"
#include "tasklistres.h"

#define TASKS_CLASS L"MrlTasks"
#define TASKS_TITLE L"Wren Tasks"
#define TASKS_TOOLS_CLASS L"TaskTools"

// Commands of the tool windows.
#define CMD_RUN 41001
#define CMD_CLOSE_TASK 41002
#define CMD_HELP 41003
#define CMD_EXIT 41004

#define TASKS_STRIP_HEIGHT 44
#define TASKS_TOOL_WIDTH 79
#define TASKS_ICON_SIZE 32

// Settings bits the list reads.
#define SET8_SHORTCUT_SOUND 0x0001
#define SET26_DOUBLE_TAP 0x8000

// String numbers.
#define STR_TOOL_TIPS 1683
#define STR_DESKTOP_PROGRAM 1382
#define STR_PLATFORM_SHELL 1383
#define STR_SHORTCUT_SOUND 1385

struct TaskListState {
    HINSTANCE instance;
    HWND main, list, strip, leftTools, rightTools, picture, leftBar, rightBar;
    HIMAGELIST images;
    ShellSettings settings;
    DWORD screen[2];
    BYTE color, version211, version30;
    int mode;     // CMD_RUN or CMD_CLOSE_TASK
    int selected; // the entry last selected, -1 for none
    int sipButtonShown;
    int acting; // a task is being closed (its question or "Nuke It?" may be open)
};

extern TaskListState g_tl;

int CreateTaskListWindows(void);
void LayOutTaskList(void);
void ShowMode(void);
void FillTaskList(void);
void ActOnSelected(void);

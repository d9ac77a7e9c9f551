// Jobtray, the task box: its state, identifiers and parts.
#pragma once
#include <windows.h>
#include "taskcommon.h"
#include "taskboxres.h"

#define BOX_TITLE L"Jobtray"

// Tool bar commands.
#define CMD_BOX_RUN 42002
#define CMD_BOX_CLOSE_TASK 42003
#define CMD_BOX_MARLIN 42004
#define CMD_BOX_CAPTURE 42005
#define CMD_BOX_CLOSE 42006
#define CMD_BOX_EXPLORER 42007
// The box's own command for Close all (a drag off Close Task).
#define BOX_CMD_CLOSE_ALL 42100

// Settings bits the box reads.
#define SET8_CAPTURE 0x2000
#define SET26_BATTERY_GAUGE 0x0008
#define SET26_MEMORY_GAUGE 0x0010

// String numbers.
#define STR_BOX_TOOLS_CLASS 1577
#define STR_BOX_TIPS 1681
#define STR_CAPTURE_TIP 1013
#define STR_BATTERY 1380
#define STR_MEMORY 1381
#define STR_CLOSE_ALL_TEXT 1677
#define STR_DESKTOP_EXPLORER 1481

// The task lines: a text of at most this many characters is collected, in a buffer of
// BOX_TEXT_UNITS; the handle list holds BOX_MAX_TASKS lines.
#define BOX_TEXT_COLLECT 900
#define BOX_TEXT_UNITS 1024
#define BOX_MAX_TASKS 64

struct TaskBoxState {
    HINSTANCE instance;
    HWND box, list, toolWindow, toolbar;
    HFONT listFont;
    HBRUSH faceBrush;
    WNDPROC listProc;
    ShellSettings settings;
    BYTE color, version211, version30;
    wchar_t text[BOX_TEXT_UNITS];
    HWND tasks[BOX_MAX_TASKS];
    int taskCount;
    int mode;    // CMD_BOX_RUN or CMD_BOX_CLOSE_TASK
    int pressed; // the tool button last pressed
    int acting;  // an act (closing tasks, a question) is under way
    int closing;
    int buttonCount;
    HBITMAP saved; // the screen under the box
    RECT savedRect;
};

extern TaskBoxState g_box;

int CreateBoxTools(void);
void ShowBox(void);
// The list shows its text from the first line.
void ScrollListToTop(void);
void CloseBox(void);
void SetBoxMode(int mode);
void OnBoxCommand(int command);
void OnListTapped(void);
void CloseAllTasks(void);
int CollectTaskLines(void);

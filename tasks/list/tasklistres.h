// Resource and control identifiers of WrenTasks.
#pragma once

#define IDI_TASKS 100
#define IDB_TASK_TOOLS_COLOUR 101
#define IDB_TASK_TOOLS_GREY 2063
#define IDB_TASK_PICTURE 2062
#define IDC_TASK_LIST 2114
#define IDC_TASK_PICTURE 2001
#define IDC_TASK_LEFT_BAR 1
#define IDC_TASK_RIGHT_BAR 2

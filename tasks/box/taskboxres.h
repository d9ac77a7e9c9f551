// Resource and control identifiers of Jobtray.
#pragma once

#define IDD_TASK_BOX 2141
#define IDC_BOX_LIST 2129
#define IDC_BOX_BATTERY 1064
#define IDC_BOX_BATTERY_BAR 2072
#define IDC_BOX_MEMORY 1065
#define IDC_BOX_MEMORY_BAR 2115
#define IDB_BOX_TOOLS_GREY 2046
#define IDB_BOX_TOOLS_COLOUR 2047
#define IDC_BOX_TOOLBAR 1

// The box's own copy of the "Nuke It?" question, laid out as the library's.
#define IDD_BOX_NUKE 1062
#define IDC_BOX_NUKE_TEXT 2111
#define IDC_BOX_NUKE_IT 1063
#define IDC_BOX_NUKE_CANCEL_ALT 1607
#define IDC_BOX_NUKE_OTHER 1040

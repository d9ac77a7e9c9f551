// Resource and control numbers of the task helpers' dialog (shared with its .rc file).
#pragma once

// The "Nuke It?" dialog: its resource and caption string, text and controls.
#define IDD_NUKE_IT 1062
#define IDC_NUKE_TEXT 2111
#define IDC_NUKE_IT 1063
#define IDC_NUKE_CANCEL_ALT 1607
#define IDC_NUKE_OTHER 1040

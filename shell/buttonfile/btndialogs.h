// Resource identifiers of the button file's dialog "Which is it?", asked before the Recycle
// Bin is deleted. Identifiers are the string numbers of their texts.
#pragma once

#define IDD_BTN_WHICH 1042
#define IDC_BTN_WHICH_TEXT 1043
#define IDC_BTN_WHICH_EMPTY 1044
#define IDC_BTN_WHICH_DELETE 1045
#define IDC_BTN_WHICH_CANCEL 1607

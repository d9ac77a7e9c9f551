// Resource and control identifiers of Pictor: the full-screen View dialog and the loading
// progress dialog.
#pragma once

#define IDD_VIEW 2136
#define IDC_VIEW_TEXT 2075
#define IDD_LOADING 1643
#define IDC_LOADING_BAR 1018
#define IDC_LOADING_CANCEL 1607

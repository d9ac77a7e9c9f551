// Resource numbers of the control-panel host.
#pragma once
#define IDD_UNAVAILABLE 100
#define IDC_UNAVAILABLE_TEXT 101

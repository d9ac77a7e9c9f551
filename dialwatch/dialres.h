// Resource and control identifiers of the desk clock.
#pragma once

#define IDI_DIALWATCH 112
#define IDD_CLOCK 2036
#define IDC_HOUR_TENS 2028
#define IDC_HOUR_UNITS 2027
#define IDC_COLON 2025
#define IDC_MINUTE_TENS 2031
#define IDC_MINUTE_UNITS 2030
#define IDC_CALENDAR 2024

#define IDB_FRAME 2001
#define IDB_WEEKDAYS 2003
#define IDB_COLON 2004
#define IDB_DIGIT_0 2006

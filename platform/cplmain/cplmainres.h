// Resource identifiers of the device's main control-panel file.
#pragma once

// Numbers by which the applet code finds its icons, dialogs and controls.
#define IDI_CPL_POWER 101
#define IDI_CPL_OWNER 102
#define IDI_CPL_CLOCK 103

#define IDD_POWER 200
// The two power source buttons must stay neighbours: CheckRadioButton clears the whole range from
// the first to the second.
#define IDC_POWER_AC 201
#define IDC_POWER_BATTERY 202
#define IDC_POWER_LEVEL 203
#define IDC_POWER_LEVEL_TEXT 204
#define IDC_POWER_CHARGING 205
#define IDC_POWER_IDLE 206
#define IDC_POWER_STATUS 207

#define IDD_OWNER 300
#define IDC_OWNER_NAME 301
#define IDC_OWNER_COMPANY 302
#define IDC_OWNER_PHONE 303
#define IDC_OWNER_NOTES 304

#define IDD_CLOCK 400
#define IDC_CLOCK_DATE 401
#define IDC_CLOCK_TIME 402
#define IDC_CLOCK_ZONE 403

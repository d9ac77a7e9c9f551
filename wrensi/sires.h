// Resource and control numbers of the information applet; control numbers of texts equal the
// string numbers of those texts.
#pragma once
#define IDI_WRENSI 120
#define IDD_SYSINFO 1122
#define IDC_SI_TABS 2128
#define IDC_SI_LABELS 2131
#define IDC_SI_VALUES 2132
#define IDC_SI_IDLE 2110
#define IDC_SI_MINUTES 1127
#define IDC_SI_COMPACT 1126
#define IDC_SI_USED_TIME 1123
#define IDC_SI_HOURS_EDIT 2133
#define IDC_SI_HOURS 1128
#define IDC_SI_ENABLE 1129
#define IDC_SI_NOTIFY 1130
#define IDC_SI_SHOW 1131
#define IDC_SI_AUTO_B 1132
#define IDC_SI_RECH_F 1133
#define IDC_SI_RECHARGE 2090
#define IDC_SI_AC_TIME 1124
#define IDC_SI_SQUIRT 1125

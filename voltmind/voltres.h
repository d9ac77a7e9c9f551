// Resource numbers of the battery watch.
#pragma once
#define IDI_VOLTMIND 112
#define IDD_VOLT_NOTICE 100
#define IDC_VOLT_NOTICE_TEXT 2032

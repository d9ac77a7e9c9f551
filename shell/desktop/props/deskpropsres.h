// The controls of the Button Properties dialog (their numbers are the string numbers of their
// texts, where they have one).
#pragma once

#define IDD_PROPS 1032
#define IDC_PROPS_APP_GROUP 1033
#define IDC_PROPS_SHORTCUTS 2081
#define IDC_PROPS_APP 2093
#define IDC_PROPS_APP_BROWSE 1036
#define IDC_PROPS_ICON 2074
#define IDC_PROPS_DOC_GROUP 1034
#define IDC_PROPS_DOC 2094
#define IDC_PROPS_DOC_BROWSE 1037
#define IDC_PROPS_NAME_GROUP 1035
#define IDC_PROPS_NAME 2095
#define IDC_PROPS_OK 1606
#define IDC_PROPS_CANCEL 1607

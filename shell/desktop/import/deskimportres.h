// The controls of the dialog "Import from Start Menu" (their numbers are the string numbers
// of their texts).
#pragma once

#define IDD_IMPORT 1731
#define IDC_IMPORT_EVERYTHING 1732
#define IDC_IMPORT_SINCE 1733
#define IDC_IMPORT_DATE 1002
#define IDC_IMPORT_PRESERVE 1734
#define IDC_IMPORT_AUTO 1735
#define IDC_IMPORT_OK 1606
#define IDC_IMPORT_CANCEL 1607

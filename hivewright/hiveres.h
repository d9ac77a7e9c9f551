// Resource and control numbers of the registry editor. Control numbers equal the string
// numbers of their texts.
#pragma once

#define IDI_HIVEWRIGHT 309

// Main dialog "Registry Properties".
#define IDD_HIVE_MAIN 1584
#define IDC_KEY_LIST 2205
#define IDC_VALUE_LIST 2206
#define IDC_KEY_LABEL 1585
#define IDC_VALUE_LABEL 1586
#define IDC_TYPE_LABEL 1587
#define IDC_DATA_EDIT 2212
#define IDC_SET 1588
#define IDC_NEW 1589
#define IDC_DELETE 1590
#define IDC_IMPORT 1591
#define IDC_EXPORT 1592
#define IDC_CLOSE 1593

// New Registry Entry.
#define IDD_HIVE_NEW 1642
#define IDC_NEW_NAME 2221
#define IDC_NEW_NAME_LABEL 1611
#define IDC_NEW_KEY 1612
#define IDC_NEW_VALUE 1613
#define IDC_NEW_DWORD 1614
#define IDC_NEW_STRING 1615
#define IDC_OK 1606
#define IDC_CANCEL 1607

// The file dialog of Import and Export.
#define IDD_HIVE_FILE 122
#define IDC_FILE_LIST 1016
#define IDC_FILE_LABEL 1017
#define IDC_FILE_NAME 2207

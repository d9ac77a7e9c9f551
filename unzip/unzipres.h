// Resource and control numbers of UnZip. Control numbers equal the string numbers of their
// texts where they have one.
#pragma once

// "Zip Extract", the main dialog.
#define IDD_UNZIP_MAIN 286
#define IDC_UNZIP_LIST 2226
#define IDC_UNZIP_EXTRACT 1631
#define IDC_UNZIP_VIEW 2230
#define IDC_UNZIP_CANCEL 1607

// "Are You Sure?", the overwrite question.
#define IDD_UNZIP_ASK 1038
#define IDC_UNZIP_ASK_TEXT 2111
#define IDC_UNZIP_YES 1608
#define IDC_UNZIP_NO 1609
#define IDC_UNZIP_YES_TO_ALL 1040

// "Processing", shown while entries are extracted.
#define IDD_UNZIP_PROCESSING 1657
#define IDC_UNZIP_PROCESSING_TEXT 2208

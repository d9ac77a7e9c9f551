// Resource numbers of the Browse dialog and the list images it shares with the programs that
// carry it. Control numbers equal the string numbers of their texts where they have one.
#pragma once

#define IDD_BROWSE 2144
#define IDC_BROWSE_HEADER 2092
#define IDC_BROWSE_LIST 2228
#define IDC_BROWSE_NAME 2229
#define IDC_BROWSE_OK 1606
#define IDC_BROWSE_CANCEL 1607

// The 16-pixel list images: a document, a folder, a program, the way up.
#define IDI_BROWSE_DOCUMENT 2224
#define IDI_BROWSE_FOLDER 2225
#define IDI_BROWSE_PROGRAM 2226
#define IDI_BROWSE_PARENT 2227

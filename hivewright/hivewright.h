// The registry editor's browse state and the pieces of its user interface: the frame and
// start-up (hivewright.cpp), the main dialog (hivemain.cpp), New Registry Entry
// (hivenew.cpp), the file dialog (hivefile.cpp) and the dialog set-up they share (hivedlg.cpp).
#pragma once
#include <windows.h>
#include "nlsbind.h"
#include "hiveres.h"

#define HIVE_CLASS L"MrlHivewright"
#define HIVE_TITLE L"Wren Hivewright"

// Limits of the browse state.
#define HIVE_LEVELS 16       // levels of the browse path, counting the root
#define HIVE_NAME_CHARS 256  // a name slot: the longest key name the registry allows, 255
#define HIVE_DATA_BYTES 8192 // the value on show, and the edit text for Set
#define HIVE_EDIT_CHARS 4095 // characters Set takes from the edit
#define HIVE_FILE_CHARS 32   // the file name from the file dialog, 31 and the terminator
#define HIVE_VALUE_NAME_CHARS 16384

// Help topics of the dialogs.
#define HELP_MAIN 34
#define HELP_IMPORT 18
#define HELP_EXPORT 19
#define HELP_NEW 32

// String numbers.
#define STR_HIVE_ROOT_FIRST 1649 // the four root names, in root-table order
#define STR_KEY_LABEL 1585
#define STR_DATA_TYPE 1587
#define STR_CANT_SHOW 1653
#define STR_REG_FOLDER 1654
#define STR_REG_EXTENSION 1655
#define STR_DELETE_KEY_ASK 1648
#define STR_CREATE_FAILED 1660
#define STR_CANT_PROCESS 1658
#define STR_IMPORT_CAPTION 1644
#define STR_EXPORT_CAPTION 1645
#define STR_IMPORT_LABEL 1646
#define STR_EXPORT_LABEL 1647

// Message kinds of ShowMessageD.
#define MSG_KIND_REFUSED 0
#define MSG_KIND_ARE_YOU_SURE 7

enum HiveDeleteTarget { DELETE_TARGET_VALUE = 0, DELETE_TARGET_KEY = 1 };
enum HiveFileMode { FILE_MODE_IMPORT = 0, FILE_MODE_EXPORT = 1 };

struct HiveState {
    HINSTANCE instance;
    HWND frame;
    HWND dialog;
    DWORD sipState;
    // The browse path: open keys and their names, level 0 a root.
    HKEY keys[HIVE_LEVELS];
    wchar_t (*names)[HIVE_NAME_CHARS];
    int root; // the root-table index of level 0
    int depth;
    int deleteTarget;
    BYTE *data; // HIVE_DATA_BYTES, and two bytes more for a terminator
    // The value on show: Set writes only into it, and only when it was read whole.
    int shown;
    DWORD shownType;
    wchar_t shownName[HIVE_VALUE_NAME_CHARS];
    wchar_t fileName[HIVE_FILE_CHARS];
    int fileMode;
    int helpTopic;
};

extern HiveState g_hive;

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK NewEntryProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp);
INT_PTR CALLBACK FileDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp);

// The main dialog's lists, filled again from the current key after New.
HKEY HiveCurrentKey(void);
void HiveFillKeyList(void);
int HiveFillValueList(void);

// Every dialog's set-up: Done button (and the input panel lowered when asked), caption help,
// fonts and texts, and its caption from the string of its own number.
void HiveInitDialog(HWND dialog, int number, int lowerInputPanel);
// What the New Registry Entry and file dialogs share: help, and Cancel or the close request
// ending the dialog without effect. TRUE when the message was handled.
INT_PTR HiveDialogDefault(HWND dialog, UINT message, int command);
// The registry text file of a name: "<program folder>Reg\<name>.reg", in a buffer of cap
// units; 0 (path empty) when it does not fit.
int RegFilePath(const wchar_t *name, wchar_t *path, int cap);
// The folder of the registry text files, with its trailing backslash; 0 when it does not fit.
int RegFolder(wchar_t *folder, int cap);
// 1 when a typed file name stays inside the folder: not empty, and no "\", "/", ":" or "..".
int RegFileNameAllowed(const wchar_t *name);

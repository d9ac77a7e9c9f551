// Snippet, the phrase inserter: a small window on top of all others that never takes the
// focus, listing the phrases of "Phrases.phr" by folder; a tap types a phrase into the
// program that has the focus. The state of the one running window.
#pragma once
#include <windows.h>
#include "nlsbind.h"
#include "phrasetree.h"

#define SNIPPET_TITLE L"Snippet"

// Strings of the table.
#define STR_PARENT 1359
#define STR_CLASS 1597
#define STR_PHRASE_FILE 1598
#define STR_CANT_PROCESS 1658
#define STR_TOOLTIPS 1682

// Message kinds: 7 "Are You Sure?" with Yes and No.
#define MESSAGE_ARE_YOU_SURE 7

// Windows, commands and resources.
#define IDC_TOOLBAR 1000
#define IDC_PHRASES 1001
#define CMD_INSERT 2000
#define CMD_DELETE 2001
#define CMD_PROPERTIES 2002
#define CMD_CUT 2003
#define CMD_PASTE 2004
#define CMD_NEW_PHRASE 2005
#define CMD_NEW_FOLDER 2006
#define CMD_CLOSE 2007
#define SNIPPET_BUTTONS 8
#define IDB_TOOLS 2018
#define IDB_ITEMS 2044
#define IDD_PHRASE 1661
#define IDD_FOLDER 1663
#define IDC_TITLE 104
#define IDC_TEXT 105

// The window and list geometry.
#define SNIPPET_WIDTH 200
#define SNIPPET_HEIGHT 215
#define SNIPPET_TOP_30 26
#define SNIPPET_COLUMN 170
#define SNIPPET_BACKGROUND 26
#define SNIPPET_ITEM_CHARS 128
#define PIC_FOLDER 2
#define PIC_PARENT 4
#define PIC_PHRASE 5

// What a tap on an item does.
enum TapMode {
    TAP_INSERT = CMD_INSERT,
    TAP_DELETE = CMD_DELETE,
    TAP_PROPERTIES = CMD_PROPERTIES,
    TAP_CUT = CMD_CUT,
};

struct SnippetState {
    HINSTANCE instance;
    HWND main, toolbar, list, tooltips;
    WNDPROC listProc;
    HIMAGELIST pictures;
    wchar_t className[32];
    wchar_t path[MAX_PATH];
    uint8_t current;    // the folder shown
    uint8_t parent;     // the folder that holds it
    uint8_t nextFolder; // the number of the next folder record written
    uint32_t bufferSize;
    PhraseCut cut;
    int tapMode;
    int pressed;
    DWORD screenSize[2];
    BYTE version30;
    int top; // the window's y
};

extern SnippetState g_snip;

// snippetlist.cpp: the phrase list, its filling and its taps.
int SnippetMakeList(void);
void SnippetFill(void);

// snippettaps.cpp: what a tap on an item does in each mode, and the tool commands.
void SnippetTap(int32_t value);
void SnippetSetTapMode(int mode);
void SnippetPaste(void);
void SnippetNewPhrase(void);
void SnippetNewFolder(void);
// Shows the failure to change the phrase file.
void SnippetReportFailure(HWND owner);

// snippetdialog.cpp: the phrase and folder dialogs; record is the one edited, or null for a
// new one. 1 when the dialog ended with a record written.
int SnippetRunDialog(int templateId, const PhraseRecord *record);

// The main window shown again without taking the focus.
void SnippetShow(void);

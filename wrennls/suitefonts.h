// The suite fonts inside the library: the thirteen handles of usages 4 to 16 made by the last
// MakeMarlinFontsD, and the choice of a dialog child's font by its class and style.
#pragma once
#include "wrennls.h"

// The handle of a font usage (4 to 16); NULL before MakeMarlinFontsD or for other usages.
HFONT SuiteFont(int usage);

// The font usage of a dialog child of class cls (compared without regard to case) and window
// style; previous is the usage chosen for the child before it (0 for none), which classes
// without a font of their own keep. Returns 0 when no usage is chosen yet.
int ChildFontUsage(const WCHAR *cls, DWORD style, int previous);

// Font usages of dialog children.
#define FONT_USAGE_DIALOG_LIST 9
#define FONT_USAGE_DIALOG_COMBO 10
#define FONT_USAGE_DIALOG_EDIT 11
#define FONT_USAGE_DIALOG_BUTTON 12
#define FONT_USAGE_DIALOG_CHECK 13
#define FONT_USAGE_DIALOG_RADIO 14
#define FONT_USAGE_DIALOG_GROUP 15
#define FONT_USAGE_DIALOG_TEXT 16

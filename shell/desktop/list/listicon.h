// The icons of the desktop's items.
#pragma once
#include <windows.h>
#include "btnfile.h"

#define ICON_CLOCK 2147
#define ICON_CTLPNL 2149
#define ICON_EXPLORER 2151
#define ICON_FOLDER 2153
#define ICON_PARENT 2158
#define ICON_RECYCLE 2159
#define ICON_RECYFULL 2160
#define ICON_HIVEWRIGHT 2222
#define ICON_TASKS 2165
#define ICON_TOOLBAR 2166
#define ICON_EXPFOLD 2223
#define ICON_MYCOMP 315

// The 32-pixel icon an icon file offers the desktop, checked before use; NULL when it has none.
HICON IconFromIcoFile(const WCHAR *path);
// A built-in icon, from its override file when one exists.
HICON BuiltinIconOf(UINT id);
// The icon of a whole record.
HICON RecordIcon(ButtonFile *bf, const ButtonRecord *rec);
// A 16 x 16 copy of a 32 x 32 icon with hot spot (8, 8).
HICON ShrinkIcon(HICON icon);

// The Themes page's state: the live colour table, the entry edited with its hue, saturation
// and value, the recent colours, the theme loaded and the themes listed.
#pragma once
#include "themesapp.h"

struct ThemesPage {
    HWND page, chooser;
    uint32_t table[COLOR_TABLE_SIZE];
    uint32_t recent[RECENT_COUNT];
    LoadedTheme *theme;
    int entry;
    Hsv hsv;
    int dragging;   // the strip being dragged, or 0
    int infoButton; // the button reads "Info" (a package is loaded)
    int files, fileRoom;
    wchar_t (*file)[MAX_PATH]; // the listed themes' files, extension kept (grows as listed)
};

extern ThemesPage g_tp;

// themepaint.cpp: the owner-drawn swatch, strips, preview, recent colours and chooser button.
void ThemesDrawItem(const DRAWITEMSTRUCT *item);
// The preview's colour entry under a point of the preview control, or -1.
int PreviewEntryAt(HWND preview, POINT at);
void FreePreview(void);

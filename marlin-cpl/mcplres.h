// Resource and control numbers of the shell-properties applet; controls that show a text of
// the string table have that string's number.
#pragma once
#define IDI_MARLIN_CPL 309
#define IDD_MCPL_IMAGES 275
#define IDD_MCPL_SHORTCUTS 276
#define IDD_MCPL_TRAY 279
#define IDD_MCPL_STARTUP 280

// Shortcuts page.
#define IDC_MCPL_LEFT 2106
#define IDC_MCPL_TOP 2107
#define IDC_MCPL_SPACING_X 2108
#define IDC_MCPL_SPACING_Y 2109
#define IDC_MCPL_SOUNDS_ON 1697
#define IDC_MCPL_DBL_TAP 1599
#define IDC_MCPL_WHITE 1601
#define IDC_MCPL_OPAQUE 1602
#define IDC_MCPL_TOOL_HIDE 1672
#define IDC_MCPL_ANIMATE 1725
#define IDC_MCPL_SOUND_NAME 2245
#define IDC_MCPL_BROWSE_SOUND 1027

// Images page.
#define IDC_MCPL_SHOW 1008
#define IDC_MCPL_TILE 1009
#define IDC_MCPL_CENTER 1010
#define IDC_MCPL_BROWSE_WALLPAPER 1011
#define IDC_MCPL_START_WITH 1708
#define IDC_MCPL_BROWSE_SLIDE 1027
#define IDC_MCPL_PAUSE 2255
#define IDC_MCPL_CAPTURE 1013
#define IDC_MCPL_VIEW_IMG 1014
#define IDC_MCPL_BEST_COLOR 1616
#define IDC_MCPL_AUTO_ROTATE 1600
#define IDC_MCPL_NO_ZOOM 1720
#define IDC_MCPL_SCROLL 1721

// Tray icon page.
#define IDC_MCPL_TAP 2083
#define IDC_MCPL_ACTION 2084
#define IDC_MCPL_MEMORY 1086
#define IDC_MCPL_BATTERY 1087

// Start-up page.
#define IDC_MCPL_HIBERNATE 1016
#define IDC_MCPL_SKIP_WARNING 1603
#define IDC_MCPL_BOOST 1659
#define IDC_MCPL_ENABLE 1084
#define IDC_MCPL_MINIMIZED 1085

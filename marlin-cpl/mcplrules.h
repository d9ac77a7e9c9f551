// The shell-properties applet's rules over the settings record, without windows.h: the clamps
// of the icon layout, the tray icon's tap actions, the start-up page's check boxes and what
// the start-up shortcuts become.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "records.h"

// Icon layout limits.
#define MCPL_LEFT_MIN 21
#define MCPL_LEFT_MAX 187
#define MCPL_TOP_MIN 2
#define MCPL_TOP_MAX 230
#define MCPL_SPACING_X_MIN 32
#define MCPL_SPACING_X_MAX 166
#define MCPL_SPACING_Y_MIN 22
#define MCPL_SPACING_Y_MAX 240

// Bits of the settings record the pages edit.
#define MCPL_FLAG8_SOUNDS 0x0001
#define MCPL_FLAG8_WALLPAPER 0x0004
#define MCPL_FLAG8_TILE 0x0020
#define MCPL_FLAG8_VIEW_IMG 0x0040
#define MCPL_FLAG8_HIBERNATE 0x0080
#define MCPL_FLAG8_CAPTURE 0x2000
#define MCPL_START_ENABLE 0x0002
#define MCPL_START_MINIMIZED 0x0004
#define MCPL_START_BATTERY 0x0008
#define MCPL_START_MEMORY 0x0010
#define MCPL_START_BEST_COLOR 0x4000
#define MCPL_START_DBL_TAP 0x8000
#define MCPL_VIEWER_AUTO_ROTATE 0x0001
#define MCPL_VIEWER_WHITE 0x0002
#define MCPL_VIEWER_OPAQUE 0x0004
#define MCPL_VIEWER_SKIP_WARNING 0x0008
#define MCPL_VIEWER_BOOST 0x0010
#define MCPL_VIEWER_TOOL_HIDE 0x0020
#define MCPL_VIEWER_HELP 0x0080
#define MCPL_VIEW_NO_ZOOM 0x0001
#define MCPL_VIEW_SCROLL 0x0002
#define MCPL_VIEW_ANIMATION_OFF 0x0004
#define MCPL_VIEW_FREE 0x0010

#define MCPL_PAGE_COUNT 4
#define MCPL_ACTION_COUNT 8
#define MCPL_ACTION_DISABLED 7 // the action that does nothing
#define MCPL_TAP_CURRENT 0x8000

// The icon layout typed into the Shortcuts page, stored with its clamps: spacing 0 and 0
// turns free positioning on and keeps the stored spacing.
void McplStoreLayout(ShellSettings *s, long left, long top, long spacingX, long spacingY);

// The tap-action word in its current form (bit 15 set, single tap in bits 0-3, double tap in
// bits 4-7); the older form (one set bit in bits 0-5 and one in bits 6-11) converted, a tap
// with no bit set becoming "Disabled".
uint16_t McplTapWordCurrent(uint16_t word);
// The action (0 to 7) of the single (tap 0) or double (tap 1) tap of a current-form word.
int McplTapAction(uint16_t word, int tap);
uint16_t McplSetTapAction(uint16_t word, int tap, int action);

// The start-up page's check boxes: what they show and whether they can be changed.
struct McplStartupBoxes {
    int enable, minimized;
    int enableActive, minimizedActive;
};
void McplStartupRule(int hibernate, int watchEnabled, McplStartupBoxes *boxes);

// What the start-up shortcuts become for the stored check boxes.
enum McplShortcutJob {
    MCPL_KEEP = 0,
    MCPL_DELETE = 1,
    MCPL_WRITE = 2,
};
struct McplStartupPlan {
    int voltmind;   // "\Voltmind.lnk": keep, delete or write
    int marlin;     // "\Marlin.lnk"
    int viaCard;    // the shell lies on the storage card: "\Marlin.lnk" goes through Cardwait
    uint16_t start; // the stored start flags (Enable and Minimized as the plan leaves them)
};
void McplPlanStartup(int hibernate, int watchEnabled, uint16_t startFlags, int shellOnCard,
                     McplStartupPlan *plan);

// 1 when path lies inside folder (compared without regard to case, at a folder boundary);
// never for an empty folder.
int McplPathInFolder(const wchar_t *path, const wchar_t *folder);

// A translated text with one "%s" (the first one takes text; other conversions stay as
// they are). 1 when it all fit into out (size characters with the NUL).
int McplFormatText(const wchar_t *format, const wchar_t *text, wchar_t *out, size_t size);

// The name of a file: the part after the last "\", up to its last "." (withoutExtension) or
// its first "." (upToFirstDot).
void McplFileTitle(const wchar_t *path, int upToFirstDot, wchar_t *out, size_t size);

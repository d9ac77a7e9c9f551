// Launching from the desktop: program buttons with their documents or parameters, pictures
// through Pictor, folders and missing programs through Explorer, the suite's own programs, the
// control-panel entries run through "\Windows\ctlpnl.exe", the shortcut sound and the
// hibernate rule; and for the button file, the control-panel folder's entries and the capture
// of a program's icon into a button descriptor. The shell binds wrennls (Nls) before use.
#pragma once
#include <windows.h>
#include "btnrecord.h"
#include "../../wrennls/records.h"

struct ButtonFile;

// Bits of the settings word at byte 8 that launching reads and sets.
#define LAUNCH_FLAG_SOUND 0x0001     // play the shortcut sound before a tap action
#define LAUNCH_FLAG_PICTOR 0x0040    // pictures are opened by the image viewer
#define LAUNCH_FLAG_HIBERNATE 0x0080 // close the desktop after each launch
#define LAUNCH_FLAG_CLOSED 0x8000    // the desktop closed itself after a launch

// The suite's programs started by the shell, from the installation folder.
#define LAUNCH_TASKS L"WrenTasks.exe"
#define LAUNCH_EXPLORER L"Explorer.exe"
#define LAUNCH_CLOCK L"Dialwatch.exe"
#define LAUNCH_HIVEWRIGHT L"Hivewright.exe"
#define LAUNCH_PICTOR L"Pictor.exe"
#define LAUNCH_TRAYGLYPH L"Trayglyph.exe"

// Icons of the shell's resources that the icon capture uses.
#define LAUNCH_ICON_SHELL 309
#define LAUNCH_ICON_SPEAKING 2147
#define LAUNCH_ICON_DIALING 2150
#define LAUNCH_ICON_UNKNOWN 2152
#define LAUNCH_ICON_FOLDER 2153
#define LAUNCH_ICON_OWNER 2157
#define LAUNCH_ICON_SOLITAIRE 2161
#define LAUNCH_ICON_CALC 2162
#define LAUNCH_ICON_STYLUS 2163
#define LAUNCH_ICON_SYSTEM2 2164
#define LAUNCH_ICON_EXPFOLD 2223

// What launching needs of the shell. Members left 0 take their defaults: the instance of the
// program, the installation folder of the program's own file, the built-in icons loaded
// from the instance.
struct LaunchHost {
    HINSTANCE instance;            // holds the shell's icons
    HWND mainWindow;               // is sent WM_CLOSE by the hibernate rule and reset.exe
    HWND desktopList;              // gets the keyboard focus back after a picture is opened
    ShellSettings *settings;       // the shell's settings record in memory
    int colour;                    // colour display (more than 4 bits per pixel)
    int version211;                // platform 2.11 or later
    int version3;                  // platform 3.0 or later
    wchar_t suiteFolder[MAX_PATH]; // the installation folder, with its trailing backslash
    // A built-in icon by resource number (the desktop's override files apply); the caller
    // destroys the result.
    HICON (*BuiltInIcon)(int id);
};

// Takes the shell's state for the calls below (the host is copied).
void LaunchInit(const LaunchHost *host);
// Fills the host's colour and platform flags from the library's GetColorModeD (which also sets
// the colour flag the library's bitmap headers follow).
void LaunchInitDefaults(LaunchHost *host);

// Runs a program button: application (string 1) and document or parameters (string 3).
// Returns 1 when the hibernate rule is to follow (the caller then calls AfterLaunch); 0 after a
// control-panel entry, after "\Windows\reset.exe" (which closes the shell itself, through the
// hibernate rule when hibernate is on) and when a suite program that should have opened the
// item is missing.
int RunButton(const wchar_t *application, const wchar_t *parameters);
// CreateProcessW(path, args) as the device means it: the program is given args as its own
// arguments (the desktop's command line is built with the quoted path in front). 1 when the
// process was created.
int LaunchProgram(const wchar_t *path, const wchar_t *args);
// Starts one of the suite's programs (LAUNCH_TASKS ...) from the installation folder with
// the command line (may be null). A missing program is reported unless quiet is set.
int StartSuiteProgram(const wchar_t *file, const wchar_t *commandLine, int quiet);
// Runs a special item of the desktop by kind: Tasks 1, Explorer 5, Clock 6, Hivewright 7;
// the hibernate rule follows each start here. 1 when something was started.
int RunSuiteItem(int kind);
// The hibernate rule after a launch: with hibernate set, the desktop marks itself closed and
// is sent WM_CLOSE. 1 when it closes.
int AfterLaunch(void);
// The shortcut sound (when the settings ask for it): "szShortSound" or the default sound.
// Returns the number of tries it took, 0 when nothing was played.
int PlayShortcutSound(void);

// The icon capture: the icon (or, when icon is 0, the icon of the file at path) drawn into
// the descriptor's image block and mask. Returns the icon drawn, which the caller destroys.
HICON CaptureIcon(ButtonDescriptor *d, const wchar_t *path, HICON icon);
// The button file's hook before a record is made: destroys the descriptor's icon handle, or
// captures the program's icon (of string 3 when it is a ".cpl", else of string 1).
void LaunchPrepareImage(void *ctx, ButtonDescriptor *d, int colour);
// The display name of a control-panel file ("\Windows\themes.cpl" gives "Themes"): its file name
// without extension looked up in the control-panel table of the string table. 0 when the table
// has no such entry (name is then empty). name holds 33 units.
int LaunchCplName(const wchar_t *cplPath, wchar_t *name);
// The button file's hook for a new control-panel folder: fills it with the entries of this
// platform (version 3: the "System" and "Connections" sub-folders and the main entries;
// older platforms: the applets that exist on the device).
void LaunchFillControlPanel(void *ctx, ButtonFile *bf, uint32_t folder);

// The text side of launching, without windows.h: file names and extensions, the desktop form
// of a command line, the control-panel renames and grey variants applied at launch, and the
// control-panel tables from which the control-panel folder is filled. Names come from the
// string table through LaunchText, files are tested through it, so all of this runs on
// buffers in tests as well.
#pragma once
#include <stdint.h>

#define LAUNCH_PATH_MAX 260 // every path buffer, terminator included
#define LAUNCH_EXT_MAX 16   // an extension, terminator included
#define LAUNCH_NAME_MAX 33  // a control-panel display name, terminator included
#define LAUNCH_LINE_MAX 600 // a whole command line, terminator included

// String numbers used by launching.
#define LT_WINDOWS_FOLDER 1344 // "\Windows\"
#define LT_EXE_EXT 1212        // ".exe"
#define LT_CPL_EXT 1213        // ".cpl"
#define LT_CALC 1218           // "\Windows\calc.exe"
#define LT_SOLITAIRE 1219      // "\Windows\solitare.exe"
#define LT_OWNER_CPL_PATH 1220 // "\Windows\owner.cpl"
#define LT_SYSTEM2_CPL_PATH 1221
#define LT_STYLUS_CPL_PATH 1222
#define LT_DIALING_CPL_PATH 1223
#define LT_SPEAKING 1224      // "speaking.exe"
#define LT_PICTURE_FIRST 1274 // "2bp", "bmp", "gif", "jpg", "jpeg"
#define LT_PICTURE_LAST 1278
#define LT_CLOCK 1345           // "clock"
#define LT_CONTRAST 1346        // "contrast"
#define LT_CTLPNL 1347          // "\Windows\ctlpnl.exe"
#define LT_OWNER 1348           // "owner"
#define LT_PASSWRD_CPL 1349     // "passwrd.cpl"
#define LT_SYSTEM2 1350         // "system2"
#define LT_SYSTEM_CPL 1351      // "system.cpl"
#define LT_DIALING 1352         // "dialing"
#define LT_COMM_CPL 1353        // "comm.cpl"
#define LT_STYLUS 1354          // "stylus"
#define LT_SCREEN_CPL 1355      // "screen.cpl"
#define LT_SYSTEM_CPL_PATH 1369 // "\Windows\system.cpl"
#define LT_SYSTEM2_CPL 1370     // "system2.cpl"
#define LT_CPL 1371             // "cpl"
#define LT_OWNER_CPL 1372       // "owner.cpl"
#define LT_PASSWRD_CPL_PATH 1373
#define LT_STYLUS_CPL 1374 // "stylus.cpl"
#define LT_SCREEN_CPL_PATH 1375
#define LT_DIALING_CPL 1376 // "dialing.cpl"
#define LT_COMM_CPL_PATH 1377
#define LT_RESET 1378           // "\Windows\reset.exe"
#define LT_SHORT_SOUND 1385     // "\Windows\asterisk.wav"
#define LT_OLD_CPL_TABLE 1475   // pairs of file base name and display name
#define LT_MARLIN_CPL_PATH 1574 // "\Windows\marlin.cpl"
#define LT_MARLIN 1576          // "marlin.cpl" (the base "marlin" is its name up to the dot)

// Appended to a renamed control-panel entry: its first applet, on its second page.
#define LAUNCH_CPL_APPEND L",x,1,0"
// The version-3 platform's entries of the combined applet file.
#define LAUNCH_CPLMAIN_FORMAT L"cplmain.cpl,%ls,0"

// Where launching takes its names from and how it tests for files.
struct LaunchText {
    void *ctx;
    // String `number` of the string table; the result is copied at once by the callee.
    const wchar_t *(*Text)(void *ctx, uint32_t number);
    // 1 when a file or folder exists at path.
    int (*Exists)(void *ctx, const wchar_t *path);
    int version211; // platform 2.11 or later
    int version3;   // platform 3.0 or later
};

// Copies at most cap - 1 units of src to dest and terminates it; 0 when src was cut.
int LaunchCopy(wchar_t *dest, const wchar_t *src, int cap);
// Appends src to dest (capacity cap); 0 when it did not fit (dest is unchanged then).
int LaunchAppend(wchar_t *dest, const wchar_t *src, int cap);
// Copies string `number` into out.
void LaunchString(const LaunchText *t, uint32_t number, wchar_t *out, int cap);
// Case-insensitive comparison of ASCII letters (paths and names of the device).
int LaunchSameText(const wchar_t *a, const wchar_t *b);

// The file name part of a path (behind its last backslash).
const wchar_t *LaunchFileName(const wchar_t *path);
// The text behind the last "." of a path, lowered, into out; empty when there is none.
void LaunchExtension(const wchar_t *path, wchar_t *out, int cap);
// 1 when the path's extension is one of the picture types (2bp, bmp, gif, jpg, jpeg).
int LaunchIsPicture(const LaunchText *t, const wchar_t *path);

// The command line a desktop program is given for the device's CreateProcessW(app, args):
// the quoted program path, then the arguments, so that the program sees args as its own
// arguments exactly as on the device. 0 when it does not fit.
int LaunchCommandLine(const wchar_t *app, const wchar_t *args, wchar_t *out, int cap);

// The grey variant: before version 3, when path does not exist, the name with "g" inserted
// before the first "." of its file name is taken when that file exists.
void LaunchGreyVariant(const LaunchText *t, wchar_t *path, int cap);
// The renames of a program button's parameters at launch (owner.cpl to passwrd.cpl and the
// others), each renamed path with its grey variant, then the grey variant of parameters
// whose extension is "cpl". params holds LAUNCH_PATH_MAX units.
void LaunchRenameCpl(const LaunchText *t, wchar_t *params);

// The control-panel table of version-3 platforms: argument and display name pairs, in order.
struct CplTableEntry {
    const wchar_t *argument; // "o5" (an entry of cplmain.cpl) or an applet file name
    const wchar_t *name;
};
#define CPL_TABLE3_COUNT 24
extern const CplTableEntry kCplTable3[CPL_TABLE3_COUNT];
// The sub-folders of that table: entries up to N = 10 go into "System", then up to N = 14
// into "Connections", the rest into the control-panel folder itself.
#define CPL_SYSTEM_FOLDER L"System"
#define CPL_CONNECTIONS_FOLDER L"Connections"
#define CPL_LAST_SYSTEM 10
#define CPL_LAST_CONNECTIONS 14
// The shell's icons of the entries are CPL_ICON_BASE + N.
#define CPL_ICON_BASE 2249

// An entry's number N: the digits behind the "o", or the number of a known applet file
// (mobilelink.cpl 19, skyrailg.cpl 21, marlin.cpl 22, wrensi.cpl 23, themes.cpl 24); -1 else.
int CplEntryNumber(const wchar_t *argument);
// An entry's parameters: "\Windows\cplmain.cpl,5,0" for "o5", "\Windows\" + the file else.
void CplEntryParams(const LaunchText *t, const wchar_t *argument, wchar_t *out, int cap);

// Older platforms: the program and parameters of the entry of base name `base` (clock and
// contrast are programs, the others applets run by the host).
void CplOldEntry(const LaunchText *t, const wchar_t *base, wchar_t *app, wchar_t *params);
// The file whose presence decides whether an older platform shows the entry: the run file
// with the older platform's substitutions (owner to passwrd.cpl, system2 and marlin to
// system.cpl, dialing to comm.cpl, stylus to screen.cpl) and its grey variant.
void CplOldTestedPath(const LaunchText *t, const wchar_t *run, wchar_t *out, int cap);

// A lookup in a list of name pairs (the list string of the older platforms' table): the
// second string of the first pair whose first string is name, at most 32 characters; 0 when
// no pair matches.
int CplLookupName(const wchar_t *pairs, const wchar_t *name, wchar_t *out);

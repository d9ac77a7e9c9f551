// The Edit Shortcut Link dialog: the command a shortcut holds, edited and written back with
// the count its leading part gives.
#include "explorer.h"
#include "browse.h"
#include "dialogs/dlgcommon.h"
#include "shortcut.h"
#include "shortcutfile.h"
#include "shortcuttarget.h"

// Lets the user change the command stored in the selected shortcut. ShowEditShortcut puts the
// shortcut's path in g_shortcut before the modal dialog starts, and OnInit reads the command from
// there and records in g_readable whether that worked. OnOk depends on both, and its result
// travels through EndDialog back to ShowEditShortcut, which reloads the folder only on 1.
#define DLG_EDIT_SHORTCUT 1046
#define ID_LABEL 1047
#define ID_COMMAND 2089
#define ID_BROWSE 1027
#define ID_OK 1606
#define ID_CANCEL 1607
#define HELP_EDIT_SHORTCUT 14
#define HELP_BROWSE_ALL 2
#define STR_POINTS_TO 1414
#define STR_BROWSE_ALL 1627

static wchar_t g_shortcut[PATH_CHARS];
static int g_readable; // the shortcut's command was read: only then may OK write it back
static const int kTexts[] = {ID_BROWSE, ID_OK, ID_CANCEL, 0};

static void OnInit(HWND dialog) {
    PrepareDialog(dialog, kTexts);
    wchar_t label[PATH_CHARS + 64], command[SHORTCUT_COMMAND_CHARS];
    const int labelChars = (int)(sizeof(label) / sizeof(label[0]));
    lstrcpynW(label, g_shortcut, labelChars);
    const wchar_t *pointsTo = Nls.GetNLS(STR_POINTS_TO);
    // Strictly less, so that the terminating NUL still has room.
    if (lstrlenW(label) + lstrlenW(pointsTo) < labelChars)
        lstrcatW(label, pointsTo); // a translation too long for the label is left out
    SetDlgItemTextW(dialog, ID_LABEL, label);
    g_readable = SHGetShortcutTarget(g_shortcut, command, SHORTCUT_COMMAND_CHARS) != 0;
    if (!g_readable) {
        // What it holds is not known: it is shown as nothing and never written over.
        command[0] = 0;
        EnableWindow(GetDlgItem(dialog, ID_COMMAND), FALSE);
        EnableWindow(GetDlgItem(dialog, ID_BROWSE), FALSE);
        EnableWindow(GetDlgItem(dialog, ID_OK), FALSE);
    }
    // One less than the buffer in OnOk, which also needs the NUL.
    SendDlgItemMessageW(dialog, ID_COMMAND, EM_LIMITTEXT, SHORTCUT_COMMAND_CHARS - 1, 0);
    SetDlgItemTextW(dialog, ID_COMMAND, command);
}

static void OnBrowse(HWND dialog) {
    wchar_t path[BROWSE_PATH_CHARS] = L"\\";
    if (!Browse(g_exp.instance, dialog, HELP_BROWSE_ALL, path, Nls.GetNLS(STR_BROWSE_ALL), NULL,
                NULL, 0))
        return;
    // The picked file replaces the whole command, arguments included. With exactly two quotes,
    // ReadShortcutParts takes what they enclose as the target, blanks and all; the 2 extra
    // characters hold them.
    wchar_t quoted[BROWSE_PATH_CHARS + 2];
    wsprintfW(quoted, L"\"%s\"", path);
    SetDlgItemTextW(dialog, ID_COMMAND, quoted);
}

static void OnOk(HWND dialog) {
    // Guards the write itself, should an OK command arrive although the button is disabled.
    if (!g_readable) {
        EndDialog(dialog, 0);
        return;
    }
    wchar_t command[SHORTCUT_COMMAND_CHARS];
    GetDlgItemTextW(dialog, ID_COMMAND, command, SHORTCUT_COMMAND_CHARS);
    // The dialog closes whether or not the write succeeds; 0 leaves the folder list as it is.
    EndDialog(dialog, WriteShortcutCommand(g_shortcut, command) ? 1 : 0);
}

static INT_PTR CALLBACK EditShortcutProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
    // The shared handling goes first, and a message it takes never reaches the code below.
    if (StandardDialogMessage(dialog, message, wp))
        return TRUE;
    if (message == WM_INITDIALOG) {
        OnInit(dialog);
        return TRUE;
    }
    if (message == WM_COMMAND && IsOkCommand(wp))
        OnOk(dialog);
    else if (message == WM_COMMAND && LOWORD(wp) == ID_BROWSE)
        OnBrowse(dialog);
    return message == WM_COMMAND;
}

void ShowEditShortcut(void) {
    const wchar_t *name = EntryNameAt(g_exp.selected);
    if (!name || !IsShortcutPath(name))
        return;
    if (!EntryPath(g_exp.selected, g_shortcut, PATH_CHARS))
        return;
    SetHelpTopic(HELP_EDIT_SHORTCUT);
    // Returns only once the dialog has ended. A dialog that could not be created gives -1, which
    // also skips the reload.
    if (DialogBoxParamW(g_exp.instance, MAKEINTRESOURCEW(DLG_EDIT_SHORTCUT), g_exp.main,
                        EditShortcutProc, 0) == 1)
        ReloadCurrentFolder();
}

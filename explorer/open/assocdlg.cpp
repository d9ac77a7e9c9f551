// The Associate File dialog: shows the association of the selected entry's extension and
// lets the user choose its program, remove it, and say whether the argument is quoted.
#include "explorer.h"
#include "assocwrite.h"
#include "browse.h"
#include "dialogs/dlgcommon.h"
#include "model/assoctext.h"

// Runs the dialog over one shared state, g_assoc. OnInit fills it from the selected entry's name
// and the registry, OnBrowse changes the program in memory only, and ShowValue redraws the text
// after each change. OnOk composes the class and command and writes them, while the remove button
// deletes the association at once without waiting for OK. ShowAssociate reloads the folder only
// when the dialog ended through OK.
#define DLG_ASSOCIATE 1024
#define ID_VALUE 1026
#define ID_BROWSE 1027
#define ID_REMOVE 1028
#define ID_QUOTES 1029
#define ID_OK 1606
#define ID_CANCEL 1607
#define HELP_ASSOCIATE 9
#define HELP_BROWSE_PROGRAM 1
#define STR_NO_ASSOCIATION 1412
#define STR_NO_EXTENSION 1413
#define STR_BROWSE_PROGRAMS 1626
#define STR_EXE_FILTER 1368

// The extension is kept without its dot. An empty program means that there is no association:
// ShowValue then says so and OnOk writes nothing.
struct AssociateState {
    wchar_t ext[ASSOC_NAME_CHARS];
    wchar_t cls[ASSOC_NAME_CHARS];
    wchar_t program[PATH_CHARS]; // remembered program, or empty
};

static AssociateState g_assoc;
static const int kTexts[] = {1025, ID_BROWSE, ID_REMOVE, ID_QUOTES, ID_OK, ID_CANCEL, 0};

// The program of a command: its quoted part when it starts with a quote, else up to a blank.
static void ProgramOfCommand(const wchar_t *command, wchar_t *program, int size) {
    const wchar_t *from = command, *end;
    if (*from == L'"') {
        from++;
        end = wcschr(from, L'"');
    } else {
        end = wcschr(from, L' ');
    }
    // Without a closing quote or a blank the rest of the command is taken. A command "\My
    // Apps\a.exe" %1 gives \My Apps\a.exe.
    int n = end ? (int)(end - from) : lstrlenW(from);
    if (n >= size)
        n = size - 1;
    lstrcpynW(program, from, n + 1);
}

static void ShowValue(HWND dialog) {
    if (!g_assoc.program[0]) {
        SetDlgItemTextW(dialog, ID_VALUE, Nls.GetNLS(STR_NO_ASSOCIATION));
        return;
    }
    wchar_t text[ASSOC_NAME_CHARS * 2 + PATH_CHARS + 8];
    const wchar_t *slash = wcsrchr(g_assoc.program, L'\\');
    wsprintfW(text, L"%s\r\n%s\r\n%s", g_assoc.ext, g_assoc.cls,
              slash ? slash + 1 : g_assoc.program);
    SetDlgItemTextW(dialog, ID_VALUE, text);
}

static int OnInit(HWND dialog) {
    PrepareDialog(dialog, kTexts);
    memset(&g_assoc, 0, sizeof(g_assoc));
    const wchar_t *name = EntryNameAt(g_exp.selected);
    const wchar_t *dot = name ? wcsrchr(name, L'.') : NULL;
    // Refuses names with no dot, with nothing after the last dot, or with an extension too long
    // for the lstrcpyW below.
    if (!dot || !dot[1] || lstrlenW(dot + 1) >= ASSOC_NAME_CHARS - 1) {
        Nls.ShowMessageD(0, Nls.GetNLS(STR_NO_EXTENSION), dialog);
        return 0;
    }
    lstrcpyW(g_assoc.ext, dot + 1);
    wchar_t command[PATH_CHARS];
    if (ReadAssociation(dot, g_assoc.cls, ASSOC_NAME_CHARS, command, PATH_CHARS)) {
        ProgramOfCommand(command, g_assoc.program, PATH_CHARS);
        AssocProgram parts;
        // Only the quoted flag is used from this split; the program shown comes from
        // ProgramOfCommand, which keeps the path as the command has it.
        AssocProgramOf(command, &parts);
        CheckDlgButton(dialog, ID_QUOTES, parts.quoted ? BST_CHECKED : BST_UNCHECKED);
    } else {
        // ReadAssociation may have read the class before it failed on the command, so a half-read
        // association is cleared here.
        g_assoc.cls[0] = 0;
    }
    ShowValue(dialog);
    return 1;
}

static void OnBrowse(HWND dialog) {
    wchar_t path[BROWSE_PATH_CHARS] = L"\\";
    if (!Browse(g_exp.instance, dialog, HELP_BROWSE_PROGRAM, path, Nls.GetNLS(STR_BROWSE_PROGRAMS),
                Nls.GetNLS(STR_EXE_FILTER), NULL, 0))
        return;
    lstrcpynW(g_assoc.program, path, PATH_CHARS);
    // ShowValue prints the class too, so a new association needs one before it is shown.
    if (!g_assoc.cls[0])
        ComposeClass(g_assoc.ext, g_assoc.cls, ASSOC_NAME_CHARS);
    ShowValue(dialog);
}

static void OnOk(HWND dialog) {
    if (!g_assoc.program[0])
        return;
    // Run again even when a class is shown; ComposeClass returns the registered class if the
    // extension has one.
    ComposeClass(g_assoc.ext, g_assoc.cls, ASSOC_NAME_CHARS);
    wchar_t command[PATH_CHARS + 16];
    ComposeCommand(g_assoc.program, IsDlgButtonChecked(dialog, ID_QUOTES) == BST_CHECKED, command,
                   PATH_CHARS + 16);
    // An empty command means that the program and its argument did not fit.
    if (command[0])
        WriteAssociation(g_assoc.ext, g_assoc.cls, command);
}

static INT_PTR CALLBACK AssociateProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
    if (StandardDialogMessage(dialog, message, wp))
        return TRUE;
    switch (message) {
    case WM_INITDIALOG:
        // Ending with 0 keeps ShowAssociate from reloading the folder.
        if (!OnInit(dialog))
            EndDialog(dialog, 0);
        return TRUE;
    case WM_COMMAND:
        if (IsOkCommand(wp)) {
            // The result is 1 even if nothing was written, so a removal followed by OK also
            // reloads the folder.
            OnOk(dialog);
            EndDialog(dialog, 1);
            return TRUE;
        }
        switch (LOWORD(wp)) {
        case ID_BROWSE:
            OnBrowse(dialog);
            return TRUE;
        case ID_REMOVE:
            RemoveAssociation(g_assoc.ext);
            g_assoc.program[0] = 0;
            g_assoc.cls[0] = 0;
            ShowValue(dialog);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

void ShowAssociate(void) {
    SetHelpTopic(HELP_ASSOCIATE);
    if (DialogBoxParamW(g_exp.instance, MAKEINTRESOURCEW(DLG_ASSOCIATE), g_exp.main, AssociateProc,
                        0) == 1)
        ReloadCurrentFolder();
}

// What every page of the sheet does: its set-up, its activation, and storing the record.
#include "mcpl.h"
#include "dlginit.h"

// Runs all pages through one dialog procedure and gives them shared access to the registry and
// check boxes. WM_INITDIALOG ties a page to its McplPageDef, and later messages are passed on
// through that definition. The settings record is stored whole as one binary value, while texts
// such as paths are separate values under the suite key. Nearly all of this goes through Nls,
// which must be bound before the sheet opens.
static const wchar_t kSettingsPath[] = L"Software\0Quillmoor\0Marlin\0riRegInfo\0";
// The written null ends the last name and the literal's own null ends the list, so a value name
// can be appended.
static const wchar_t kSuiteKey[] = L"Software\0Quillmoor\0Marlin\0";
#define MCPL_LIST_CHARS 96
#define MCPL_OLD_TASKS_CLASS 1311
#define MCPL_OLD_TASKS_RELOAD 46009
#define MCPL_RELOAD 43015

static const McplPageDef *PageDef(HWND page) {
    return (const McplPageDef *)GetWindowLongPtrW(page, DWLP_USER);
}

// The sheet set up like every dialog of the suite (the input panel left up for a page that
// raises it), the page's fonts and texts, the input-panel button shown.
static INT_PTR OnPageInit(HWND page, const PROPSHEETPAGEW *sheetPage) {
    const McplPageDef *def = (const McplPageDef *)sheetPage->lParam;
    // Set before init runs, so that commands sent while init fills the controls already find the
    // definition.
    SetWindowLongPtrW(page, DWLP_USER, (LONG_PTR)def);
    InitDialogShell(GetParent(page), def->raisesSip ? 0 : DLGINIT_SUITE_FLAGS);
    Nls.SetDlgChildFonts(page);
    HWND button = FindWindowW(L"MS_SIPBUTTON", NULL);
    if (button)
        ShowWindow(button, SW_SHOW);
    return def->init(page);
}

static INT_PTR OnPageNotify(HWND page, const McplPageDef *def, const NMHDR *n) {
    switch (n->code) {
    case PSN_SETACTIVE:
        g_mcpl.helpTopic = def->topic;
        // Changed only in memory here; it reaches the registry with the next store, and the sheet
        // then opens on this page.
        g_mcpl.settings.lastPage = (int16_t)def->index;
        Nls.SetSipD(def->raisesSip, NULL);
        return TRUE;
    case PSN_KILLACTIVE:
    case PSN_RESET:
        if (def->raisesSip)
            Nls.SetSipD(0, NULL);
        return FALSE;
    case PSN_APPLY:
        def->apply(page);
        return TRUE;
    case PSN_QUERYCANCEL:
        if (def->cancel)
            def->cancel(page);
        if (def->raisesSip)
            Nls.SetSipD(0, NULL);
        // The sheet takes its answer from DWLP_MSGRESULT, where FALSE allows the cancel. The TRUE
        // returned below only says the message was handled.
        SetWindowLongPtrW(page, DWLP_MSGRESULT, FALSE);
        return TRUE;
    case PSN_HELP:
        Nls.ContextHelpD(g_mcpl.module, def->topic);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK McplPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_INITDIALOG)
        return OnPageInit(page, (const PROPSHEETPAGEW *)lp);
    const McplPageDef *def = PageDef(page);
    // Messages that arrive before WM_INITDIALOG find no definition yet.
    if (!def)
        return FALSE;
    switch (message) {
    case WM_NOTIFY:
        return OnPageNotify(page, def, (const NMHDR *)lp);
    case WM_COMMAND:
        return def->command && def->command(page, LOWORD(wp), HIWORD(wp));
    }
    return FALSE;
}

// Messages are posted, not sent, so a busy program does not hold up the sheet. A program that is
// not running is passed over.
void McplTellToReload(void) {
    HWND shell = FindWindowW(L"Mrl", L"Marlin");
    if (shell)
        PostMessageW(shell, WM_COMMAND, MCPL_RELOAD, 0);
    HWND tray = FindWindowW(L"MrlTrayglyph", L"Wren Trayglyph");
    if (tray)
        PostMessageW(tray, WM_COMMAND, MCPL_RELOAD, 0);
}

// The running desktop and tray icon follow an Apply at once, not only when the sheet closes.
void McplStoreAndNotify(void) {
    // The record is written before the messages go out, so a program that reloads finds the new
    // values.
    DWORD size = sizeof(g_mcpl.settings);
    Nls.GetSetDelRegData(HKEY_CURRENT_USER, kSettingsPath, &g_mcpl.settings, &size, REG_BINARY,
                         REGDATA_WRITE);
    HWND tasks = FindWindowW(Nls.GetNLS(MCPL_OLD_TASKS_CLASS), NULL);
    if (tasks)
        PostMessageW(tasks, WM_COMMAND, MCPL_OLD_TASKS_RELOAD, 0);
    McplTellToReload();
}

static void ValuePath(const wchar_t *value, wchar_t *list) {
    // Copied by size, since a string copy would stop at the first embedded null. With
    // "szWallPaper" the list takes 26 + 12 + 1 = 39 of the MCPL_LIST_CHARS places.
    memcpy(list, kSuiteKey, sizeof(kSuiteKey));
    Nls.RegStrAppend(list, value);
}

void McplReadSuiteText(const wchar_t *value, const wchar_t *fallback, wchar_t *out, int size) {
    wchar_t list[MCPL_LIST_CHARS];
    ValuePath(value, list);
    // One character is held back for the terminator.
    DWORD bytes = (DWORD)(size - 1) * sizeof(wchar_t);
    out[0] = 0;
    if (Nls.GetSetDelRegData(HKEY_CURRENT_USER, list, out, &bytes, REG_SZ, REGDATA_READ) ==
            ERROR_SUCCESS &&
        bytes >= sizeof(wchar_t)) {
        out[size - 1] = 0;
        // Stored text may lack its terminator, so one is put after the bytes read: 4 bytes put it
        // at out[2]. An empty text counts as absent and gives the fallback.
        out[bytes / sizeof(wchar_t) < (DWORD)size ? bytes / sizeof(wchar_t) : size - 1] = 0;
        if (out[0])
            return;
    }
    lstrcpynW(out, fallback ? fallback : L"", size);
}

void McplWriteSuiteText(const wchar_t *value, const wchar_t *text) {
    wchar_t list[MCPL_LIST_CHARS];
    ValuePath(value, list);
    DWORD bytes = (DWORD)(lstrlenW(text) + 1) * sizeof(wchar_t);
    Nls.GetSetDelRegData(HKEY_CURRENT_USER, list, (void *)text, &bytes, REG_SZ, REGDATA_WRITE);
}

void McplInstallFolder(wchar_t *out, int size) {
    McplReadSuiteText(L"szExePath", L"", out, size);
}

int McplChecked(HWND page, int id) {
    return IsDlgButtonChecked(page, id) == BST_CHECKED;
}

void McplCheck(HWND page, int id, int on) {
    CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// Other bits of the word stay as they were: with word 5 and bits 4, a cleared box gives 1 and a
// checked one 5.
void McplCheckInto(HWND page, int id, uint16_t *word, uint16_t bits) {
    if (McplChecked(page, id))
        *word |= bits;
    else
        *word &= ~bits;
}

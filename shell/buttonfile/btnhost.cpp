// The shell's side of the button file: messages and names through the shared library, the
// "Which is it?" dialog, the registry for the icon positions and the real file's compaction.
#include "btnhost.h"
#include "btndisk.h"
#include "btnwhich.h"
#include "dlginit.h"
#include "nlsbind.h"

// The context-help topic of the "Which is it?" question.
#define BTN_WHICH_HELP_TOPIC 38

static int HostMessage(void *ctx, int kind, uint32_t text) {
    BtnShellHost *h = (BtnShellHost *)ctx;
    if (!Nls.ShowMessageD || !Nls.GetNLS)
        return kind == BTN_STYLE_YESNO ? BTN_ANSWER_NO : 1;
    return Nls.ShowMessageD(kind, Nls.GetNLS(text), h->owner);
}

static void PrepareWhich(HWND dialog) {
    InitDialogShell(dialog, DLGINIT_SUITE_FLAGS);
    if (Nls.SetDlgChildFonts)
        Nls.SetDlgChildFonts(dialog);
    if (Nls.SetNLSDlgText)
        Nls.SetNLSDlgText(dialog, 1042);
    if (Nls.SetContextHelp)
        Nls.SetContextHelp(dialog);
}

// The question's help request shows its context-help topic.
static HINSTANCE g_whichInstance;
static void HelpWhich(HWND) {
    if (Nls.ContextHelpD)
        Nls.ContextHelpD(g_whichInstance, BTN_WHICH_HELP_TOPIC);
}

static int HostAskRecycleBin(void *ctx) {
    BtnShellHost *h = (BtnShellHost *)ctx;
    g_whichInstance = h->instance;
    return BtnAskWhichIsIt(h->instance, h->owner, PrepareWhich, HelpWhich);
}

// The suite key's value first, then the string table; empty leaves the English name.
static void HostName(void *, const wchar_t *regValue, uint32_t text, wchar_t *out, int cap) {
    out[0] = 0;
    if (regValue) {
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, BTN_SUITE_KEY, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            DWORD size = (DWORD)((cap - 1) * sizeof(wchar_t)), type = 0;
            LONG r = RegQueryValueExW(key, regValue, NULL, &type, (BYTE *)out, &size);
            RegCloseKey(key);
            if (r == ERROR_SUCCESS && type == REG_SZ) {
                out[size / sizeof(wchar_t)] = 0;
                if (out[0])
                    return;
            }
        }
        out[0] = 0;
    }
    if (!Nls.GetNLS)
        return;
    lstrcpynW(out, Nls.GetNLS(text), cap);
}

static void HostPrepareImage(void *ctx, ButtonDescriptor *d, int colour) {
    BtnShellHost *h = (BtnShellHost *)ctx;
    if (d->icon) {
        DestroyIcon((HICON)d->icon); // the dialog has already captured its image
        d->icon = NULL;
    } else if (h->capture) {
        h->capture(d, colour);
    }
}

static void HostFillControlPanel(void *ctx, ButtonFile *bf, uint32_t folder) {
    BtnShellHost *h = (BtnShellHost *)ctx;
    if (h->fillControlPanel)
        h->fillControlPanel(bf, folder);
}

void BtnMakeShellHost(BtnHost *host, BtnShellHost *ctx) {
    host->ctx = ctx;
    host->Message = HostMessage;
    host->AskRecycleBin = HostAskRecycleBin;
    host->Name = HostName;
    host->PrepareImage = HostPrepareImage;
    host->FillControlPanel = HostFillControlPanel;
    host->PositionsValue = BtnRegPositions;
    host->Compact = BtnCompactHost;
}

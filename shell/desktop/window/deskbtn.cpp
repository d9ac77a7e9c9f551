// The desktop's button file: opened at start with the saved current folder, folders opened
// and left, and the user operations on the file, each followed by a refill of the desktop.
#include "deskstate.h"
#include "deskparts.h"
#include "deskbtn.h"
#include "deskimport.h"
#include "deskprops.h"
#include "btnwalk.h"
#include "btndisk.h"
#include "btnhost.h"
#include "launch.h"
#include "listicon.h"

// A button file that cannot be opened (read-only, or held by another program) is reported
// with "I'm Sorry.".
#define BUTTON_FILE_MESSAGE_KIND 2
#define BUTTON_FILE_MESSAGE                                                                        \
    L"Marlin cannot open its button file Marlin.btn: it may be read-only or in use by another "    \
    L"program. Your buttons are left as they are; close the other program or make the file "       \
    L"writable, then start Marlin again."

ButtonFile gButtons;
static BtnShellHost gShellHost;
int gButtonFileBusy;
static int gCloseAfterWork;

int BeginButtonFileWork(void) {
    if (gButtonFileBusy)
        return 0;
    gButtonFileBusy = 1;
    return 1;
}

void EndButtonFileWork(void) {
    gButtonFileBusy = 0;
    if (gCloseAfterWork) {
        gCloseAfterWork = 0;
        PostMessageW(g.main, WM_CLOSE, 0, 0);
    }
}

int PutOffClose(void) {
    if (!gButtonFileBusy)
        return 0;
    gCloseAfterWork = 1;
    return 1;
}

static HICON LaunchBuiltinIcon(int id) {
    return BuiltinIconOf((UINT)id);
}

static void StartLaunching(void) {
    LaunchHost host = {};
    LaunchInitDefaults(&host);
    host.instance = g.instance;
    host.mainWindow = g.main;
    host.desktopList = g.list;
    host.settings = &g.settings;
    host.colour = g.color;
    host.version211 = g.version211;
    host.version3 = g.version3;
    lstrcpynW(host.suiteFolder, g.exePath, MAX_PATH);
    host.BuiltInIcon = LaunchBuiltinIcon;
    LaunchInit(&host);
}

DWORD CurrentFolderOffset(void) {
    return gButtons.io ? gButtons.current.self : 0;
}

int ButtonFileOpen(void) {
    return gButtons.io != NULL;
}

// The saved folder is used when it still is a folder whose first item names it as parent.
static int SavedFolder(uint32_t offset, ButtonNode *folder) {
    if (offset < BTN_ROOT_OFFSET || !BtnNodeAt(&gButtons, offset, folder, 0) ||
        !BtnIsFolder(folder))
        return 0;
    ButtonNode first = *folder;
    return BtnReadFirstChild(&gButtons, &first) && first.parent == folder->self;
}

void OpenButtonFileAtStart(void) {
    gShellHost.owner = g.main;
    gShellHost.instance = g.instance;
    BtnHost host;
    BtnMakeShellHost(&host, &gShellHost);
    host.PrepareImage = LaunchPrepareImage;
    host.FillControlPanel = LaunchFillControlPanel;
    BtnInit(&gButtons, &host, g.color);
    StartLaunching();
    FindStorageCard();
    if (!BtnOpenFile(&gButtons, g.exePath)) {
        Nls.ShowMessageD(BUTTON_FILE_MESSAGE_KIND, BUTTON_FILE_MESSAGE, g.main);
        return;
    }
    uint32_t saved =
        (uint16_t)g.settings.shell28[0] | ((uint32_t)(uint16_t)g.settings.shell28[1] << 16);
    ButtonNode folder;
    if (SavedFolder(saved, &folder))
        gButtons.current = folder;
    else
        BtnReadRoot(&gButtons, &gButtons.current);
}

void CloseButtonFileAtEnd(void) {
    if (gButtons.io)
        BtnCloseFile(&gButtons);
}

void LoadIconPositions(void) {
    if (gButtons.io)
        BtnPosLoad(&gButtons);
}

void DeskOpenFolder(uint32_t folder) {
    ButtonNode node;
    if (!BtnNodeAt(&gButtons, folder, &node, 0) || !BtnIsFolder(&node))
        return;
    gButtons.current = node;
    LoadCurrentWallpaper();
    ClearDesktop();
    FillDesktop();
}

void GoToParent(void) {
    ButtonNode node = gButtons.current;
    if (!node.parent || !BtnReadParent(&gButtons, &node))
        BtnReadRoot(&gButtons, &node);
    DeskOpenFolder(node.self);
}

void DeskCreateSpecial(BtnSpecial which) {
    if (gButtons.io)
        BtnCreateSpecial(&gButtons, gButtons.current.self, which);
}

void DeskNewButton(void) {
    if (!RunNewButtonDialog())
        return;
    ClearDesktop();
    FillDesktop();
}

void DeskEditProperties(int index) {
    if (!RunEditButtonDialog(index))
        return;
    ClearDesktop();
    FillDesktop();
}

// Runs a file operation that closes and reopens the button file, with the list cleared.
static void WithListCleared(int (*operation)(ButtonFile *)) {
    if (!gButtons.io)
        return;
    ClearDesktop();
    operation(&gButtons);
    LoadCurrentWallpaper();
    RefillDesktop();
}

static int BackupOverwriting(ButtonFile *bf) {
    return BtnBackup(bf, 1);
}
static int RestoreAndForget(ButtonFile *bf) {
    int ok = BtnRestore(bf);
    BtnReadRoot(bf, &bf->current);
    BtnEmptyJournal(bf);
    return ok;
}

void DeskBackup(void) {
    WithListCleared(BackupOverwriting);
}
void DeskRestore(void) {
    WithListCleared(RestoreAndForget);
}
void DeskCompact(void) {
    WithListCleared(BtnCompactFile);
}
void DeskDeleteFile(void) {
    WithListCleared(BtnDeleteButtonFile);
}

void DeskUndo(void) {
    if (gButtons.io && BtnUndo(&gButtons))
        RefillDesktop();
}

void DeskPaste(void) {
    if (gButtons.io && BtnPaste(&gButtons))
        RefillDesktop();
}

void ToggleSmallIcons(void) {
    g.settings.flags ^= SET8_SMALL_ICONS;
    g.settings.iconLeft = ICON_FIRST_X;
    g.settings.iconTop = ICON_FIRST_Y;
    g.settings.iconSpacingX = SmallIcons() ? ICON_SMALL_SPACING_X : ICON_LARGE_SPACING_X;
    g.settings.iconSpacingY = SmallIcons() ? ICON_SMALL_SPACING_Y : ICON_LARGE_SPACING_Y;
    RefillDesktop();
    WriteSettings();
}

void ArrangeIcons(void) {
    if (!gButtons.io)
        return;
    BtnWalk walk;
    for (int more = BtnWalkFirst(&walk, &gButtons, &gButtons.current); more;
         more = BtnWalkNext(&walk))
        BtnPosForget(&gButtons, walk.node.self);
    BtnPosStore(&gButtons);
    RefillDesktop();
}

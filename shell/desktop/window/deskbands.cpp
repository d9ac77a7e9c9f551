// The command bands that replace the tool control when wrenctrl.dll is missing: a "Menu"
// band with the menu button and a "Toolbar" band with nine command buttons.
#include "deskstate.h"
#include "deskparts.h"

#define BAND_BITMAP_GREY 2040
#define BAND_BITMAP_COLOUR 2041
#define BAND_IMAGES 13
#define BAND_IMAGE_SIZE 16
#define BAND_BUTTONS 9
#define BAND_HIBERNATE_IMAGE 9

static const int kBandCommands[BAND_BUTTONS] = {CMD_RUN,  CMD_DELETE,   CMD_PROPERTIES,
                                                CMD_CUT,  CMD_PASTE,    CMD_NEW,
                                                CMD_UNDO, CMD_CONTENTS, CMD_EXIT};
// The tooltip (item of string 1604) of each button.
static const int kBandTips[BAND_BUTTONS] = {1, 2, 3, 4, 5, 6, 7, 8, 9};

static HWND MakeMenuBar(void) {
    HWND bar = CreateWindowExW(0, TOOLBARCLASSNAMEW, NULL,
                               WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NORESIZE |
                                   CCS_NODIVIDER | CCS_NOPARENTALIGN,
                               0, 0, 60, 24, g.bands, (HMENU)DESK_BAR_ID, g.instance, NULL);
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(bar, TB_SETBITMAPSIZE, 0, MAKELONG(0, 0));
    TBBUTTON b = {};
    b.iBitmap = I_IMAGENONE;
    b.idCommand = CMD_MENU_BAR;
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = BTNS_AUTOSIZE | BTNS_SHOWTEXT;
    b.iString = (INT_PTR)Nls.GetNLS(CMD_MENU_BAR);
    SendMessageW(bar, TB_ADDBUTTONSW, 1, (LPARAM)&b);
    return bar;
}

static HWND MakeButtonBar(void) {
    UINT bitmap = g.color ? BAND_BITMAP_COLOUR : BAND_BITMAP_GREY;
    TBBUTTON buttons[BAND_BUTTONS] = {};
    for (int i = 0; i < BAND_BUTTONS; i++) {
        buttons[i].iBitmap = i;
        buttons[i].idCommand = kBandCommands[i];
        buttons[i].fsState = TBSTATE_ENABLED;
    }
    if (g.settings.flags & SET8_HIBERNATE) {
        buttons[BAND_BUTTONS - 1].iBitmap = BAND_HIBERNATE_IMAGE;
        buttons[BAND_BUTTONS - 1].idCommand = CMD_HIBERNATE_BUTTON;
    }
    HWND bar = CreateToolbarEx(g.bands,
                               WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS |
                                   CCS_NORESIZE | CCS_NODIVIDER | CCS_NOPARENTALIGN,
                               DESK_TOOLBAR_ID, BAND_IMAGES, g.instance, bitmap, buttons,
                               BAND_BUTTONS, BAND_IMAGE_SIZE, BAND_IMAGE_SIZE, BAND_IMAGE_SIZE,
                               BAND_IMAGE_SIZE, sizeof(TBBUTTON));
    return bar;
}

static void AddBand(HWND child, const WCHAR *text, int width, int breakLine) {
    SIZE size = {};
    SendMessageW(child, TB_GETMAXSIZE, 0, (LPARAM)&size);
    REBARBANDINFOW band = {};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_STYLE | RBBIM_TEXT;
    band.fStyle = RBBS_CHILDEDGE | RBBS_GRIPPERALWAYS | (breakLine ? RBBS_BREAK : 0);
    band.lpText = (LPWSTR)text;
    band.hwndChild = child;
    band.cxMinChild = 0;
    band.cyMinChild = 22;
    band.cx = width;
    SendMessageW(g.bands, RB_INSERTBANDW, (WPARAM)-1, (LPARAM)&band);
}

int CreateCommandBands(void) {
    g.bands = CreateWindowExW(WS_EX_TOOLWINDOW, REBARCLASSNAMEW, NULL,
                              WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS |
                                  RBS_VARHEIGHT | RBS_BANDBORDERS | CCS_NODIVIDER | CCS_TOP,
                              0, 0, ScreenWidth(), TOOL_HEIGHT, g.main, (HMENU)DESK_BANDS_ID,
                              g.instance, NULL);
    if (!g.bands)
        return 0;
    AddBand(MakeMenuBar(), L"Menu", g.settings.bandWidth1, 0);
    AddBand(MakeButtonBar(), L"Toolbar", g.settings.bandWidth2,
            (g.settings.flags & SET8_BAND_BREAK) != 0);
    return 1;
}

// The user ended dragging a band: remember the band widths and the row break.
void OnBandsEndDrag(void) {
    LayoutDesktop();
    REBARBANDINFOW band = {};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_STYLE | RBBIM_SIZE;
    if (SendMessageW(g.bands, RB_GETBANDINFOW, 0, (LPARAM)&band))
        g.settings.bandWidth1 = (short)band.cx;
    if (SendMessageW(g.bands, RB_GETBANDINFOW, 1, (LPARAM)&band)) {
        g.settings.bandWidth2 = (short)band.cx;
        if (band.fStyle & RBBS_BREAK)
            g.settings.flags |= SET8_BAND_BREAK;
        else
            g.settings.flags &= ~SET8_BAND_BREAK;
    }
}

// The tooltip of a band button: its item of the list string 1604.
const WCHAR *BandTip(UINT command) {
    static WCHAR tip[64];
    for (int i = 0; i < BAND_BUTTONS; i++) {
        if ((UINT)kBandCommands[i] != command &&
            !(command == CMD_HIBERNATE_BUTTON && i == BAND_BUTTONS - 1))
            continue;
        const WCHAR *item = Nls.GetNLS(1604);
        for (int k = 0; k < kBandTips[i] && *item; k++)
            item += lstrlenW(item) + 1;
        lstrcpynW(tip, item, 64);
        return tip;
    }
    return NULL;
}

// Filling the desktop list with the current folder: the image list, the labels, the label
// colours, and the computed or hand-placed positions. An item's icon is made when the list
// first asks for it, so a start or refill makes only the icons of the items on the screen.
#include "deskstate.h"
#include "listimage.h"
#include "deskparts.h"
#include "deskbtn.h"
#include "btnwalk.h"
#include "listicon.h"

#define RECYCLE_NAME_STRING 1362
#define CTLPNL_NAME_STRING 1363
#define LABEL_GAP 2

LRESULT CALLBACK DesktopListProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);

// What the fill knows of each item for making its icon later: where its record lies, and
// its place in the image list once the icon is made.
struct ItemSlot {
    ButtonNode node;
    int image; // ITEM_IMAGE_UNMADE, an index of the image list, or I_IMAGENONE
};
#define ITEM_IMAGE_UNMADE (-100)

static ItemSlot *gSlots;
static int gSlotCount;

static void FreeSlots(void) {
    if (gSlots) {
        HeapFree(GetProcessHeap(), 0, gSlots);
        g.handles.memory--;
    }
    gSlots = NULL;
    gSlotCount = 0;
}

void CreateDesktopList(void) {
    g.list = CreateWindowExW(0, WC_LISTVIEWW, NULL,
                             WS_CHILD | LVS_ICON | LVS_SINGLESEL | LVS_SHAREIMAGELISTS, 0, 0,
                             ScreenWidth(), 100, g.main, (HMENU)DESK_LIST_ID, g.instance, NULL);
    if (!g.list)
        return;
    g.listProc = (WNDPROC)SetWindowLongPtrW(g.list, GWLP_WNDPROC, (LONG_PTR)DesktopListProc);
    // The desktop font is the one of usage 6, the third of the suite's fonts.
    SendMessageW(g.list, WM_SETFONT, (WPARAM)g.fonts[6 - FONT_USAGE_FIRST_SUITE], TRUE);
}

void ClearDesktop(void) {
    if (!g.list)
        return;
    SendMessageW(g.list, LVM_DELETEALLITEMS, 0, 0);
    if (g.images) {
        ImageList_Destroy(g.images);
        g.images = NULL;
        g.handles.imageLists--;
    }
    FreeSlots();
    g.itemCount = 0;
    g.selected = -1;
    g.dropTarget = -1;
}

void SetListColours(void) {
    COLORREF back = g.settings.background;
    COLORREF text, textBack;
    if ((g.settings.viewerFlags & SET54_OPAQUE) || !g.wallpaper) {
        text = g.settings.colors[0];
        textBack = back;
    } else if (g.settings.viewerFlags & SET54_WHITE) {
        text = RGB(255, 255, 255);
        textBack = RGB(0, 0, 0);
    } else {
        text = RGB(0, 0, 0);
        textBack = RGB(255, 255, 255);
    }
    // Over a wallpaper the icons are drawn through their masks, not onto squares of the
    // background colour.
    int wallpaper = g.wallpaper && (g.settings.flags & SET8_WALLPAPER);
    SendMessageW(g.list, LVM_SETBKCOLOR, 0, wallpaper ? CLR_NONE : back);
    SendMessageW(g.list, LVM_SETTEXTCOLOR, 0, text);
    SendMessageW(g.list, LVM_SETTEXTBKCOLOR, 0, textBack);
}

// The label of an item: its name, or for a special folder the name behind its marker or the
// registry's name of the marker.
static void ItemLabel(const ButtonRecord *rec, WCHAR *label, int cap) {
    const wchar_t *s[4];
    BtnStringTable(rec, gButtons.colour, s);
    const wchar_t *name = s[3];
    int marker = BtnIsFolder(&rec->node) ? BtnMarker(rec) : 0;
    if (marker && name[1])
        name++;
    else if (marker == BTN_MARKER_RECYCLE || marker == BTN_MARKER_CTLPNL) {
        const WCHAR *value = marker == BTN_MARKER_RECYCLE ? L"szRecycle" : L"szCtlPnl";
        if (!ReadSuiteString(value, label, cap))
            lstrcpynW(
                label,
                Nls.GetNLS(marker == BTN_MARKER_RECYCLE ? RECYCLE_NAME_STRING : CTLPNL_NAME_STRING),
                cap);
        return;
    }
    lstrcpynW(label, name, cap);
}

static void SetListStyle(void) {
    LONG old = GetWindowLongW(g.list, GWL_STYLE);
    LONG style = (old & ~LVS_TYPEMASK) | (SmallIcons() ? LVS_SMALLICON : LVS_ICON);
    if (style != old)
        SetWindowLongW(g.list, GWL_STYLE, style);
    SendMessageW(g.list, LVM_SETIMAGELIST, SmallIcons() ? LVSIL_SMALL : LVSIL_NORMAL,
                 (LPARAM)g.images);
    // An item's box (icon and label) is a little narrower than a cell of the grid the items
    // are placed on, so labels keep apart and the last column stays inside the list even
    // when its vertical scroll bar is shown.
    if (!SmallIcons())
        SendMessageW(g.list, LVM_SETICONSPACING, 0,
                     MAKELPARAM(g.settings.iconSpacingX - LABEL_GAP, g.settings.iconSpacingY));
}

// An item's record; one that cannot be read is shown with empty strings.
static void ReadItemRecord(const ButtonNode *node, ButtonRecord *rec) {
    rec->node = *node;
    if (!BtnReadRecord(&gButtons, rec))
        memset(rec->bytes + BTN_NODE_SIZE, 0, sizeof(rec->bytes) - BTN_NODE_SIZE);
}

static void AddItem(int i, const ButtonRecord *rec) {
    if (i < gSlotCount) {
        gSlots[i].node = rec->node;
        gSlots[i].image = ITEM_IMAGE_UNMADE;
    }
    WCHAR label[BTN_NAME_CHARS + 1];
    ItemLabel(rec, label, BTN_NAME_CHARS + 1);
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    item.iItem = i;
    item.pszText = label;
    item.iImage = I_IMAGECALLBACK;
    item.lParam = i;
    item.stateMask = LVIS_CUT;
    if (gButtons.cutMarker && gButtons.cutMarker == rec->node.self) {
        item.state = LVIS_CUT;
        g.cutIndex = i;
    }
    SendMessageW(g.list, LVM_INSERTITEMW, 0, (LPARAM)&item);
}

// Makes item i's icon and puts it at place i of the image list.
static int MakeItemImage(int i) {
    static ButtonRecord rec;
    ReadItemRecord(&gSlots[i].node, &rec);
    HICON icon = RecordIcon(&gButtons, &rec);
    if (icon && SmallIcons()) {
        HICON small = ShrinkIcon(icon);
        DestroyIcon(icon);
        icon = small;
    }
    int image = SetItemImage(g.images, i, icon);
    if (icon)
        DestroyIcon(icon);
    return image;
}

int ItemImage(int i) {
    if (i < 0 || i >= gSlotCount)
        return I_IMAGENONE;
    if (gSlots[i].image == ITEM_IMAGE_UNMADE)
        gSlots[i].image = MakeItemImage(i);
    return gSlots[i].image;
}

// Item 0 at (21, 2), the others on the grid of the settings, wrapping before the screen's
// edge; with free positioning, hand-placed items where they were put.
static void PlaceItems(void) {
    int x = g.settings.iconLeft, y = g.settings.iconTop;
    BtnWalk walk;
    int i = 0;
    for (int more = BtnWalkFirst(&walk, &gButtons, &gButtons.current); more && i < g.itemCount;
         more = BtnWalkNext(&walk), i++) {
        POINT at = {x, y};
        if (i == 0)
            at.x = ICON_FIRST_X, at.y = ICON_FIRST_Y;
        int px, py;
        if (FreePositions() && BtnPosGet(&gButtons, walk.node.self, &px, &py))
            at.x = px, at.y = py;
        SendMessageW(g.list, LVM_SETITEMPOSITION32, i, (LPARAM)&at);
        x += g.settings.iconSpacingX;
        if (x + ICON_WRAP_MARGIN >= ScreenWidth()) {
            x = g.settings.iconLeft;
            y += g.settings.iconSpacingY;
        }
    }
}

// The platform's list lays its icons out on a grid of its own at the first paint after it
// was made or emptied, at a cost for every item. Painted once off the screen while it holds
// just its first item, it keeps the positions it is given afterwards.
static void LayOutFirstItem(void) {
    HDC screen = GetDC(g.list);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 1, 1);
    HGDIOBJ old = SelectObject(mem, bmp);
    SendMessageW(g.list, WM_PRINTCLIENT, (WPARAM)mem, PRF_CLIENT);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(g.list, screen);
}

void FillDesktop(void) {
    if (!gButtons.io || !g.list)
        return;
    SendMessageW(g.list, WM_SETREDRAW, FALSE, 0);
    ButtonNode folder;
    int count = 0;
    if (BtnValidateFolder(&gButtons, gButtons.current.self, &folder)) {
        BtnCheckParentLinks(&gButtons, gButtons.current.self);
        BtnRefreshCurrent(&gButtons);
        count = (int)BtnCountChildren(&gButtons, gButtons.current.self);
    }
    if (count == 0) {
        SendMessageW(g.list, WM_SETREDRAW, TRUE, 0);
        return;
    }
    int side = SmallIcons() ? 16 : 32;
    // A place for every item, filled when the list first shows the item.
    g.images = ImageList_Create(side, side, ILC_MASK | ILC_COLOR24, count, count);
    if (g.images) {
        g.handles.imageLists++;
        if (!ImageList_SetImageCount(g.images, count)) {
            ImageList_Destroy(g.images);
            g.images = NULL;
            g.handles.imageLists--;
        }
    }
    gSlots = (ItemSlot *)HeapAlloc(GetProcessHeap(), 0, count * sizeof(ItemSlot));
    if (gSlots) {
        g.handles.memory++;
        gSlotCount = count;
    }
    SetListColours();
    SetListStyle();
    g.cutIndex = -1;
    BtnWalk walk;
    int i = 0;
    for (int more = BtnWalkFirst(&walk, &gButtons, &gButtons.current); more;
         more = BtnWalkNext(&walk), i++) {
        static ButtonRecord rec;
        ReadItemRecord(&walk.node, &rec);
        AddItem(i, &rec);
        if (i == 0)
            LayOutFirstItem();
    }
    g.itemCount = i;
    // The list's scroll range is taken from its own grid when it redraws again; the desktop's
    // positions come after that, and one paint shows them.
    SendMessageW(g.list, WM_SETREDRAW, TRUE, 0);
    PlaceItems();
    InvalidateRect(g.list, NULL, TRUE);
    UpdateWindow(g.list);
}

void RefillDesktop(void) {
    if (gButtons.io)
        BtnRefreshCurrent(&gButtons);
    ClearDesktop();
    FillDesktop();
}

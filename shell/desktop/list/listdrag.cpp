// Dragging desktop items: the drag image, the drop-target highlight, the hit test by icon
// squares in reading order, and the drop onto an item, between items or at a free place.
#include "deskstate.h"
#include "deskparts.h"
#include "deskbtn.h"

#define DRAG_HOT 16
#define ICON_SQUARE 31

enum DropPlace { DROP_ON_ITEM, DROP_BEFORE_FIRST, DROP_BEHIND_ITEM };

struct DropHit {
    DropPlace place;
    int item;
};

static void SetState(int i, UINT state, UINT mask) {
    if (i < 0)
        return;
    LVITEMW item = {};
    item.state = state;
    item.stateMask = mask;
    SendMessageW(g.list, LVM_SETITEMSTATE, i, (LPARAM)&item);
}

static POINT ScrollOrigin(void) {
    POINT o = {0, 0};
    SendMessageW(g.list, LVM_GETORIGIN, 0, (LPARAM)&o);
    return o;
}

static int UnderPoint(POINT p) {
    return p.x >= 1 && p.x <= ICON_SQUARE && p.y >= 1 && p.y <= ICON_SQUARE;
}

// Walks the items in index order, remembering the last one before the point in reading
// order, up to the first item whose icon square holds the point.
static DropHit HitTest(POINT at) {
    POINT origin = ScrollOrigin();
    DropHit hit = {DROP_BEHIND_ITEM, 0};
    POINT kept = {0, 0};
    int count = (int)SendMessageW(g.list, LVM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        POINT pos;
        SendMessageW(g.list, LVM_GETITEMPOSITION, i, (LPARAM)&pos);
        POINT p = {at.x - pos.x + origin.x, at.y - pos.y + origin.y};
        int before = p.y > 32 || (p.x >= 1 && p.y > 0);
        if (i == 0 || before || UnderPoint(p)) {
            hit.item = i;
            kept = p;
        }
        if (UnderPoint(p))
            break;
    }
    if (count > 0 && UnderPoint(kept))
        hit.place = DROP_ON_ITEM;
    else if (hit.item == 0 && kept.x < 0 && kept.y < 32)
        hit.place = DROP_BEFORE_FIRST;
    return hit;
}

void BeginDrag(int item) {
    if (item < 0)
        return;
    KillTimer(g.main, TIMER_HOLD);
    g.dragItem = item;
    SetState(item, LVIS_CUT, LVIS_CUT);
    SetCapture(g.main);
    g.dragging = 1;
    g.dropTarget = -1;
    int image = ItemImage(item);
    if (image >= 0) {
        // The drag image enters where the stylus is: entered off the screen, its first move
        // would carry the dark off-screen band onto the desktop's top-left corner.
        POINT at = g.stylusDown;
        ClientToScreen(g.list, &at);
        ImageList_BeginDrag(g.images, image, DRAG_HOT, DRAG_HOT);
        ImageList_DragEnter(NULL, at.x, at.y);
    }
}

static POINT MainToList(int x, int y) {
    POINT p = {x, y};
    MapWindowPoints(g.main, g.list, &p, 1);
    return p;
}

void OnMainStylusMove(int x, int y) {
    g.stylusMove = MainToList(x, y);
    if (!g.dragging)
        return;
    POINT screen = g.stylusMove;
    ClientToScreen(g.list, &screen);
    ImageList_DragMove(screen.x, screen.y);
    DropHit hit = HitTest(g.stylusMove);
    int target = hit.place == DROP_ON_ITEM ? hit.item : -1;
    if (target != g.dropTarget) {
        ImageList_DragShowNolock(FALSE);
        SetState(g.dropTarget, 0, LVIS_DROPHILITED);
        SetState(target, LVIS_DROPHILITED, LVIS_DROPHILITED);
        UpdateWindow(g.list);
        ImageList_DragShowNolock(TRUE);
        g.dropTarget = target;
    }
}

static void DropAt(POINT at) {
    int d = g.dragItem;
    DropHit hit = HitTest(at);
    if (hit.place == DROP_ON_ITEM && hit.item != d) {
        BtnDropOnItem(&gButtons, d, hit.item);
    } else if (FreePositions()) {
        POINT origin = ScrollOrigin();
        BtnEmptyJournal(&gButtons);
        BtnDropFree(&gButtons, d, at.x + origin.x, at.y + origin.y);
    } else {
        int p = hit.place == DROP_BEFORE_FIRST ? -1 : hit.item;
        if (hit.place == DROP_ON_ITEM)
            p = d - 1; // onto itself: behind the item before it, which changes nothing
        if (p != d && p != d - 1) {
            BtnEmptyJournal(&gButtons);
            BtnReorder(&gButtons, d, p);
        }
    }
    RefillDesktop();
}

// A drop changes the button file: not inside another change (the list is left as it is).
static void Drop(POINT at) {
    if (!BeginButtonFileWork()) {
        MessageBeep(MB_OK);
        return;
    }
    DropAt(at);
    EndButtonFileWork();
}

void EndDrag(int drop) {
    if (!g.dragging)
        return;
    ReleaseCapture();
    g.dragging = 0;
    ImageList_DragLeave(NULL);
    ImageList_EndDrag();
    SetState(g.dropTarget, 0, LVIS_DROPHILITED);
    SetState(g.dragItem, 0, LVIS_CUT);
    g.dropTarget = -1;
    RECT list;
    GetClientRect(g.list, &list);
    if (drop && g.stylusMove.y < list.bottom)
        Drop(g.stylusMove);
}

void OnMainStylusUp(int x, int y) {
    if (!g.dragging)
        return;
    g.stylusMove = MainToList(x, y);
    EndDrag(1);
}

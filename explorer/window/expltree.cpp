// The folder tree: "My Computer" stands for the root; every expanded node keeps one level of
// subfolders below it so that buttons show where subfolders exist. Selecting a node shows
// its folder in the list.
#include "explorer.h"
#include "folderenum.h"

// Maintains the folder tree and translates between its nodes and paths. EnumerateNode reads a
// folder's subfolders once, keeps their names in a buffer owned by the node as its item data, and
// inserts the children; PruneNode removes both, so the next enumeration reads the folder afresh.
// NodePath builds a path by climbing from a node, and NavigateToPath finds a node by descending
// from the root. ShowFolderNode makes a node current, saves its path and fills the list.
// CreateTreeRoot has to run first, since the rest relies on g_exp.root.
#define TREE_IMAGE_CLOSED 0
#define TREE_IMAGE_OPEN 1
#define TREE_IMAGE_COMPUTER 2

// NULL means that the node has not been enumerated, or that the tree could not answer;
// EnumerateNode treats both as not yet listed.
static RecBuf *NodeNames(HTREEITEM node) {
    TVITEMW it = {};
    it.mask = TVIF_PARAM;
    it.hItem = node;
    if (!TreeView_GetItem(g_exp.tree, &it))
        return NULL;
    return (RecBuf *)it.lParam;
}

static void SetNodeNames(HTREEITEM node, RecBuf *names) {
    TVITEMW it = {};
    it.mask = TVIF_PARAM;
    it.hItem = node;
    it.lParam = (LPARAM)names;
    TreeView_SetItem(g_exp.tree, &it);
}

static void FreeNames(HTREEITEM node) {
    RecBuf *names = NodeNames(node);
    if (!names)
        return;
    // Detached before it is freed, so the node holds no dead pointer and can be enumerated again.
    // RecFree releases the contents, HeapFree the block that EnumerateNode allocated.
    SetNodeNames(node, NULL);
    RecFree(names);
    HeapFree(GetProcessHeap(), 0, names);
}

static void AddImage(HIMAGELIST list, UINT id) {
    HICON icon = ProgramIcon(g_exp.instance, id, 16);
    ImageList_AddIcon(list, icon);
    // The image list keeps its own copy, so the icon can go.
    if (icon)
        DestroyIcon(icon);
}

static void InsertChild(HTREEITEM parent, const wchar_t *name) {
    TVINSERTSTRUCTW ins = {};
    ins.hParent = parent;
    ins.hInsertAfter = TVI_SORT;
    ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    ins.item.pszText = (LPWSTR)name;
    ins.item.iImage = TREE_IMAGE_CLOSED;
    ins.item.iSelectedImage = TREE_IMAGE_OPEN;
    SendMessageW(g_exp.tree, TVM_INSERTITEMW, 0, (LPARAM)&ins);
}

// Lists the node's subfolders (among at most the first 1000 entries), keeps their names as
// the node's item data and inserts one child for each. A node whose path is too long to name
// gets no children.
static void EnumerateNode(HTREEITEM node) {
    if (NodeNames(node))
        return;
    RecBuf *names = (RecBuf *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(RecBuf));
    if (!names)
        return;
    wchar_t pattern[PATH_CHARS + 4];
    int whole = NodePath(node, pattern, PATH_CHARS);
    lstrcatW(pattern, L"*.*");
    FolderEnum e;
    WIN32_FIND_DATAW f;
    int seen = 0;
    if (whole && FolderEnumFirst(&e, pattern, &f)) {
        do {
            if (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RecAppendText(names, f.cFileName);
        } while (++seen < TREE_MAX_ENTRIES && FolderEnumNext(&e, &f));
        FolderEnumClose(&e);
    }
    RecAppend(names, NULL, 0); // a zero-length record ends the list
    SetNodeNames(node, names);
    for (uint32_t at = 0; at != RECBUF_NONE; at = RecNext(names, at))
        if (RecLength(names, at))
            InsertChild(node, (const wchar_t *)RecAt(names, at));
}

void EnumerateChildren(HTREEITEM node) {
    EnumerateNode(node);
    for (HTREEITEM c = TreeView_GetChild(g_exp.tree, node); c;
         c = TreeView_GetNextSibling(g_exp.tree, c))
        EnumerateNode(c);
}

static int IsBelow(HTREEITEM item, HTREEITEM ancestor) {
    for (HTREEITEM p = TreeView_GetParent(g_exp.tree, item); p;
         p = TreeView_GetParent(g_exp.tree, p))
        if (p == ancestor)
            return 1;
    return 0;
}

static void DeleteChildren(HTREEITEM node) {
    HTREEITEM child = TreeView_GetChild(g_exp.tree, node);
    while (child) {
        // The sibling is fetched while the child still exists. Each child loses its own children
        // and its names before it is deleted, because its handle is of no use afterwards.
        HTREEITEM next = TreeView_GetNextSibling(g_exp.tree, child);
        DeleteChildren(child);
        FreeNames(child);
        TreeView_DeleteItem(g_exp.tree, child);
        child = next;
    }
}

static void ShowNodeNow(HTREEITEM node);

// A node whose subtree holds the shown folder becomes the shown one, listed at once: the
// list never keeps the entries of a folder the tree no longer holds.
void PruneNode(HTREEITEM node) {
    int holdsShown = g_exp.current && IsBelow(g_exp.current, node);
    if (holdsShown)
        g_exp.current = node;
    TreeView_Expand(g_exp.tree, node, TVE_COLLAPSE);
    DeleteChildren(node);
    FreeNames(node);
    if (holdsShown) {
        g_exp.current = NULL;
        ShowNodeNow(node);
    }
}

void RefreshNodeChildren(HTREEITEM node) {
    PruneNode(node);
    EnumerateNode(node);
}

void CreateTreeRoot(void) {
    g_exp.treeImages = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 3, 0);
    // The icons have to be added in this order, because their positions are the TREE_IMAGE_
    // numbers.
    AddImage(g_exp.treeImages, ICON_FOLDER_SMALL);
    AddImage(g_exp.treeImages, ICON_OPEN_FOLDER_SMALL);
    AddImage(g_exp.treeImages, ICON_MY_COMPUTER);
    TreeView_SetImageList(g_exp.tree, g_exp.treeImages, TVSIL_NORMAL);
    TVINSERTSTRUCTW ins = {};
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    ins.item.pszText = (LPWSTR)Nls.GetNLS(STR_MY_COMPUTER);
    ins.item.iImage = ins.item.iSelectedImage = TREE_IMAGE_COMPUTER;
    g_exp.root = (HTREEITEM)SendMessageW(g_exp.tree, TVM_INSERTITEMW, 0, (LPARAM)&ins);
    // Lists the first level now, so that the root gets a button to expand it.
    EnumerateNode(g_exp.root);
}

static void FreeSubtree(HTREEITEM node) {
    // Only the name buffers are freed here. The items remain, so it is possible to step to the
    // next sibling after the call.
    for (HTREEITEM c = TreeView_GetChild(g_exp.tree, node); c;
         c = TreeView_GetNextSibling(g_exp.tree, c))
        FreeSubtree(c);
    FreeNames(node);
}

void FreeTree(void) {
    if (g_exp.tree && g_exp.root)
        FreeSubtree(g_exp.root);
    g_exp.root = NULL;
    // The tree does not own its image list, so the list is detached first and then destroyed here.
    if (g_exp.tree)
        TreeView_SetImageList(g_exp.tree, NULL, TVSIL_NORMAL);
    if (g_exp.treeImages)
        ImageList_Destroy(g_exp.treeImages);
    g_exp.treeImages = NULL;
}

static void NodeText(HTREEITEM node, wchar_t *text, int size) {
    TVITEMW it = {};
    it.mask = TVIF_TEXT;
    it.hItem = node;
    it.pszText = text;
    it.cchTextMax = size;
    // Leaves an empty text if the tree does not answer.
    text[0] = 0;
    SendMessageW(g_exp.tree, TVM_GETITEMW, 0, (LPARAM)&it);
}

int NodePath(HTREEITEM node, wchar_t *path, int size) {
    int limit = size < PATH_CHARS ? size : PATH_CHARS;
    path[0] = 0;
    if (!node || limit < 2)
        return 0;
    int length = 1; // the leading backslash
    for (HTREEITEM n = node; n != g_exp.root; n = TreeView_GetParent(g_exp.tree, n)) {
        if (!n)
            return 0; // not a node of the tree
        wchar_t name[MAX_PATH];
        NodeText(n, name, MAX_PATH);
        length += lstrlenW(name) + 1;
        if (length >= limit)
            return 0;
    }
    // Filled from the end: the node's name last, each ancestor's before it.
    path[length] = 0;
    int at = length;
    for (HTREEITEM n = node; n != g_exp.root; n = TreeView_GetParent(g_exp.tree, n)) {
        wchar_t name[MAX_PATH];
        NodeText(n, name, MAX_PATH);
        int k = lstrlenW(name);
        path[--at] = L'\\';
        at -= k;
        memcpy(path + at, name, k * sizeof(wchar_t));
    }
    path[0] = L'\\';
    return at == 1;
}

int EntryPath(int position, wchar_t *path, int size) {
    path[0] = 0;
    const wchar_t *name = EntryNameAt(position);
    if (!g_exp.shown[0] || !name || lstrlenW(g_exp.shown) + lstrlenW(name) >= size)
        return 0;
    lstrcpyW(path, g_exp.shown);
    lstrcatW(path, name);
    return 1;
}

// Lists the node's folder now (the icon worker is waited for): the node becomes the current
// one. A node whose path cannot be named shows an empty list.
static void ShowNodeNow(HTREEITEM node) {
    JoinIconWorker();
    HCURSOR old = SetCursor(LoadCursorW(NULL, (LPCWSTR)IDC_WAIT));
    wchar_t path[PATH_CHARS];
    g_exp.current = node;
    if (node && NodePath(node, path, PATH_CHARS)) {
        WriteSavedPath(path);
        LoadFolder(path);
        SortAndFill(SORT_NAME);
    } else {
        ClearList();
    }
    SetCursor(old);
}

void ReloadCurrentFolder(void) {
    wchar_t path[PATH_CHARS];
    if (g_exp.current && NodePath(g_exp.current, path, PATH_CHARS)) {
        LoadFolder(path);
        SortAndFill(SORT_NAME);
    } else {
        ClearList();
    }
}

void ShowFolderNode(HTREEITEM node) {
    if (!node || node == g_exp.current)
        return;
    if (g_exp.current)
        TreeView_SetItemState(g_exp.tree, g_exp.current, 0, TVIS_SELECTED);
    if (WorkerRunning()) {
        if (g_exp.current)
            TreeView_SelectItem(g_exp.tree, g_exp.current);
        return;
    }
    ShowNodeNow(node);
}

HTREEITEM FindChildNode(HTREEITEM node, const wchar_t *name, int exact) {
    for (HTREEITEM c = TreeView_GetChild(g_exp.tree, node); c;
         c = TreeView_GetNextSibling(g_exp.tree, c)) {
        wchar_t text[MAX_PATH];
        NodeText(c, text, MAX_PATH);
        if (exact ? lstrcmpW(text, name) == 0 : lstrcmpiW(text, name) == 0)
            return c;
    }
    return NULL;
}

int NavigateToPath(const wchar_t *path, int nearest) {
    HTREEITEM node = g_exp.root;
    const wchar_t *p = path[0] == L'\\' ? path + 1 : path;
    int whole = 1;
    for (;;) {
        const wchar_t *slash = wcschr(p, L'\\');
        if (!slash)
            break;
        wchar_t name[MAX_PATH];
        int n = (int)(slash - p);
        HTREEITEM child = NULL;
        if (n < MAX_PATH) {
            lstrcpynW(name, p, n + 1);
            EnumerateNode(node);
            TreeView_Expand(g_exp.tree, node, TVE_EXPAND);
            child = FindChildNode(node, name, 0);
        }
        if (!child) {
            whole = 0;
            break;
        }
        node = child;
        p = slash + 1;
    }
    if (!whole && !nearest)
        return 0;
    EnumerateChildren(node); // its subfolders can be opened from the list
    JoinIconWorker();        // a folder asked for by name is not refused for the icons
    ShowFolderNode(node);
    TreeView_SelectItem(g_exp.tree, node);
    return whole;
}

// The folder a second Explorer asked for, in a tree read afresh. When it cannot be found the
// folder shown before is shown again (read afresh too), or the nearest one above it that still
// stands; when nothing was shown (at start), nothing is.
void ShowSavedFolder(void) {
    wchar_t path[PATH_CHARS], before[PATH_CHARS];
    ReadSavedPath(path, PATH_CHARS);
    lstrcpynW(before, g_exp.shown, PATH_CHARS);
    g_exp.current = NULL;
    ClearList();
    PruneNode(g_exp.root);
    EnumerateNode(g_exp.root);
    if (!NavigateToPath(path) && before[0])
        NavigateToPath(before, 1);
}

static void OnExpanding(NMTREEVIEWW *nm) {
    HTREEITEM node = nm->itemNew.hItem;
    if (nm->action & TVE_EXPAND) {
        EnumerateChildren(node);
    } else if (nm->action & TVE_COLLAPSE) {
        // The tree moves its selection to the closing node when it held the shown folder
        // (without telling, when the collapse is made by code): that node is shown now.
        if (g_exp.current && IsBelow(g_exp.current, node)) {
            g_exp.current = NULL;
            ShowNodeNow(node);
            TreeView_SelectItem(g_exp.tree, node);
        }
        for (HTREEITEM c = TreeView_GetChild(g_exp.tree, node); c;
             c = TreeView_GetNextSibling(g_exp.tree, c)) {
            PruneNode(c);
        }
    }
}

LRESULT OnTreeNotify(NMHDR *hdr) {
    switch (hdr->code) {
    case TVN_ITEMEXPANDINGW:
        OnExpanding((NMTREEVIEWW *)hdr);
        break;
    case TVN_SELCHANGEDW:
        // Selections made by the code arrive here as well; ShowFolderNode drops those that name
        // the current node.
        ShowFolderNode(((NMTREEVIEWW *)hdr)->itemNew.hItem);
        break;
    case NM_SETFOCUS:
        g_exp.focusPane = PANE_TREE;
        break;
    case TVN_BEGINDRAGW:
        BeginDrag(1, ((NMTREEVIEWW *)hdr)->itemNew.hItem);
        break;
    }
    // For TVN_ITEMEXPANDINGW a result of 0 lets the node expand or collapse.
    return 0;
}

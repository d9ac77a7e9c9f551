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

// 1 when path (made by NodePath) names the node itself: one backslash for the root and one
// more for each level below it. A path too long to make names an ancestor instead.
static int IsWholeNodePath(HTREEITEM node, const wchar_t *path) {
    int levels = 0, slashes = 0;
    for (HTREEITEM n = node; n && n != g_exp.root; n = TreeView_GetParent(g_exp.tree, n))
        levels++;
    for (const wchar_t *c = path; *c; c++)
        slashes += *c == L'\\';
    // For a node two levels down, "\Docs\Work\" has 3 backslashes and matches. A path cut to
    // "\Docs\" has only 2 and is refused.
    return slashes == levels + 1;
}

// Lists the node's subfolders (among at most the first 1000 entries), keeps their names as
// the node's item data and inserts one child for each. A node whose path is too long to name
// gets no children (listing the ancestor the cut path names would repeat it below itself).
static void EnumerateNode(HTREEITEM node) {
    // Names already present mean that the children are in the tree; going on would insert them
    // twice.
    if (NodeNames(node))
        return;
    RecBuf *names = (RecBuf *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(RecBuf));
    if (!names)
        return;
    wchar_t pattern[PATH_CHARS + 4];
    NodePath(node, pattern, PATH_CHARS);
    int whole = IsWholeNodePath(node, pattern);
    // The path from NodePath ends in a backslash, so this gives "\Docs\*.*"; the buffer's 4 extra
    // characters leave room for it.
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
    // Stored even when there are no subfolders or the path was cut, so that later calls return at
    // once.
    SetNodeNames(node, names);
    for (uint32_t at = 0; at != RECBUF_NONE; at = RecNext(names, at))
        if (RecLength(names, at))
            InsertChild(node, (const wchar_t *)RecAt(names, at));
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

void PruneNode(HTREEITEM node) {
    TreeView_Expand(g_exp.tree, node, TVE_COLLAPSE);
    // A current folder below the node is about to lose its item, so the node takes its place.
    // IsBelow does not count the node itself, which stays.
    if (g_exp.current && IsBelow(g_exp.current, node))
        g_exp.current = node;
    DeleteChildren(node);
    FreeNames(node);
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

void NodePath(HTREEITEM node, wchar_t *path, int size) {
    HTREEITEM chain[64];
    int depth = 0;
    // Collected from the node upward and written below in reverse. The root adds no name, only the
    // leading backslash.
    for (HTREEITEM n = node; n && n != g_exp.root && depth < 64;
         n = TreeView_GetParent(g_exp.tree, n))
        chain[depth++] = n;
    lstrcpynW(path, L"\\", size);
    int len = 1;
    for (int i = depth - 1; i >= 0; i--) {
        wchar_t name[MAX_PATH];
        NodeText(chain[i], name, MAX_PATH);
        int n = lstrlenW(name);
        // The sum counts the name and its backslash, and staying below size leaves room for the
        // null. With size 10 and len 1 a name of 7 fits (9), one of 8 does not (10). The path then
        // stops at an ancestor, which IsWholeNodePath detects.
        if (len + n + 1 >= size || len + n + 1 >= PATH_CHARS)
            break;
        lstrcpyW(path + len, name);
        len += n;
        path[len++] = L'\\';
        path[len] = 0;
    }
}

void EntryPath(int position, wchar_t *path, int size) {
    NodePath(g_exp.current, path, size);
    const wchar_t *name = EntryNameAt(position);
    if (name && lstrlenW(path) + lstrlenW(name) < size)
        lstrcatW(path, name);
}

void ReloadCurrentFolder(void) {
    wchar_t path[PATH_CHARS];
    NodePath(g_exp.current, path, PATH_CHARS);
    // Reads the folder even though it is already the current one, where ShowFolderNode would
    // return at once.
    LoadFolder(path);
    SortAndFill(SORT_NAME);
}

void ShowFolderNode(HTREEITEM node) {
    if (!node || node == g_exp.current)
        return;
    if (g_exp.current)
        TreeView_SetItemState(g_exp.tree, g_exp.current, 0, TVIS_SELECTED);
    // While the worker runs the change is refused and the selection put back. The notification
    // this causes names the current node, so it ends at the first test.
    if (WorkerRunning()) {
        if (g_exp.current)
            TreeView_SelectItem(g_exp.tree, g_exp.current);
        return;
    }
    HCURSOR old = SetCursor(LoadCursorW(NULL, (LPCWSTR)IDC_WAIT));
    wchar_t path[PATH_CHARS];
    NodePath(node, path, PATH_CHARS);
    // From here on a selection notification for this node is ignored, which is why callers select
    // the node after this call and not before.
    g_exp.current = node;
    WriteSavedPath(path);
    LoadFolder(path);
    SortAndFill(SORT_NAME);
    SetCursor(old);
}

// The child whose text is the name, without regard to case.
static HTREEITEM FindChild(HTREEITEM node, const wchar_t *name) {
    for (HTREEITEM c = TreeView_GetChild(g_exp.tree, node); c;
         c = TreeView_GetNextSibling(g_exp.tree, c)) {
        wchar_t text[MAX_PATH];
        NodeText(c, text, MAX_PATH);
        if (lstrcmpiW(text, name) == 0)
            return c;
    }
    return NULL;
}

int NavigateToPath(const wchar_t *path) {
    HTREEITEM node = g_exp.root;
    const wchar_t *p = path[0] == L'\\' ? path + 1 : path;
    // Takes only names that a backslash follows. "\Docs\Work\" goes through Docs and Work and
    // stops at the empty rest; without the last backslash it would stop at Docs. This is why saved
    // paths end in one.
    for (;;) {
        const wchar_t *slash = wcschr(p, L'\\');
        if (!slash)
            break;
        wchar_t name[MAX_PATH];
        int n = (int)(slash - p);
        if (n >= MAX_PATH)
            return 0;
        // The count for lstrcpynW includes the null, so n + 1 copies exactly the n characters
        // before the backslash.
        lstrcpynW(name, p, n + 1);
        // FindChild sees only children already inserted, so the node is listed before the search.
        EnumerateNode(node);
        TreeView_Expand(g_exp.tree, node, TVE_EXPAND);
        node = FindChild(node, name);
        if (!node)
            return 0;
        p = slash + 1;
    }
    ShowFolderNode(node);
    TreeView_SelectItem(g_exp.tree, node);
    return 1;
}

void ShowSavedFolder(void) {
    wchar_t path[PATH_CHARS];
    // Read before pruning, because pruning can move the selection, and ShowFolderNode then writes
    // a new saved path.
    ReadSavedPath(path, PATH_CHARS);
    PruneNode(g_exp.root);
    EnumerateNode(g_exp.root);
    g_exp.current = NULL; // the saved folder is shown afresh even when it is the one shown
    JoinIconWorker();     // a folder asked for by name is not refused for a running worker
    NavigateToPath(path);
}

static void OnExpanding(NMTREEVIEWW *nm) {
    HTREEITEM node = nm->itemNew.hItem;
    if (nm->action & TVE_EXPAND) {
        EnumerateNode(node);
        // The children now coming into view are listed too, so that each one with subfolders shows
        // a button.
        for (HTREEITEM c = TreeView_GetChild(g_exp.tree, node); c;
             c = TreeView_GetNextSibling(g_exp.tree, c))
            EnumerateNode(c);
    } else if (nm->action & TVE_COLLAPSE) {
        for (HTREEITEM c = TreeView_GetChild(g_exp.tree, node); c;
             c = TreeView_GetNextSibling(g_exp.tree, c)) {
            // The collapsed node keeps its own children, and so its button, but they lose theirs.
            // The next expansion reads those folders afresh.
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

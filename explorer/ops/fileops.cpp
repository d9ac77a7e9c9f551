// Delete, rename and New Folder.
#include "ops.h"
#include "nametext.h"
#include "dialogs/dlgcommon.h"

// Carries out delete, rename and new-folder commands on the list's rows or the tree's current
// folder, then brings the list and, where folders are concerned, the tree back in step with the
// disk. DeleteSelection chooses tree or list by the focused pane. Renaming takes two steps:
// OnRenameBegin stores the row's path in g_renaming, and OnRenameEnd goes on only if the row still
// has that path. A row number holds only until the list is refilled, which is why both the delete
// question and the rename check again before touching the disk.
#define STR_DELETE_QUESTION 1270
#define STR_FOLDER_NOT_DELETED 1272
#define STR_FILE_NOT_DELETED 1273
#define STR_NEW_FOLDER 1244
#define HELP_DELETE 12

// Deletes one list entry after the question; 1 when it went.
static int DeleteEntry(int position, int *answer) {
    const FolderEntry *e = EntryAt(position);
    if (!e)
        return 0;
    wchar_t path[PATH_CHARS], text[PATH_CHARS + 128];
    if (!EntryPath(position, path, PATH_CHARS))
        return 0;
    FillNameText(Nls.GetNLS(STR_DELETE_QUESTION), EntryNameAt(position), text, PATH_CHARS + 128);
    wchar_t shown[PATH_CHARS];
    // A copy is needed because g_exp.shown itself changes when another folder is listed during the
    // question.
    lstrcpynW(shown, g_exp.shown, PATH_CHARS);
    int folder = (e->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (*answer != ANSWER_YES_ALL) {
        if (g_exp.settings.filterFlags & FILTER_NO_DELETE_WARN) {
            *answer = ANSWER_YES;
        } else {
            SetHelpTopic(HELP_DELETE);
            *answer = AskAreYouSure(text);
        }
    }
    // The question lets messages through: a folder handed over meanwhile refills the list, and
    // then the entry asked about is no longer what the list shows.
    if ((*answer != ANSWER_YES && *answer != ANSWER_YES_ALL) || lstrcmpW(shown, g_exp.shown) != 0)
        return 0;
    if (folder) {
        // RemoveDirectoryW takes away only an empty folder, so one that still holds something ends
        // in the message.
        int ok = RemoveDirectoryW(path);
        RefreshNodeChildren(g_exp.current);
        if (!ok)
            Tell(STR_FOLDER_NOT_DELETED, NULL);
        return ok;
    }
    if (!DeleteFileW(path)) {
        Tell(STR_FILE_NOT_DELETED, NULL);
        return 0;
    }
    return 1;
}

static void DeleteCurrentFolder(void) {
    HTREEITEM node = g_exp.current;
    if (!node || node == g_exp.root)
        return;
    HTREEITEM parent = TreeView_GetParent(g_exp.tree, node);
    wchar_t path[PATH_CHARS];
    if (!NodePath(node, path, PATH_CHARS))
        return;
    // NodePath ends its path with a backslash, so "\A\B\" becomes "\A\B" here.
    path[lstrlenW(path) - 1] = 0;
    JoinIconWorker();
    // The parent is shown and selected before the removal, so neither pane stands on the folder
    // that goes. If the removal fails, the parent stays shown.
    ShowFolderNode(parent);
    TreeView_SelectItem(g_exp.tree, parent);
    if (RemoveDirectoryW(path)) {
        RefreshNodeChildren(parent);
        TreeView_Expand(g_exp.tree, parent, TVE_EXPAND);
        ReloadCurrentFolder(); // the parent was listed while the folder still stood
    } else {
        Tell(STR_FOLDER_NOT_DELETED, NULL);
    }
}

void DeleteSelection(void) {
    if (g_exp.focusPane == PANE_TREE) {
        DeleteCurrentFolder();
    } else {
        // One answer is shared by the whole loop, so a Yes to all spares the later rows their
        // question. The reload waits for the loop to end, because it refills the rows being
        // walked.
        int answer = ANSWER_NONE, deleted = 0;
        for (int i = ListView_GetNextItem(g_exp.list, -1, LVNI_SELECTED); i >= 0;
             i = ListView_GetNextItem(g_exp.list, i, LVNI_SELECTED))
            deleted |= DeleteEntry(i, &answer);
        if (deleted)
            ReloadCurrentFolder();
    }
    DWORD sip = 0;
    Nls.SetSipD(0, &sip);
}

void StartRename(void) {
    if (g_exp.selected < 0)
        return;
    SetFocus(g_exp.list);
    ListView_EditLabel(g_exp.list, g_exp.selected);
}

// A new name with "\" or ":" would move the file elsewhere: it is refused.
static wchar_t g_renaming[PATH_CHARS]; // the path of the row being renamed; "" when none

void OnRenameBegin(int position) {
    if (!EntryPath(position, g_renaming, PATH_CHARS))
        g_renaming[0] = 0;
}

void OnRenameEnd(NMLVDISPINFOW *info) {
    const wchar_t *text = info->item.pszText;
    const FolderEntry *e = EntryAt(info->item.iItem);
    wchar_t from[PATH_CHARS], to[PATH_CHARS], begun[PATH_CHARS];
    lstrcpynW(begun, g_renaming, PATH_CHARS);
    g_renaming[0] = 0;
    // The text is NULL when the edit was cancelled.
    if (!text || !text[0] || !e || wcschr(text, L'\\') || wcschr(text, L':') || wcschr(text, L'/'))
        return;
    // The sum must stay below PATH_CHARS to leave room for the zero: "\Docs\" and "a.txt" take 6 +
    // 5 = 11 characters. An empty or different begun means the row is not the one whose edit
    // started.
    if (!CurrentFolder(to, PATH_CHARS) || !EntryPath(info->item.iItem, from, PATH_CHARS) ||
        lstrcmpW(from, begun) != 0 || lstrlenW(to) + lstrlenW(text) >= PATH_CHARS)
        return;
    lstrcatW(to, text);
    MoveFileW(from, to);
    int folder = (e->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (folder)
        RefreshNodeChildren(g_exp.current);
    ReloadCurrentFolder();
}

void NewFolder(void) {
    wchar_t path[PATH_CHARS];
    if (!CurrentFolder(path, PATH_CHARS) ||
        lstrlenW(path) + lstrlenW(Nls.GetNLS(STR_NEW_FOLDER)) >= PATH_CHARS)
        return;
    lstrcatW(path, Nls.GetNLS(STR_NEW_FOLDER));
    if (!CreateDirectoryW(path, NULL))
        return;
    RefreshNodeChildren(g_exp.current);
    if (g_exp.current != g_exp.root)
        TreeView_Expand(g_exp.tree, g_exp.current, TVE_EXPAND);
    ReloadCurrentFolder();
}

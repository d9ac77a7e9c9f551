// Explorer, the suite's file manager: the folder tree, the file list of the folder chosen in
// it, the status bar that doubles as the splitter, the command bar, and the Properties and
// Find Files dialogs. The state of the one running window and the services its parts share.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <stdint.h>
#include "nlsbind.h"
#include "model/entries.h"

#define EXPLORER_CLASS L"MrlExplorer"
#define EXPLORER_TITLE L"Wren Explorer"

// Child windows.
#define ID_LIST 2096
#define ID_TREE 2097
#define ID_BAR 2002

// Commands (each the number of its text).
#define CMD_PROPERTIES 1173
#define CMD_DELETE 1174
#define CMD_NEW_FOLDER 1175
#define CMD_EDIT_LNK 1176
#define CMD_ASSOCIATE 1177
#define CMD_FIND_FILES 1179
#define CMD_SEND 1180
#define CMD_RECEIVE 1181
#define CMD_EXIT 1182
#define CMD_CUT 1184
#define CMD_COPY 1185
#define CMD_PASTE 1186
#define CMD_PASTE_SHORTCUT 1187
#define CMD_PASTE_CF_SHORTCUT 1188
#define CMD_SELECT_ALL 1189
#define CMD_LARGE_ICONS 1191
#define CMD_LIST 1192
#define CMD_DETAILS 1193
#define CMD_TREE_TOP 1195
#define CMD_TREE_BOTTOM 1196
#define CMD_TREE_LEFT 1197
#define CMD_TREE_RIGHT 1198
#define CMD_WARN_DELETE 1200
#define CMD_WARN_DROP 1201
#define CMD_HIDE_APPS 1203
#define CMD_HIDE_DOCS 1204
#define CMD_HIDE_ROM 1205
#define CMD_HIDE_RAM 1206
#define CMD_HIDE_DIRS 1207
#define CMD_SHOW_ICONS 1208
#define CMD_REFRESH 1209
#define CMD_ZIP 1621
#define CMD_RENAME 1656
#define CMD_HELP 1689
#define CMD_MENU_BAR 1690
#define CMD_MENU_TOP 1691
#define CMD_SHOW_SAVED 41001

// Strings.
#define STR_MY_COMPUTER 1215
#define STR_DIR_KEY 1216
#define STR_FOLDER_SIZE 1217
#define STR_SPEAKING 1224
#define STR_COL_NAME 1225
#define STR_COL_SIZE 1226
#define STR_COL_MODIFIED 1227
#define STR_SPLITTER_CLASS 1453
#define STR_TOOL_TIPS 1605
#define STR_ICONS_FOLDER 1719

// View flags (first settings word).
#define VIEW_NEW_ROW 0x0010
#define VIEW_PICTOR 0x0040
#define VIEW_CLOSE_AFTER 0x0080
#define VIEW_SIDE_BY_SIDE 0x0100
#define VIEW_NO_ICONS 0x0200
#define VIEW_TREE_FIRST 0x0400
#define VIEW_CLOSED_ITSELF 0x8000

// Filter and warning flags (second settings word).
#define FILTER_WARN_DROP 0x0020
#define FILTER_NO_DELETE_WARN 0x0040
#define FILTER_HIDE_APPS 0x0080
#define FILTER_HIDE_DOCS 0x0100
#define FILTER_HIDE_ROM 0x0200
#define FILTER_HIDE_RAM 0x0400
#define FILTER_HIDE_DIRS 0x2000
#define FILTER_ANY                                                                                 \
    (FILTER_HIDE_APPS | FILTER_HIDE_DOCS | FILTER_HIDE_ROM | FILTER_HIDE_RAM | FILTER_HIDE_DIRS)

// Icons and bitmaps of the program.
#define ICON_DOCUMENT 320
#define ICON_NO_ASSOC 2152
#define ICON_NO_ASSOC_SMALL 2224
#define ICON_FOLDER 2153
#define ICON_FOLDER_SMALL 2225
#define ICON_FIXED_A 310
#define ICON_FIXED_A_SMALL 311
#define ICON_FIXED_B 312
#define ICON_FIXED_B_SMALL 313
#define ICON_OPEN_FOLDER_SMALL 314
#define ICON_MY_COMPUTER 315
#define ICON_SPEAKING 2147
#define ICON_DIRECTORY 2223
#define BITMAP_STATUS 316
#define BITMAP_SPLITTER 317
#define BITMAP_BAR_V3 289
#define BITMAP_BAR_OLDER 321
#define BITMAP_BANDS 330

// The view record "riRegInfo" under Software\Quillmoor\Explorer: 20 bytes.
#pragma pack(push, 1)
struct ExplorerSettings {
    uint16_t viewFlags;
    uint16_t filterFlags;
    int16_t splitter;
    int16_t viewMode; // list view mode plus 1: 1 large icons, 2 details, 4 list
    int16_t band1Width;
    int16_t band2Width;
    uint8_t reserved[4];
    uint32_t textColor;
};
#pragma pack(pop)
static_assert(sizeof(ExplorerSettings) == 20, "the view record is 20 bytes");

#define SPLIT_BAR_STACKED 20
#define SPLIT_BAR_SIDE 10
#define SPLIT_DEFAULT_STACKED 160
#define SPLIT_DEFAULT_SIDE 120
#define TREE_MAX_ENTRIES 1000
#define PATH_CHARS 260

enum FocusPane { PANE_LIST, PANE_TREE };

struct ExplorerState {
    HINSTANCE instance;
    HWND main, list, tree, splitter, bar;
    HMODULE wrenctrl;
    HBITMAP barBitmap;
    ExplorerSettings settings;
    int screenW, screenH, bitsPixel;
    BYTE color, version211, version30;
    HFONT fonts[SUITE_FONT_COUNT];

    // The folder model and its images.
    FolderModel model;
    HIMAGELIST large, small;
    RecBuf programs; // the distinct program keys the icon worker turns into images
    HANDLE worker;
    volatile LONG workerRunning;

    // The tree and the list.
    HIMAGELIST treeImages;
    HTREEITEM root;
    // The node whose folder the list shows (NULL while the list shows no folder), and that
    // folder's path with its trailing backslash ("" while none): every command that acts on
    // what the list shows builds its paths from `shown`, never from the tree.
    HTREEITEM current;
    wchar_t shown[PATH_CHARS];
    int selected; // list position, -1 for none
    // The list asks for its rows as it shows them (owner data): the looks it cannot keep for
    // such rows are kept here, as list positions (-1 for none).
    int cutMark, dropMark;
    int focusPane;
    SortKey sortKey;

    // The splitter.
    int dragging;
    int dragOrigin;

    HWND sipButton;
    int sipButtonShow; // -1: not remembered
    int restartAfterClose;
    int busy;         // an operation that must not be interrupted (a zip) is running
    int closeWaiting; // a close was asked for while a question or dialog held the window
    unsigned fills;   // counts the list's refills: a row number means a row only within one
};

extern ExplorerState g_exp;

// explsettings.cpp: the view record and the remembered folder.
void ReadSettings(void);
void WriteSettings(void);
int ReadSavedPath(wchar_t *path, int size);
void WriteSavedPath(const wchar_t *path);
// The program folder with its trailing backslash.
void ProgramFolder(wchar_t *path, int size);

// folderload.cpp: the folder model behind the list.
void LoadFolder(const wchar_t *path);
void FillList(void);
// What the list shows of the row at a list position: a column's text, the image.
void RowText(int position, int column, wchar_t *text, int size);
int RowImage(int position);
void SortAndFill(SortKey key);
void FreeFolderModel(void);
// Empties the list: no folder is shown until the next one is loaded.
void ClearList(void);
// Accessors by list position (null or 0 when there is no such entry).
const FolderEntry *EntryAt(int position);
const wchar_t *EntryNameAt(int position);
const wchar_t *EntryProgramAt(int position);
int WorkerRunning(void);

// iconworker.cpp: the images of the distinct programs, made off the window thread.
// Copies what the icon lookup needs of the string table; called once before any icon is made.
void PrepareIconTexts(void);
int StartIconWorker(void);
void JoinIconWorker(void);
HICON ProgramIcon(HINSTANCE instance, UINT id, int side);
// Adds one image: the icon drawn on a square of a system colour (the images have no mask).
void AddIconImage(HIMAGELIST list, HICON icon, int side, int colour);

// assoc.cpp: the program key of a file, and the program that opens a document.
struct AssocProgram;
void ResolveProgram(const wchar_t *path, wchar_t *out, int size);
// The same for a bare name in a folder (with its trailing backslash) or a full path.
void ResolveProgramIn(const wchar_t *folder, const wchar_t *name, wchar_t *out, int size);
int ReadAssociation(const wchar_t *ext, wchar_t *cls, int clsSize, wchar_t *command,
                    int commandSize);
int IsShortcutPath(const wchar_t *path);
int ResolveForOpening(const wchar_t *path, AssocProgram *program);
int IsProgramPath(const wchar_t *path);

// openentry.cpp, shortcutread.cpp: opening entries and reading shortcuts.
void OpenEntry(const wchar_t *path, const wchar_t *argument);
void OpenSelected(void);
int ReadShortcutParts(const wchar_t *path, wchar_t *target, int targetSize, wchar_t *args,
                      int argsSize);
void AppendShortcutLines(const wchar_t *path, wchar_t *label, wchar_t *value, int size);
void ReportOpenFailure(const wchar_t *path);
void UpdateMenuForSelection(void);

// expltree.cpp: the folder tree.
void CreateTreeRoot(void);
void ShowFolderNode(HTREEITEM node);
// Shows the folder of a path (ending in a backslash); 1 when every part was found. With
// nearest, a path that is not all found shows the deepest folder of it that was.
int NavigateToPath(const wchar_t *path, int nearest = 0);
void ReloadCurrentFolder(void);
// The node's full path with its trailing backslash; 0 (and "") when it is too long to name:
// such a path is never cut into the path of another folder.
int NodePath(HTREEITEM node, wchar_t *path, int size);
// The shown folder's path and the name of the entry at a list position; 0 when there is no
// such entry or the path does not fit.
int EntryPath(int position, wchar_t *path, int size);
// The path of the folder the list shows, with its trailing backslash; 0 (and "") while the
// list shows none.
int CurrentFolder(wchar_t *path, int size);
void RefreshNodeChildren(HTREEITEM node);
// Reads the node's subfolders into the tree when it has not yet (and theirs, for the buttons).
void EnumerateChildren(HTREEITEM node);
// The child whose text is the name: exactly, or without regard to case.
HTREEITEM FindChildNode(HTREEITEM node, const wchar_t *name, int exact);
void PruneNode(HTREEITEM node);
void ShowSavedFolder(void);
LRESULT OnTreeNotify(NMHDR *hdr);
void FreeTree(void);

// expllist.cpp: the file list.
void CreateListColumns(void);
void SetViewMode(int mode);
LRESULT OnListNotify(NMHDR *hdr);
// Moves a look (the cut look or the drop highlight, by its mark) to a list position, or to
// none with -1, and redraws the rows concerned.
void MarkListItem(int *mark, int position);

// expllayout.cpp: panes, the splitter bar and its status texts.
// The visible desktop rectangle of the input-panel information (screen coordinates); 0 when
// the platform gives none.
int VisibleDesktop(RECT *desktop);
int RegisterSplitterClass(void);
HWND CreateSplitter(void);
void LayoutPanes(void);
void SetPaneArrangement(uint16_t flags);
void UpdateStatus(void);

// explbar.cpp: the command bar.
void CreateCommandBar(void);
void OnBandsChanged(void);
const wchar_t *BandTip(UINT command);
void FreeCommandBar(void);

// explmenu.cpp: the menus and the options they switch.
void PopUpMainMenu(int fromBar);
int ToggleOption(UINT id);
void ToggleIcons(void);
void StartRestartedExplorer(void);
void RefreshAll(void);
void StartHold(HWND pane, LPARAM lp);
void CancelHold(void);
void OnHoldTimer(void);

// fileops.cpp, clipboard.cpp, dragdrop.cpp, infrared.cpp, zipem.cpp: the file operations.
void DeleteSelection(void);
void StartRename(void);
// A name edited in place renames the file it was begun on: the list's folder and the row's
// name are kept at the start, and a list refilled meanwhile takes no new name.
void OnRenameBegin(int position);
// Posts the close that waited for a question or an archive, if one did.
void TakeWaitingClose(void);
void OnRenameEnd(NMLVDISPINFOW *info);
void NewFolder(void);
void CutOrCopy(int move);
void Paste(void);
void PasteShortcut(int cardwait);
void SendSelected(void);
void ReceiveFiles(void);
void ZipSelection(void);
void BeginDrag(int fromTree, HTREEITEM node);
int DragMove(LPARAM lp);
int DragEnd(LPARAM lp);

// assocdlg.cpp, shortcutdlg.cpp: the Associate File and Edit Shortcut Link dialogs.
void ShowAssociate(void);
void ShowEditShortcut(void);

// folderwalk.cpp, propdlg.cpp, finddlg.cpp: Properties and Find Files.
void ShowProperties(void);
void ShowFindFiles(void);

// The Images page (dialog 275): wallpaper shown, tiled or centred, and picked with the Browse
// dialog; the slide show's first picture and pause; capture and the picture viewer's
// switches, with "View Img" registering the picture types for the viewer when turned on.
#include "mcpl.h"
#include "mcplres.h"
#include "browse.h"
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

// Edits the picture settings in the shared g_mcpl.settings record and registers the viewer for
// picture files. The page procedure reaches the handlers through g_mcplImagesPage: OnInit fills
// the controls from the record, and OnApply reads them back and stores the whole record. The two
// picked paths are not in that record. OnBrowse writes each one to the registry as soon as it is
// picked, so cancelling the sheet does not bring the former path back.
#define MCPL_IMAGES_INDEX 1
#define MCPL_IMAGES_TOPIC 21
#define MCPL_SHOW_PREFIX 1415
#define MCPL_LOGO_COLOUR 1245
#define MCPL_LOGO_GREY 1246
#define MCPL_START_WITH_FORMAT 1708
#define MCPL_NO_SLIDE 1710
#define MCPL_WALLPAPER_TITLE 1628
#define MCPL_SLIDE_TITLE 1627
#define MCPL_DEFAULT_VALUE 1486
#define MCPL_SHOW_LABEL_CHARS 32
#define MCPL_COMMAND_CHARS (MAX_PATH + 32)
#define MCPL_CLASS_LIST_CHARS 160

// With no wallpaper stored, the name shown comes from a logo file in the installation folder,
// picked by whether the display has colour. The result becomes the text of the Show check box.
static void ShowWallpaperLabel(HWND page) {
    wchar_t folder[MAX_PATH], fallback[MAX_PATH], path[MAX_PATH], name[MAX_PATH];
    McplInstallFolder(folder, MAX_PATH);
    _snwprintf(fallback, MAX_PATH, L"%ls%ls", folder,
               Nls.GetNLS(g_mcpl.colour ? MCPL_LOGO_COLOUR : MCPL_LOGO_GREY));
    // _snwprintf leaves out the terminator when the text fills the buffer, so it is set by hand.
    fallback[MAX_PATH - 1] = 0;
    McplReadSuiteText(L"szWallPaper", fallback, path, MAX_PATH);
    McplFileTitle(path, 1, name, MAX_PATH);
    wchar_t label[MCPL_SHOW_LABEL_CHARS];
    lstrcpynW(label, Nls.GetNLS(MCPL_SHOW_PREFIX), MCPL_SHOW_LABEL_CHARS);
    // The prefix takes at most 31 characters, so at least the terminator still fits after it. A
    // prefix of 6 leaves 26 places, which is 25 characters of the name; longer names are cut.
    int used = lstrlenW(label);
    lstrcpynW(label + used, name, MCPL_SHOW_LABEL_CHARS - used);
    SetDlgItemTextW(page, IDC_MCPL_SHOW, label);
}

static void ShowSlideLabel(HWND page) {
    wchar_t path[MAX_PATH], name[MAX_PATH], text[MAX_PATH + MCPL_TEXT_CHARS];
    // With no slide picked, the translated "none" text stands in for the path and takes the same
    // way into the label.
    McplReadSuiteText(L"szSlide", Nls.GetNLS(MCPL_NO_SLIDE), path, MAX_PATH);
    McplFileTitle(path, 0, name, MAX_PATH);
    McplFormatText(Nls.GetNLS(MCPL_START_WITH_FORMAT), name, text, MAX_PATH + MCPL_TEXT_CHARS);
    SetDlgItemTextW(page, IDC_MCPL_START_WITH, text);
}

static INT_PTR OnInit(HWND page) {
    const ShellSettings &s = g_mcpl.settings;
    McplCheck(page, IDC_MCPL_SHOW, s.flags & MCPL_FLAG8_WALLPAPER);
    McplCheck(page, IDC_MCPL_TILE, s.flags & MCPL_FLAG8_TILE);
    // Tile and centre share one bit: centre is simply tile being off. This is why OnApply reads
    // only the Tile button.
    McplCheck(page, IDC_MCPL_CENTER, !(s.flags & MCPL_FLAG8_TILE));
    SetDlgItemInt(page, IDC_MCPL_PAUSE, s.slidePause, TRUE);
    McplCheck(page, IDC_MCPL_CAPTURE, s.flags & MCPL_FLAG8_CAPTURE);
    McplCheck(page, IDC_MCPL_VIEW_IMG, s.flags & MCPL_FLAG8_VIEW_IMG);
    McplCheck(page, IDC_MCPL_BEST_COLOR, s.startFlags & MCPL_START_BEST_COLOR);
    // The box can be changed only on an 8-bit display. It still shows the stored bit when
    // disabled, so OnApply reads the same value back and the setting is kept.
    EnableWindow(GetDlgItem(page, IDC_MCPL_BEST_COLOR), g_mcpl.bitsPerPixel == 8);
    McplCheck(page, IDC_MCPL_AUTO_ROTATE, s.viewerFlags & MCPL_VIEWER_AUTO_ROTATE);
    McplCheck(page, IDC_MCPL_NO_ZOOM, s.viewFlags & MCPL_VIEW_NO_ZOOM);
    McplCheck(page, IDC_MCPL_SCROLL, s.viewFlags & MCPL_VIEW_SCROLL);
    ShowWallpaperLabel(page);
    ShowSlideLabel(page);
    return TRUE;
}

// A translated text copied out of the library (whose texts later calls overwrite); 0 when
// it does not fit.
static int CopyText(UINT id, wchar_t *out) {
    const wchar_t *text = Nls.GetNLS(id);
    if (!text || wcslen(text) >= MCPL_CLASS_LIST_CHARS)
        return 0;
    wcscpy(out, text);
    return 1;
}

// The key path list of the unnamed value of a key of the classes root. 0 when the names do
// not fit the list together (a long translated one): such a value is not written at all,
// never under names cut short.
static int ClassValueList(const wchar_t *const *keys, size_t count, wchar_t *list) {
    wchar_t value[MCPL_CLASS_LIST_CHARS];
    if (!CopyText(MCPL_DEFAULT_VALUE, value))
        return 0;
    // Counts the list's closing null, then each name with its own null. For ".bmp" and a value
    // name of 7 characters that is 1 + 8 + 5 = 14.
    size_t needed = 1 + wcslen(value) + 1;
    for (size_t i = 0; i < count; i++)
        needed += wcslen(keys[i]) + 1;
    if (needed > MCPL_CLASS_LIST_CHARS)
        return 0;
    // Two nulls make an empty list for RegStrAppend to extend.
    list[0] = 0;
    list[1] = 0;
    for (size_t i = 0; i < count; i++)
        Nls.RegStrAppend(list, keys[i]);
    Nls.RegStrAppend(list, value);
    return 1;
}

static int WriteClassValue(const wchar_t *list, const wchar_t *text) {
    DWORD bytes = (DWORD)(lstrlenW(text) + 1) * sizeof(wchar_t);
    return Nls.GetSetDelRegData(HKEY_CLASSES_ROOT, list, (void *)text, &bytes, REG_SZ,
                                REGDATA_WRITE) == 0;
}

// The picture types open with the viewer of the installation folder. All or nothing: the
// types are pointed at "ImageFile" only once its open command is written.
static void RegisterPictureTypes(void) {
    static const wchar_t *kTypes[] = {L".bmp", L".2bp", L".gif", L".jpg", L".jpeg"};
    wchar_t folder[MAX_PATH], command[MCPL_COMMAND_CHARS];
    McplInstallFolder(folder, MAX_PATH);
    // The quotes keep a folder name with spaces in one piece, and %%1 comes out as %1, the place
    // of the opened file. The folder must end in a backslash: "\Marlin\" gives
    // "\Marlin\Pictor.exe" %1.
    int n = _snwprintf(command, MCPL_COMMAND_CHARS, L"\"%lsPictor.exe\" %%1", folder);
    // A result equal to the buffer size also counts as too long, since no terminator was written.
    if (n < 0 || n >= MCPL_COMMAND_CHARS)
        return;
    wchar_t shell[MCPL_CLASS_LIST_CHARS], open[MCPL_CLASS_LIST_CHARS], verb[MCPL_CLASS_LIST_CHARS];
    if (!CopyText(1487, shell) || !CopyText(1488, open) || !CopyText(1489, verb))
        return;
    const wchar_t *commandKey[] = {L"ImageFile", shell, open, verb};
    wchar_t list[MCPL_CLASS_LIST_CHARS];
    if (!ClassValueList(commandKey, 4, list) || !WriteClassValue(list, command))
        return;
    for (const wchar_t *type : kTypes)
        if (ClassValueList(&type, 1, list))
            WriteClassValue(list, L"ImageFile");
}

static void OnApply(HWND page) {
    ShellSettings *s = &g_mcpl.settings;
    // Taken before the flags are overwritten, because the types are registered only when the
    // switch goes from off to on. Turning it off leaves the registry entries as they are.
    int viewWasOn = (s->flags & MCPL_FLAG8_VIEW_IMG) != 0;
    McplCheckInto(page, IDC_MCPL_SHOW, &s->flags, MCPL_FLAG8_WALLPAPER);
    McplCheckInto(page, IDC_MCPL_TILE, &s->flags, MCPL_FLAG8_TILE);
    McplCheckInto(page, IDC_MCPL_CAPTURE, &s->flags, MCPL_FLAG8_CAPTURE);
    McplCheckInto(page, IDC_MCPL_VIEW_IMG, &s->flags, MCPL_FLAG8_VIEW_IMG);
    McplCheckInto(page, IDC_MCPL_BEST_COLOR, &s->startFlags, MCPL_START_BEST_COLOR);
    McplCheckInto(page, IDC_MCPL_AUTO_ROTATE, &s->viewerFlags, MCPL_VIEWER_AUTO_ROTATE);
    McplCheckInto(page, IDC_MCPL_NO_ZOOM, &s->viewFlags, MCPL_VIEW_NO_ZOOM);
    McplCheckInto(page, IDC_MCPL_SCROLL, &s->viewFlags, MCPL_VIEW_SCROLL);
    if (!viewWasOn && (s->flags & MCPL_FLAG8_VIEW_IMG))
        RegisterPictureTypes();
    // This store still carries the former pause; the one below carries the new one.
    McplStoreAndNotify();
    wchar_t text[16];
    GetDlgItemTextW(page, IDC_MCPL_PAUSE, text, 16);
    long pause = wcstol(text, NULL, 10);
    // slidePause holds 16 bits, so the number is clamped before the cast: 40000 becomes 32767 and
    // -5 becomes 0. Empty text or text without a leading number gives 0.
    s->slidePause = (int16_t)(pause < 0 ? 0 : pause > 32767 ? 32767 : pause);
    McplStoreAndNotify();
    Nls.SetSipD(0, NULL);
}

static void OnBrowse(HWND page, int wallpaper) {
    wchar_t path[BROWSE_PATH_CHARS] = L"\\", title[MCPL_TEXT_CHARS];
    // Copied because later library calls overwrite the text GetNLS returned.
    lstrcpynW(title, Nls.GetNLS(wallpaper ? MCPL_WALLPAPER_TITLE : MCPL_SLIDE_TITLE),
              MCPL_TEXT_CHARS);
    int ok = wallpaper
                 ? Browse(g_mcpl.module, page, MCPL_IMAGES_TOPIC, path, title, L"bmp", L"2bp", 0)
                 : Browse(g_mcpl.module, page, MCPL_IMAGES_TOPIC, path, title, NULL, NULL, 0);
    if (!ok)
        return;
    // The labels read their path from the registry, so it must be written before they are
    // refreshed.
    McplWriteSuiteText(wallpaper ? L"szWallPaper" : L"szSlide", path);
    if (wallpaper)
        ShowWallpaperLabel(page);
    else
        ShowSlideLabel(page);
}

static int OnCommand(HWND page, int id, int code) {
    if (id == IDC_MCPL_BROWSE_WALLPAPER && code == BN_CLICKED)
        OnBrowse(page, 1);
    else if (id == IDC_MCPL_BROWSE_SLIDE && code == BN_CLICKED)
        OnBrowse(page, 0);
    else if (id == IDC_MCPL_PAUSE && (code == EN_SETFOCUS || code == EN_KILLFOCUS))
        Nls.SetSipD(code == EN_SETFOCUS, NULL);
    else
        return 0;
    return 1;
}

// The page does not raise the input panel as a whole; OnCommand raises it while the pause field
// has the focus.
const McplPageDef g_mcplImagesPage = {MCPL_IMAGES_INDEX, MCPL_IMAGES_TOPIC, 0,   OnInit,
                                      OnApply,           OnCommand,         NULL};

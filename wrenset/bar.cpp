// The suite in the maker's bar product: the icon record and the eight function records handed
// to the bar's library, the help shortcut, and the removal of the functions' values.
#include "wrenset.h"
#include "barlib.h"
#include "shortcutfile.h"
#include <stdint.h>
#include <string.h>
#include <wchar.h>

// Builds byte records with fixed offsets and hands them to functions looked up at run time in the
// bar's library. RegisterWithBar and RemoveFromBar each bind the library into a BarLibrary on the
// stack, give up the bar's part when that fails, and otherwise make their changes, call refresh
// and unload it. Both walk kBarFunctions, so the numbers registered are the ones whose values are
// later deleted. Records store addresses as 32-bit numbers, which is why the build stops here on
// any other pointer size.
static_assert(sizeof(void *) == 4, "the bar's records hold 32-bit pointers");

#define BAR_ICON_NUMBER 1005
#define BAR_ICON_COMMAND 2274
#define BAR_PROVIDER L"Quillmoor"
#define BAR_HELP_SHORTCUT L"\\Windows\\Help\\Marlin.lnk"
#define BAR_HELP_TARGET L"\\Windows\\Marlin.htc"
#define CONTROL_PANEL L"\\Windows\\CtlPnl.exe"
#define WINDOWS_FOLDER L"\\Windows"

struct BarLibrary {
    // The function pointers below are valid only while this module stays loaded, so FreeLibrary
    // comes after the last call through them.
    HMODULE module;
    BarRefreshFn refresh;
    BarFunctionResFn functionRes;
    BarRunKillShowFn runKillShow;
    BarIconResFn iconRes;
    BarStringCopyFn stringCopy;
    BarStringLengthFn stringLength;
    BarCreateRegKeyFn createRegKey;
};

struct BarFunction {
    // Goes into the function's record and, padded to five digits, into the value names that
    // DeleteFunctionValues removes.
    unsigned number;
    const wchar_t *label;
    const wchar_t *file; // a program of the installation folder, or an applet
    // Nonzero: the file is looked for in \Windows and run through the control panel program. Zero:
    // it is run directly from the installation folder.
    int applet;
};

// The order here is the order of registration. Dropping an entry also stops the removal of its
// values, so a number already registered on devices would be left behind.
static const BarFunction kBarFunctions[] = {
    {1033, L"Marlin", L"Marlin.exe", 0},     {1035, L"Tasks", L"WrenTasks.exe", 0},
    {1034, L"Explorer", L"Explorer.exe", 0}, {1037, L"SysInfo", L"wrensi.cpl", 1},
    {1040, L"Wren Props", L"marlin.cpl", 1}, {1039, L"Slide Show", L"Pictor.exe", 0},
    {1038, L"Snippet", L"Snippet.exe", 0},   {1036, L"Jobtray", L"Jobtray.exe", 0},
};
// The same eight numbers as in kBarFunctions, in an order of their own. They are copied as 16
// bytes to offset 56 of the icon record, so the element type and count are part of the record's
// layout.
static const unsigned short kIconFunctions[8] = {1036, 1033, 1034, 1037, 1040, 1035, 1038, 1039};

// Succeeds only with every entry point found. One missing name unloads the library again, so
// callers need to free the module only after a result of 1.
static int BindBar(BarLibrary *bar) {
    memset(bar, 0, sizeof(*bar));
    bar->module = LoadLibraryW(BAR_LIBRARY);
    if (!bar->module)
        return 0;
    bar->refresh = (BarRefreshFn)GetProcAddress(bar->module, "WBRefresh");
    bar->functionRes = (BarFunctionResFn)GetProcAddress(bar->module, "WBIFGetSetDelFunctionRes");
    bar->runKillShow = (BarRunKillShowFn)GetProcAddress(bar->module, "WBRunKillShowBar");
    bar->iconRes = (BarIconResFn)GetProcAddress(bar->module, "WBIGetSetDelIconRes");
    bar->stringCopy = (BarStringCopyFn)GetProcAddress(bar->module, "mtscpy");
    bar->stringLength = (BarStringLengthFn)GetProcAddress(bar->module, "mtslen");
    bar->createRegKey = (BarCreateRegKeyFn)GetProcAddress(bar->module, "WBCreateRegKey");
    if (bar->refresh && bar->functionRes && bar->runKillShow && bar->iconRes && bar->stringCopy &&
        bar->stringLength && bar->createRegKey)
        return 1;
    FreeLibrary(bar->module);
    bar->module = NULL;
    return 0;
}

// The key stays NULL when the library stores none, and callers test the handle instead of a return
// code. The caller closes it.
static HKEY OpenBarKey(BarLibrary *bar, int selector) {
    HKEY key = NULL;
    bar->createRegKey(selector, &key);
    return key;
}

static void Put32(unsigned char *record, int at, uint32_t value) {
    memcpy(record + at, &value, 4);
}
// Stores only the address, so the text must outlive each call that is given the record.
static void PutText(unsigned char *record, int at, const wchar_t *text) {
    Put32(record, at, (uint32_t)(uintptr_t)text);
}

// A list of one or two texts, each ended by a NUL, the list by an empty text.
static int MakeList(wchar_t *list, int size, const wchar_t *first, const wchar_t *second) {
    // With no second text b is -1, which makes the same formulas fit both forms: the size needed
    // is a + 2 and the closing NUL lands at a + 1. For texts of 4 and 5 characters, 12 are needed
    // and the closing NUL is at index 11.
    int a = (int)wcslen(first), b = second ? (int)wcslen(second) : -1;
    if (a + b + 3 > size)
        return 0;
    wmemcpy(list, first, a + 1);
    if (second)
        wmemcpy(list + a + 1, second, b + 1);
    list[a + b + 2] = 0;
    return 1;
}

static void RegisterIcon(BarLibrary *bar, const wchar_t *folder) {
    wchar_t shell[WRENSET_PATH_MAX], command[16], list[WRENSET_PATH_MAX + 20];
    if (!JoinPath(shell, WRENSET_PATH_MAX, folder, SHELL_PROGRAM))
        return;
    // Gives ">2274", the second item of the icon's command list after the shell's path.
    _snwprintf(command, 16, L">%d", BAR_ICON_COMMAND);
    command[15] = 0;
    if (!MakeList(list, WRENSET_PATH_MAX + 20, shell, command))
        return;
    // Starts at all zeros, so every field not set below reaches the bar as 0. The texts it points
    // to are locals and literals, all still alive during the call at the end.
    unsigned char record[BAR_ICON_RECORD_SIZE] = {};
    Put32(record, 0, BAR_ICON_RECORD_SIZE);
    Put32(record, 12, 1);
    PutText(record, 20, BAR_PROVIDER);
    Put32(record, 24, BAR_ICON_NUMBER);
    PutText(record, 32, L"/Quillmoor/Marlin");
    PutText(record, 40, list);
    Put32(record, 52, BAR_ICON_NUMBER);
    memcpy(record + 56, kIconFunctions, sizeof(kIconFunctions));
    bar->iconRes(record, BAR_ICON_OPERATION);
}

static void RegisterFunction(BarLibrary *bar, const wchar_t *folder, const BarFunction &f) {
    wchar_t label[64], path[WRENSET_PATH_MAX], commands[WRENSET_PATH_MAX + 32],
        icons[WRENSET_PATH_MAX + 4];
    _snwprintf(label, 64, L"/Marlin/%s", f.label);
    label[63] = 0;
    if (f.applet) {
        // An applet gets two commands, the control panel program and the bare file name, while its
        // full path in \Windows serves only for the icon list. A path or list that does not fit
        // skips this function alone.
        if (!JoinPath(path, WRENSET_PATH_MAX, WINDOWS_FOLDER, f.file) ||
            !MakeList(commands, WRENSET_PATH_MAX + 32, CONTROL_PANEL, f.file))
            return;
    } else if (!JoinPath(path, WRENSET_PATH_MAX, folder, f.file) ||
               !MakeList(commands, WRENSET_PATH_MAX + 32, path, NULL)) {
        return;
    }
    // The icon list is the path as a single item, for programs and applets alike.
    if (!MakeList(icons, WRENSET_PATH_MAX + 4, path, NULL))
        return;
    unsigned char record[BAR_FUNCTION_RECORD_SIZE] = {};
    Put32(record, 0, BAR_FUNCTION_RECORD_SIZE);
    PutText(record, 20, label);
    PutText(record, 28, BAR_PROVIDER);
    Put32(record, 32, f.number);
    Put32(record, 36, 2);
    PutText(record, 44, commands);
    PutText(record, 64, icons);
    bar->functionRes(record, BAR_FUNCTION_FIRST_OPERATION);
    // The second operation reuses the record of the first with the number also in its last four
    // bytes, 100 to 103, so the order of the two calls matters.
    Put32(record, 100, f.number);
    bar->functionRes(record, BAR_FUNCTION_SECOND_OPERATION);
}

void RegisterWithBar(const wchar_t *folder) {
    BarLibrary bar;
    if (!BindBar(&bar))
        return;
    // No value is read or written through this handle, so it is closed at once, before the icon
    // and functions are registered.
    HKEY key = OpenBarKey(&bar, BAR_SETUP_KEY);
    if (key)
        RegCloseKey(key);
    RegisterIcon(&bar, folder);
    for (const BarFunction &f : kBarFunctions)
        RegisterFunction(&bar, folder, f);
    bar.refresh();
    // The count covers the whole target, as there are no arguments after it. The shortcut is
    // written only when the library could be bound.
    WriteShortcutCounted(BAR_HELP_SHORTCUT, (unsigned)wcslen(BAR_HELP_TARGET), BAR_HELP_TARGET);
    FreeLibrary(bar.module);
}

// The values the bar keeps for each of the suite's functions, under its function key and
// under the suite's provider key.
static void DeleteFunctionValues(HKEY functions, HKEY provider) {
    for (const BarFunction &f : kBarFunctions) {
        wchar_t name[16];
        // Pads to five digits: 1033 gives "F01033" under the function key and "P01033" under the
        // provider key.
        _snwprintf(name, 16, L"F%5.5d", f.number);
        name[15] = 0;
        if (functions)
            RegDeleteValueW(functions, name);
        _snwprintf(name, 16, L"P%5.5d", f.number);
        name[15] = 0;
        if (provider)
            RegDeleteValueW(provider, name);
    }
}

// The help shortcut goes when it still leads to the suite's help.
static void RemoveHelpShortcut(void) {
    wchar_t command[WRENSET_PATH_MAX];
    // A shortcut that cannot be read, or that now leads elsewhere, stays. Case is ignored in the
    // comparison.
    if (ReadShortcutCommand(BAR_HELP_SHORTCUT, command, WRENSET_PATH_MAX) &&
        SameText(command, BAR_HELP_TARGET))
        DeleteFileW(BAR_HELP_SHORTCUT);
}

void RemoveFromBar(void) {
    // The bar may have gone before the suite; its help shortcut goes all the same.
    RemoveHelpShortcut();
    BarLibrary bar;
    if (!BindBar(&bar))
        return;
    HKEY root = OpenBarKey(&bar, BAR_PROVIDER_KEY);
    HKEY functions = OpenBarKey(&bar, BAR_FUNCTION_KEY);
    // Both stay NULL when the root key is not there; DeleteFunctionValues then skips the
    // provider's values and still deletes those under the function key.
    HKEY providers = NULL, provider = NULL;
    if (root && RegCreateKeyExW(root, L"Providers", 0, NULL, 0, KEY_ALL_ACCESS, NULL, &providers,
                                NULL) == ERROR_SUCCESS)
        RegCreateKeyExW(providers, BAR_PROVIDER, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &provider, NULL);
    DeleteFunctionValues(functions, provider);
    bar.refresh();
    // Subkeys come before the keys they were opened from, and the handles are closed before the
    // library is unloaded.
    HKEY opened[] = {provider, providers, functions, root};
    for (HKEY key : opened)
        if (key)
            RegCloseKey(key);
    FreeLibrary(bar.module);
}

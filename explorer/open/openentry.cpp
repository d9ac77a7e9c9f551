// Opening an entry: programs start themselves, folders are shown, pictures may go to
// Pictor, other documents open with the program of their association.
#include "explorer.h"
#include "model/assoctext.h"

// Decides in a fixed order what opening a path means. A program, or a shortcut that yields a
// target, comes first: a target that is a folder is navigated to and anything else is launched.
// Other paths are resolved to an association, but a picture goes to Pictor before it matters
// whether one was found. Starts go through Launch, whose result decides between an error message
// and the optional closing of Explorer.
#define STR_NO_ASSOCIATION 1279
#define STR_SNDPLAY 1280
#define STR_PICTURE_FIRST 1274
#define STR_PICTURE_LAST 1278

static int Launch(const wchar_t *file, const wchar_t *args) {
    SHELLEXECUTEINFOW sei = {};
    sei.cbSize = sizeof(sei);
    // The shell shows no error box of its own, so OpenEntry can report a failure once, in
    // Explorer's words.
    sei.fMask = SEE_MASK_FLAG_NO_UI;
    sei.hwnd = g_exp.main;
    sei.lpVerb = L"open";
    sei.lpFile = file;
    sei.lpParameters = args && args[0] ? args : NULL;
    sei.nShow = SW_SHOW;
    return ShellExecuteExW(&sei) != FALSE;
}

static int IsPicture(const wchar_t *path) {
    const wchar_t *dot = wcsrchr(path, L'.');
    // In "\a.b\c" the last dot belongs to a folder; the backslash after it shows that the file has
    // no extension.
    if (!dot || wcschr(dot, L'\\'))
        return 0;
    for (UINT s = STR_PICTURE_FIRST; s <= STR_PICTURE_LAST; s++)
        if (lstrcmpiW(dot + 1, Nls.GetNLS(s)) == 0)
            return 1;
    return 0;
}

static void CloseAfterLaunch(void) {
    if (!(g_exp.settings.viewFlags & VIEW_CLOSE_AFTER))
        return;
    // The flag is set before the close is posted, so it is in place when WM_CLOSE is handled.
    g_exp.settings.viewFlags |= VIEW_CLOSED_ITSELF;
    PostMessageW(g_exp.main, WM_CLOSE, 0, 0);
}

static int StartPictor(const wchar_t *argument) {
    wchar_t pictor[MAX_PATH];
    ProgramFolder(pictor, MAX_PATH);
    if (lstrlenW(pictor) + 12 >= MAX_PATH)
        return 0;
    lstrcatW(pictor, L"Pictor.exe");
    int ok = Launch(pictor, argument);
    SetFocus(g_exp.list);
    return ok;
}

void OpenEntry(const wchar_t *path, const wchar_t *argument) {
    wchar_t target[PATH_CHARS], args[PATH_CHARS * 2];
    lstrcpynW(target, path, PATH_CHARS);
    lstrcpynW(args, argument ? argument : L"", PATH_CHARS * 2);
    // A program keeps the caller's argument; a shortcut overwrites both target and args with its
    // own parts. When neither applies, the code below works from path and no longer uses target.
    if (IsProgramPath(target) || ReadShortcutParts(path, target, PATH_CHARS, args, PATH_CHARS)) {
        DWORD attributes = GetFileAttributesW(target);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            // The extra character leaves room for the backslash behind a target of PATH_CHARS - 1
            // characters.
            wchar_t folder[PATH_CHARS + 1];
            lstrcpynW(folder, target, PATH_CHARS);
            if (folder[lstrlenW(folder) - 1] != L'\\')
                lstrcatW(folder, L"\\");
            NavigateToPath(folder);
            return;
        }
        if (!Launch(target, args))
            ReportOpenFailure(path);
        else
            CloseAfterLaunch();
        return;
    }
    AssocProgram program;
    int found = ResolveForOpening(path, &program);
    wchar_t full[PATH_CHARS * 2 + 4];
    wsprintfW(full, L"%s%s", program.prefix, path);
    if ((g_exp.settings.viewFlags & VIEW_PICTOR) && IsPicture(path)) {
        // Explorer stays open after Pictor starts, whatever VIEW_CLOSE_AFTER says.
        if (!StartPictor(full))
            ReportOpenFailure(path);
        return;
    }
    if (!found) {
        Nls.ShowMessageD(0, Nls.GetNLS(STR_NO_ASSOCIATION), g_exp.main);
        return;
    }
    // The prefix goes inside the quotes: "file:" and "\a b.htm" become "file:\a b.htm" as one
    // quoted argument.
    if (program.quoted) {
        wchar_t quoted[PATH_CHARS * 2 + 8];
        wsprintfW(quoted, L"\"%s\"", full);
        lstrcpynW(full, quoted, PATH_CHARS * 2 + 4);
    }
    if (!Launch(program.program, full)) {
        ReportOpenFailure(path);
        return;
    }
    if (lstrcmpiW(program.program, Nls.GetNLS(STR_SNDPLAY)) != 0)
        CloseAfterLaunch();
}

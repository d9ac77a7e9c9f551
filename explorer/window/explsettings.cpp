// Explorer's view record under its own key and the folder last shown, kept under the suite
// key as "szExpPath".
#include "explorer.h"

// Keeps two registry values through Nls.GetSetDelRegData: the view settings as one binary record
// and the last folder as text. Each key string lists the parts of the path and then the value's
// name, every one closed by a null. ReadSettings needs g_exp.screenH to be set already, because
// its defaults are computed from it.
static const wchar_t kViewRecord[] = L"Software\0Quillmoor\0Explorer\0riRegInfo\0";
static const wchar_t kSavedPath[] = L"Software\0Quillmoor\0Marlin\0szExpPath\0";

static void DefaultSettings(void) {
    memset(&g_exp.settings, 0, sizeof(g_exp.settings));
    // Half the screen height fits the zeroed view flags, which mean stacked panes.
    g_exp.settings.splitter = (int16_t)(g_exp.screenH / 2);
    g_exp.settings.viewMode = LVS_REPORT + 1;
    g_exp.settings.band1Width = 1;
    g_exp.settings.band2Width = 239;
}

void ReadSettings(void) {
    DWORD size = sizeof(g_exp.settings);
    // A record of any other length is rejected as a whole, so a change in the structure's size
    // brings back the defaults.
    if (Nls.GetSetDelRegData(HKEY_CURRENT_USER, kViewRecord, &g_exp.settings, &size, REG_BINARY,
                             REGDATA_READ) != ERROR_SUCCESS ||
        size != sizeof(g_exp.settings))
        DefaultSettings();
}

void WriteSettings(void) {
    DWORD size = sizeof(g_exp.settings);
    Nls.GetSetDelRegData(HKEY_CURRENT_USER, kViewRecord, &g_exp.settings, &size, REG_BINARY,
                         REGDATA_WRITE);
}

int ReadSavedPath(wchar_t *path, int size) {
    // Keeps one character back for the closing null: a size of 260 offers 518 bytes.
    DWORD bytes = (DWORD)((size - 1) * sizeof(wchar_t));
    memset(path, 0, size * sizeof(wchar_t));
    if (Nls.GetSetDelRegData(HKEY_CURRENT_USER, kSavedPath, path, &bytes, REG_SZ, REGDATA_READ) !=
            ERROR_SUCCESS ||
        !path[0]) {
        // A missing or empty value becomes the root, and the result 0 tells it from a stored
        // folder.
        lstrcpynW(path, L"\\", size);
        return 0;
    }
    path[size - 1] = 0;
    return 1;
}

void WriteSavedPath(const wchar_t *path) {
    DWORD bytes = (DWORD)((lstrlenW(path) + 1) * sizeof(wchar_t));
    Nls.GetSetDelRegData(HKEY_CURRENT_USER, kSavedPath, (void *)path, &bytes, REG_SZ,
                         REGDATA_WRITE);
}

void ProgramFolder(wchar_t *path, int size) {
    wchar_t full[MAX_PATH];
    Nls.GetOurPathD(full, NULL);
    lstrcpynW(path, full, size);
}

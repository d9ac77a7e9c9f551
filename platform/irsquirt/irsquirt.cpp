// The platform's infrared transfer program, as the device stands it in: the other device is
// a folder of this one (the "Infrared" device setting "Peer", else "\Infrared Peer").
//   irsquirt.exe PATH   sends: copies the file into the peer folder under its own name
//   irsquirt.exe        receives: moves every file of the peer folder into the root folder;
//                       an arrival never replaces a file there: it takes the first free name
//                       of "name (2).ext" to "name (99).ext", or stays with the peer
// The exit code is 0 when everything went, 1 otherwise.
#include <windows.h>
#include "ceplatform.h"
#include "cmdline.h"

static const wchar_t kDefaultPeer[] = L"\\Infrared Peer";

static void PeerFolder(wchar_t *peer, DWORD chars) {
    if (!CeDeviceString(L"Infrared", L"Peer", peer, chars) || !peer[0])
        lstrcpynW(peer, kDefaultPeer, (int)chars);
    int n = lstrlenW(peer);
    if (n > 1 && peer[n - 1] == L'\\')
        peer[n - 1] = 0;
}

static int Send(const wchar_t *path, const wchar_t *peer) {
    const wchar_t *slash = wcsrchr(path, L'\\');
    const wchar_t *name = slash ? slash + 1 : path;
    wchar_t to[MAX_PATH * 2];
    if (lstrlenW(peer) + lstrlenW(name) + 2 >= MAX_PATH * 2)
        return 1;
    wsprintfW(to, L"%s\\%s", peer, name);
    CreateDirectoryW(peer, NULL);
    return CopyFileW(path, to, FALSE) ? 0 : 1;
}

// Moves one arrival into the root folder under its own name or, when that is taken, the
// first free numbered one; 0 when it could not go (it then stays with the peer).
static int Arrive(const wchar_t *from, const wchar_t *name) {
    wchar_t to[MAX_PATH + 16];
    wsprintfW(to, L"\\%s", name);
    if (MoveFileExW(from, to, MOVEFILE_COPY_ALLOWED))
        return 1;
    const wchar_t *dot = wcsrchr(name, L'.');
    int base = dot && dot != name ? (int)(dot - name) : lstrlenW(name);
    wchar_t stem[MAX_PATH];
    lstrcpynW(stem, name, base + 1);
    for (int n = 2; n < 100; n++) {
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS)
            return 0;
        wsprintfW(to, L"\\%s (%d)%s", stem, n, name + base);
        if (MoveFileExW(from, to, MOVEFILE_COPY_ALLOWED))
            return 1;
    }
    return 0;
}

static int Receive(const wchar_t *peer) {
    wchar_t pattern[MAX_PATH + 8];
    wsprintfW(pattern, L"%s\\*", peer);
    WIN32_FIND_DATAW f;
    HANDLE find = FindFirstFileW(pattern, &f);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    int failed = 0;
    do {
        if (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        wchar_t from[MAX_PATH * 2];
        wsprintfW(from, L"%s\\%s", peer, f.cFileName);
        if (!Arrive(from, f.cFileName))
            failed = 1;
    } while (FindNextFileW(find, &f));
    FindClose(find);
    return failed;
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
    wchar_t peer[MAX_PATH], path[MAX_PATH];
    PeerFolder(peer, MAX_PATH);
    if (PathFromCommandLine(commandLine, path, MAX_PATH))
        return Send(path, peer);
    return Receive(peer);
}

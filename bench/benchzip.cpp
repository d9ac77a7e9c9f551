// Benchmark helper: extracts every member of an archive's top folder with the zip library,
// as UnZip does (members read in 64 KB pieces, written to files), and prints the seconds it
// took from opening the archive to the last file closed, the best of three runs.
// benchzip ARCHIVE FOLDER.
// With "list" first (benchzip list ARCHIVE) it opens the archive, lists its root and then
// walks every folder as UnZip's selection walk does, and prints the entries of the root and
// the seconds of the opening, the listing and the walk, the best of three runs each.
#include <windows.h>
#include <stdio.h>
#include <wchar.h>
#include <string>
#include <vector>
#include "cezip.h"

// The zip library, bound by name from the suite's folder as the programs bind it.
static struct {
    decltype(&ZipCreate) create;
    decltype(&ZipCreateFile) createFile;
    decltype(&ZipCloseHandle) close;
    decltype(&ZipReadFile) read;
    decltype(&ZipFindFirstFile) findFirst;
    decltype(&ZipFindNextFile) findNext;
    decltype(&ZipFindClose) findClose;
} Z;

static int BindZipLibrary(void) {
    HMODULE lib = LoadLibraryW(L"C:\\Program Files\\Marlin\\cezip.dll");
    if (!lib)
        lib = LoadLibraryW(L"cezip");
    if (!lib)
        return 0;
    Z.create = (decltype(Z.create))GetProcAddress(lib, "ZipCreate");
    Z.createFile = (decltype(Z.createFile))GetProcAddress(lib, "ZipCreateFile");
    Z.close = (decltype(Z.close))GetProcAddress(lib, "ZipCloseHandle");
    Z.read = (decltype(Z.read))GetProcAddress(lib, "ZipReadFile");
    Z.findFirst = (decltype(Z.findFirst))GetProcAddress(lib, "ZipFindFirstFile");
    Z.findNext = (decltype(Z.findNext))GetProcAddress(lib, "ZipFindNextFile");
    Z.findClose = (decltype(Z.findClose))GetProcAddress(lib, "ZipFindClose");
    return Z.create && Z.createFile && Z.close && Z.read && Z.findFirst && Z.findNext &&
           Z.findClose;
}

static const DWORD kPiece = 65536;

static double Now(void) {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart / (double)f.QuadPart;
}

static int ExtractMember(HANDLE archive, const wchar_t *name, const wchar_t *folder, BYTE *buf) {
    HANDLE member = Z.createFile(archive, name, GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (member == INVALID_HANDLE_VALUE)
        return 0;
    wchar_t path[MAX_PATH];
    swprintf(path, MAX_PATH, L"%ls\\%ls", folder, name);
    HANDLE out = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    int ok = out != INVALID_HANDLE_VALUE;
    DWORD got = 0, wrote = 0;
    while (ok && Z.read(member, buf, kPiece, &got, NULL) && got > 0)
        ok = WriteFile(out, buf, got, &wrote, NULL) && wrote == got;
    if (out != INVALID_HANDLE_VALUE)
        CloseHandle(out);
    Z.close(member);
    return ok;
}

// One extraction: the members it wrote, or -1; its seconds in *took.
static int ExtractAll(const wchar_t *archivePath, const wchar_t *folder, BYTE *buf, double *took) {
    double start = Now();
    wchar_t pattern[MAX_PATH];
    swprintf(pattern, MAX_PATH, L"%ls\\*.*", archivePath);
    WIN32_FIND_DATAW found;
    HANDLE search = Z.findFirst(pattern, &found);
    HANDLE archive = Z.create(archivePath, GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (search == INVALID_HANDLE_VALUE || archive == INVALID_HANDLE_VALUE)
        return -1;
    int members = 0, ok = 1;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            ok = ok && ExtractMember(archive, found.cFileName, folder, buf);
            members++;
        }
    } while (Z.findNext(search, &found));
    Z.findClose(search);
    Z.close(archive);
    *took = Now() - start;
    return ok ? members : -1;
}

// Counts the entries of one folder of the open archive (pattern: archive path, folder,
// "*.*"), pushing the paths of its folders onto the walk's list.
static int ListOne(const wchar_t *pattern, const wchar_t *archivePath, const wchar_t *inner,
                   std::vector<std::wstring> *folders) {
    WIN32_FIND_DATAW found;
    HANDLE search = Z.findFirst(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int n = 0;
    do {
        n++;
        if (folders && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            folders->push_back(std::wstring(inner) + found.cFileName + L"\\");
    } while (Z.findNext(search, &found));
    Z.findClose(search);
    return n;
}

static int ListAndWalk(const wchar_t *archivePath) {
    double open = 1e9, list = 1e9, walk = 1e9;
    int entries = 0;
    for (int run = 0; run < 3; run++) {
        double start = Now();
        HANDLE archive = Z.create(archivePath, GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
        if (archive == INVALID_HANDLE_VALUE)
            return 1;
        double opened = Now();
        std::wstring root = std::wstring(archivePath) + L"\\*.*";
        std::vector<std::wstring> folders;
        entries = ListOne(root.c_str(), archivePath, L"\\", &folders);
        double listed = Now();
        // Depth first, as the selection walk goes.
        while (!folders.empty()) {
            std::wstring inner = folders.back();
            folders.pop_back();
            std::wstring pattern = std::wstring(archivePath) + inner + L"*.*";
            ListOne(pattern.c_str(), archivePath, inner.c_str(), &folders);
        }
        double walked = Now();
        Z.close(archive);
        open = opened - start < open ? opened - start : open;
        list = listed - opened < list ? listed - opened : list;
        walk = walked - listed < walk ? walked - listed : walk;
    }
    printf("%d %.3f %.3f %.3f\n", entries, open, list, walk);
    return 0;
}

int wmain(int argc, wchar_t **argv) {
    if (argc < 3)
        return 2;
    static BYTE buf[kPiece];
    if (!BindZipLibrary()) {
        printf("no zip library\n");
        return 1;
    }
    if (!wcscmp(argv[1], L"list"))
        return ListAndWalk(argv[2]);
    CreateDirectoryW(argv[2], NULL);
    double best = 1e9;
    int members = -1;
    for (int run = 0; run < 3; run++) {
        double took = 0;
        members = ExtractAll(argv[1], argv[2], buf, &took);
        if (members < 0) {
            printf("failed\n");
            return 1;
        }
        if (took < best)
            best = took;
    }
    printf("%d %.3f\n", members, best);
    return 0;
}

// The device's half of the button file's test fixtures: its file in the installation folder,
// the positions value in the suite key, and dialogs answered from a second thread.
#include "btn_device.h"
#include "wrentest.h"

// Connects the button file tests to the real device: files in the suite folder, positions in the
// registry, and dialogs answered by a helper thread. OpenDeviceFile begins with a deleted file,
// while DiskFile::Open takes whatever is there. For a dialog, PressLater is called before the
// dialog blocks the test's thread, and Join afterwards; the Press must live until then.
std::vector<bool> FileKinds() {
    return {false, true};
}

void OpenDeviceFile(TestFile *file) {
    file->test.host.Compact = file->bf.host.Compact = BtnCompactHost;
    DeleteFileW(wt::SuitePath(L"Marlin.btn").c_str());
    BtnOpenFile(&file->bf, wt::SuiteDir().c_str());
}

void CloseDeviceFile(TestFile *file) {
    BtnCloseFile(&file->bf);
}

long TestPositionsValue(void *ctx, int mode, void *data, uint32_t *bytes) {
    return BtnRegPositions(ctx, mode, data, bytes);
}

void ForgetStoredPositions() {
    wt::RegDeleteTree(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin");
}

bool StoredPositions(std::string *bytes) {
    return wt::RegReadBytes(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", L"spShortPos",
                            bytes);
}

DiskFile::DiskFile(int colour) {
    // Set before BtnInit, which is handed this host.
    test.host.Compact = BtnCompactHost;
    BtnInit(&bf, &test.host, colour);
}

DiskFile::~DiskFile() {
    BtnCloseFile(&bf);
    BtnPosFree(&bf);
}

bool DiskFile::Open() {
    return BtnOpenFile(&bf, wt::SuiteDir().c_str()) == 1;
}

static DWORD WINAPI PressWhenShown(void *p) {
    Press *press = (Press *)p;
    HWND w = NULL;
    // Polls 200 times at 25 ms, about five seconds; after that seen stays false, which the test
    // can check.
    for (int i = 0; i < 200 && !w; i++) {
        w = FindWindowW(NULL, press->title);
        if (!w)
            Sleep(25);
    }
    if (!w)
        return 0;
    press->seen = true;
    Sleep(300);
    // Text and picture are taken before the answer is sent, since that may close the window.
    press->text = wt::WindowText(GetDlgItem(w, press->textId));
    if (press->shot)
        wt::Screenshot(press->shot);
    if (press->id > 0)
        SendMessageW(GetDlgItem(w, press->id), BM_CLICK, 0, 0);
    else if (press->id < 0)
        PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    else
        PostMessageW(w, WM_CLOSE, 0, 0);
    return 1;
}

void PressLater(Press *press) {
    press->seen = false;
    press->thread = CreateThread(NULL, 0, PressWhenShown, press, 0, NULL);
}

void Join(Press *press) {
    // Ten seconds outlast the five of polling, so a dialog that never appears still lets the
    // thread finish.
    WaitForSingleObject((HANDLE)press->thread, 10000);
    CloseHandle((HANDLE)press->thread);
}

// The About dialog: the version line and a text that scrolls up inside its frame until it
// has gone by; two quick taps in the frame, OK or Cancel close it earlier.
#include "deskstate.h"
#include "deskparts.h"
#include "deskdialog.h"
#include "dlginit.h"
#include "textfill.h"

#define ABOUT_DIALOG 1019
#define ABOUT_VERSION 1020
#define ABOUT_FRAME 2085
#define ABOUT_TEXT 2086
#define ABOUT_TEXT_STRING 1476
#define ABOUT_TOPIC 8
#define ABOUT_TIMER 2006
#define ABOUT_TIMER_MS 200
#define ABOUT_LAST_OFFSET -320
#define ABOUT_DOUBLE_TAP_MS 500
#define ABOUT_TEXT_HEIGHT 600
#define ABOUT_LINE_CHARS 192

static const WCHAR kVersion[] = L"4.93.06 of 5-14-2001";
static const WCHAR kAboutText[] =
    L"Marlin\r\n\r\nA desktop for your pocket.\r\n\r\nTap a button to start it, hold it "
    L"to see what else it can do, and drag it onto a folder to file it away.\r\n\r\n"
    L"Explorer, UnZip, Pictor, Hivewright, Tasks, Jobtray, Dialwatch, Voltmind, Trayglyph "
    L"and Snippet come along for the ride.\r\n\r\nMade by Quillmoor for everyone who ever "
    L"lost a stylus down the back of a sofa.\r\n\r\nThank you for using Marlin!";

struct AboutState {
    int offset;
    DWORD lastTap;
    HWND text;
};
static AboutState gAbout;

static void OnAboutInit(HWND d) {
    InitSuiteDialog(d, DLGINIT_SUITE_FLAGS);
    WCHAR line[ABOUT_LINE_CHARS];
    FillTextWith(line, ABOUT_LINE_CHARS, Nls.GetNLS(ABOUT_VERSION), kVersion);
    SetDlgItemTextW(d, ABOUT_VERSION, line);
    HWND frame = GetDlgItem(d, ABOUT_FRAME);
    RECT r;
    GetClientRect(frame, &r);
    const WCHAR *text = Nls.GetNLS(ABOUT_TEXT_STRING);
    gAbout.text = CreateWindowExW(0, L"STATIC", text[0] ? text : kAboutText,
                                  WS_CHILD | WS_VISIBLE | SS_CENTER, 2, -1, r.right - 4,
                                  ABOUT_TEXT_HEIGHT, frame, (HMENU)ABOUT_TEXT, g.instance, NULL);
    SendMessageW(gAbout.text, WM_SETFONT, SendMessageW(d, WM_GETFONT, 0, 0), FALSE);
    gAbout.offset = -1;
    gAbout.lastTap = 0;
    SetTimer(d, ABOUT_TIMER, ABOUT_TIMER_MS, NULL);
}

static void OnAboutTimer(HWND d) {
    gAbout.offset--;
    SetWindowPos(gAbout.text, NULL, 2, gAbout.offset, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (gAbout.offset <= ABOUT_LAST_OFFSET)
        EndDialog(d, IDOK);
}

static void OnAboutTap(HWND d, LPARAM lp) {
    POINT p = {(short)LOWORD(lp), (short)HIWORD(lp)};
    RECT frame;
    GetWindowRect(GetDlgItem(d, ABOUT_FRAME), &frame);
    MapWindowPoints(NULL, d, (POINT *)&frame, 2);
    if (!PtInRect(&frame, p))
        return;
    DWORD now = GetTickCount();
    if (gAbout.lastTap && now - gAbout.lastTap < ABOUT_DOUBLE_TAP_MS)
        EndDialog(d, IDOK);
    gAbout.lastTap = now;
}

static INT_PTR CALLBACK AboutProc(HWND d, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG:
        OnAboutInit(d);
        return TRUE;
    case WM_TIMER:
        if (wp == ABOUT_TIMER)
            OnAboutTimer(d);
        return TRUE;
    case WM_LBUTTONDOWN:
        OnAboutTap(d, lp);
        return TRUE;
    case WM_COMMAND:
        EndDialog(d, LOWORD(wp));
        return TRUE;
    case WM_HELP:
        ShowContextHelp();
        return TRUE;
    case WM_DESTROY:
        KillTimer(d, ABOUT_TIMER);
        return TRUE;
    }
    return FALSE;
}

void ShowAbout(void) {
    SetHelpTopic(ABOUT_TOPIC);
    DialogBoxParamW(g.instance, MAKEINTRESOURCEW(ABOUT_DIALOG), g.main, AboutProc, 0);
}

void SetHelpTopic(int topic) {
    g.helpTopic = topic;
}

void ShowContextHelp(void) {
    Nls.ContextHelpD(g.instance, g.helpTopic);
}

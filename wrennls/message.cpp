// The suite's message boxes: a message kind picks the caption (a string number) and the
// buttons; no icon is shown.
#include "wrennls.h"
#include "messagefit.h"

struct MessageKind {
    int kind;
    UINT caption;
    int yesNo;
};

static const MessageKind kMessageKinds[] = {
    {0, 1228, 0},  // "I Don't Think So!"
    {1, 1229, 0},  // "Didja Know?"
    {2, 1230, 0},  // "I'm Sorry."
    {4, 1232, 0},  // "Thank You!"
    {5, 1233, 0},  // "About Marlin"
    {6, 1234, 0},  // "Where's Daddy?"
    {7, 1235, 1},  // "Are You Sure?"
    {8, 1237, 1},  // "Restart Marlin?"
    {9, 1241, 0},  // "Restart Marlin"
    {10, 1236, 1}, // "Confirm Close Desktop"
    {11, 1242, 0}, // "Improper Shutdown"
    {12, 1243, 0}, // "FYI"
    {13, 1238, 1}, // "Migrate?"
    {14, 1239, 1}, // "Nuke Marlin? (!)"
};

// Yes/No kinds answer the button pressed (IDYES, IDNO; 0 when no box could be shown); the
// others answer 1, as does a kind that is not listed (nothing is shown).
int WINAPI ShowMessageD(int kind, const WCHAR *text, HWND owner) {
    for (const MessageKind &k : kMessageKinds) {
        if (k.kind != kind)
            continue;
        int pressed = FittedMessageBox(owner, text, GetNLS(k.caption), k.yesNo ? MB_YESNO : MB_OK);
        return k.yesNo ? pressed : 1;
    }
    return 1;
}

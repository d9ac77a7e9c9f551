// Tool bars: the button records from tables of commands and images, and the tool bar itself.
#include "wrennls.h"
#include <string.h>

// Fills the caller's button array from parallel command and image tables, then hands that same
// array to the common controls library to build the bar.
int WINAPI InitToolBarStruct(int count, TBBUTTON *buttons, const int *commands, const int *images) {
    // An empty request also reports 1 and leaves the array untouched.
    if (count <= 0 || !buttons)
        return 1;
    // Clears the fields the loop does not set, such as dwData and iString.
    memset(buttons, 0, (size_t)count * sizeof(TBBUTTON));
    for (int i = 0; i < count; i++) {
        buttons[i].iBitmap = images[i];
        buttons[i].idCommand = commands[i];
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = TBSTYLE_BUTTON;
    }
    return 1;
}

HWND WINAPI MakeToolBar(HINSTANCE instance, int count, TBBUTTON *buttons, const int *commands,
                        const int *images, HWND parent, int toolBarId, int imageCount,
                        UINT bitmapId, int imageWidth, int imageHeight) {
    // The tool bar window class must be registered before CreateToolbarEx can create one.
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    InitToolBarStruct(count, buttons, commands, images);
    return CreateToolbarEx(parent, WS_CHILD, (UINT)toolBarId, imageCount, instance, bitmapId,
                           buttons, count, imageWidth, imageHeight, imageWidth, imageHeight,
                           sizeof(TBBUTTON));
}

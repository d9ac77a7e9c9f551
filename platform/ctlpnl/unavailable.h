// The host's own page for an applet that cannot be opened on this device.
#pragma once
#include <windows.h>

// Shows the page for the applet file (its device path) and the CplHostResult; returns when
// the user closes it.
void ShowUnavailablePage(HINSTANCE instance, const wchar_t *path, int applet, int result);

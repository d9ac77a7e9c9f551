// What the test applet cplprobe.cpl records and shows, shared with the tests that drive it.
#pragma once

// Every CPlApplet message is appended to this file as one line ("DBLCLK 1 501").
#define CPLPROBE_LOG L"\\cplprobe.log"
#define CPLPROBE_COUNT 2
#define CPLPROBE_DATA_BASE 500 // applet i answers CPL_NEWINQUIRE with data 500 + i
// Applet i shows a property sheet titled CPLPROBE_TITLE_i with three pages.
#define CPLPROBE_TITLE_0 L"Probe One"
#define CPLPROBE_TITLE_1 L"Probe Two"
#define CPLPROBE_PAGES 3

// The shared binary records of the suite key: the settings record "riRegInfo", the stub
// record "siStubInfo" and the font setting exchanged with GetSetSysFontID. Plain fixed-size
// layouts, usable without windows.h.
#pragma once
#include <stdint.h>

#define SHELL_SETTINGS_SIZE 132
#define STUB_INFO_SIZE 104
#define SYS_FONT_FACE_CHARS 32
#define SYS_FONT_COUNT 17

#pragma pack(push, 2)

// "riRegInfo": the desktop's settings, shared by the shell, the applets and the tools.
struct ShellSettings {
    int16_t iconLeft;     // 0: icon origin, left
    int16_t iconTop;      // 2: icon origin, top
    int16_t iconSpacingX; // 4
    int16_t iconSpacingY; // 6
    uint16_t flags;       // 8: sounds, wallpaper, tiling, image viewer, hibernate, capture
    int16_t bandWidth1;   // 10: first command band of the shell
    int16_t bandWidth2;   // 12: second command band
    int16_t bandWidth3;   // 14: carried unchanged
    int16_t bandWidth4;   // 16: carried unchanged
    int16_t word18;       // 18: carried unchanged, 0 becomes 160
    int16_t shell20;      // 20: the shell's
    uint16_t trayActions; // 22: tray-icon tap actions
    int16_t batteryLife;  // 24: rated battery life of the task box's gauge
    uint16_t startFlags;  // 26: start-up, gauges, raster fonts, best colour, double tap
    int16_t shell28[3];   // 28: the shell's
    int16_t idleTimeout;  // 34: battery idle time-out in minutes
    uint16_t gestures[6]; // 36: the bar's gesture table; bits 8-13 of word 42 are switches
    int16_t dragTime;     // 48: bar drag time, 0 becomes 5
    int16_t brightness;   // 50: image viewer, -75 to 75
    int16_t contrast;     // 52: image viewer, -75 to 75
    uint16_t viewerFlags; // 54: image viewer and theme-element flags
    int16_t lastPage;     // 56: last page of a properties applet, 0 to 7
    uint16_t viewFlags;   // 58: no zoom, scroll, animation off, free positioning
    int16_t slidePause;   // 60: slide-show pause
    int16_t shell62;      // 62: the shell's
    uint32_t background;  // 64: desktop background colour
    uint32_t colors[4];   // 68: suite desktop, Explorer tree, Explorer list, task box
    int16_t word84;       // 84: carried unchanged, 0 becomes 2
    int16_t cleared[22];  // 86: cleared when the record is created
    int16_t shell130;     // 130: the shell's
};

// Two 32-bit halves of a FILETIME (100 ns units since 1601, UTC).
struct RecordTime {
    uint32_t low;
    uint32_t high;
};

// The named lock under which every program reads, changes and writes the stub record.
#define STUB_LOCK_NAME L"MarlinStubInfoLock"

// "siStubInfo": battery bookkeeping of the battery watch and the capture counter.
struct StubInfo {
    RecordTime lastUpdate;     // 0
    RecordTime powerConnected; // 8
    uint32_t tickAtUpdate;     // 16: GetTickCount at the last update
    uint32_t batteryTimeMs;    // 20: time used on battery
    uint8_t acLine;            // 24: AC line status at the last update
    uint8_t pad25;
    int16_t rechargeFactor; // 26: tenths
    uint16_t flags;         // 28: bit 0 the battery watch is enabled
    uint8_t reserved30[6];
    uint8_t batteryFlag; // 36
    uint8_t pad37;
    int16_t captureNumber; // 38: number of the next screen capture, 0 to 9999
    uint8_t reserved40[64];
};

#pragma pack(pop)

// A font usage's setting (see the usage ids of GetSetSysFontID).
struct SysFontSetting {
    uint16_t face[SYS_FONT_FACE_CHARS]; // NUL-terminated UTF-16
    int32_t height;
    int32_t italic;
    int32_t weight;
    int32_t charSet;
};

// Flag bits of the stub record's flags word: the battery watch and its switches.
#define STUB_FLAG_ENABLED 0x0001  // the battery watch runs
#define STUB_FLAG_NOTIFY 0x0002   // a notice after each further full hour on battery
#define STUB_FLAG_SHOW 0x0008     // battery life details on the information page
#define STUB_FLAG_AUTO_B 0x0010   // fresh batteries reset the used time
#define STUB_FLAG_CHARGING 0x0020 // set and cleared by the battery watch

// Flag bits of the settings record that the library itself applies.
#define SETTINGS_FLAG_WALLPAPER 0x0004
#define SETTINGS_START_BEST_COLOR 0x4000
#define SETTINGS_VIEWER_NEW_RECORD 0xFE00

static_assert(sizeof(ShellSettings) == SHELL_SETTINGS_SIZE, "settings record is 132 bytes");
static_assert(__builtin_offsetof(ShellSettings, idleTimeout) == 34, "idle time-out at 34");
static_assert(__builtin_offsetof(ShellSettings, lastPage) == 56, "page at 56");
static_assert(__builtin_offsetof(ShellSettings, background) == 64, "background at 64");
static_assert(__builtin_offsetof(ShellSettings, word84) == 84, "word at 84");
static_assert(sizeof(StubInfo) == STUB_INFO_SIZE, "stub record is 104 bytes");
static_assert(__builtin_offsetof(StubInfo, captureNumber) == 38, "capture number at 38");
static_assert(__builtin_offsetof(StubInfo, batteryFlag) == 36, "battery flag at 36");
static_assert(sizeof(SysFontSetting) == 80, "font setting is 80 bytes");

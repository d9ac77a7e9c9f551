// CaptureScreen: the screen into the next free capture file at the root ("\Capt0000.bmp" or
// ".2bp"), numbered by the stub record's counter, then the capture sound.
#include "wrennls.h"
#include "nlsstate.h"
#include "capturefile.h"
#include "textfill.h"
#include <mmsystem.h>
#include <wchar.h>

// File names by colour flag, and the sound.
#define STR_CAPTURE_BMP 1336
#define STR_CAPTURE_2BP 1337
#define STR_CAPTURE_SOUND 1452
// Capture numbers run from 0 to 9999 and wrap.
static const int kCaptureNumbers = 10000;
// The sound is tried again at once while it fails, this many times in all.
static const int kSoundAttempts = 101;
#define CAPTURE_NAME_CHARS 64

// The file name of a capture number; answers 0 when there is none, and *numbered whether the
// name carries the number at all (a translation's format may not).
static int CaptureName(WCHAR *name, int number, int *numbered) {
    const WCHAR *format = GetNLS(g_nlsColorFlag ? STR_CAPTURE_BMP : STR_CAPTURE_2BP);
    long value = number;
    TextFillValues values = {0, 0, &value, 1, 0, 0};
    size_t n = FillText(name, CAPTURE_NAME_CHARS, format, &values);
    *numbered = values.numbersUsed > 0;
    return n > 0;
}

static void PlayCaptureSound(void) {
    const WCHAR *sound = GetNLS(STR_CAPTURE_SOUND);
    for (int i = 0; i < kSoundAttempts; i++)
        if (sndPlaySoundW(sound, SND_ASYNC | SND_NODEFAULT))
            break;
}

// The number of the next capture into the stub record, under the record's lock.
static int WINAPI StoreCaptureNumber(StubInfo *stub, void *number) {
    stub->captureNumber = (int16_t) * (int *)number;
    return 1;
}

// An existing file is never replaced: its number is passed over. 0 when no file was written.
int WINAPI CaptureScreen(void) {
    HDC screen = GetDC(NULL);
    int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(NULL, screen);
    CaptureForm form = CaptureFormFor(bits, g_nlsColorFlag);

    StubInfo stub;
    GetStubInfo(&stub);
    int number = stub.captureNumber;
    if (number < 0 || number >= kCaptureNumbers)
        number = 0;
    int written = 0;
    for (int tries = 0; tries < kCaptureNumbers && !written; tries++) {
        WCHAR name[CAPTURE_NAME_CHARS];
        int numbered;
        if (!CaptureName(name, number, &numbered))
            break;
        // Taken names are passed over before the screen is grabbed.
        if (GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES) {
            if (!numbered)
                break;
            number = (number + 1) % kCaptureNumbers;
            continue;
        }
        written = WriteScreenCapture(name, form);
        if (!written && GetLastError() != ERROR_FILE_EXISTS)
            break;
        number = (number + 1) % kCaptureNumbers;
    }
    // The stored counter is only where the next capture starts looking: a number is handed out
    // by creating its file new, never over an existing one, so a skipped update (or another
    // capture's store) at most makes the next one pass over names already taken.
    UpdateStubInfo(StoreCaptureNumber, &number);
    if (written)
        PlayCaptureSound();
    return written;
}

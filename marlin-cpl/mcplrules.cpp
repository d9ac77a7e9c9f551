// The applet's rules: layout clamps, tap actions, the start-up boxes and shortcuts.
#include "mcplrules.h"
#include <wchar.h>

// Calculations over the settings record, paths and texts, with no window or registry access.
// McplStoreLayout writes into the record itself, while the tap functions return a new word that
// the caller has to store. A word has to pass through McplTapWordCurrent before McplTapAction or
// McplSetTapAction, which work on four-bit fields only. McplStartupRule and McplPlanStartup apply
// the same hibernate and watch rule, one to the page's boxes and the other to the stored flags, so
// they have to change together.
static int16_t Clamp(long value, long low, long high) {
    return (int16_t)(value < low ? low : value > high ? high : value);
}

void McplStoreLayout(ShellSettings *s, long left, long top, long spacingX, long spacingY) {
    // One nonzero spacing is enough to end free positioning; the other is then raised to its
    // minimum, so 0 and 50 are stored as 32 and 50.
    if (spacingX != 0 || spacingY != 0) {
        s->viewFlags &= ~MCPL_VIEW_FREE;
        s->iconSpacingX = Clamp(spacingX, MCPL_SPACING_X_MIN, MCPL_SPACING_X_MAX);
        s->iconSpacingY = Clamp(spacingY, MCPL_SPACING_Y_MIN, MCPL_SPACING_Y_MAX);
    } else {
        s->viewFlags |= MCPL_VIEW_FREE;
    }
    s->iconLeft = Clamp(left, MCPL_LEFT_MIN, MCPL_LEFT_MAX);
    s->iconTop = Clamp(top, MCPL_TOP_MIN, MCPL_TOP_MAX);
}

// The position of the lowest set bit of six; no bit set is no action, "Disabled".
static int BitPosition(unsigned bits) {
    for (int i = 0; i < 6; i++)
        if (bits & (1u << i))
            return i;
    return MCPL_ACTION_DISABLED;
}

uint16_t McplTapWordCurrent(uint16_t word) {
    if (word & MCPL_TAP_CURRENT)
        return word;
    // The older word 0x0082 has bit 1 set in each group of six, so both taps become action 1 and
    // the result is 0x8011.
    int single = BitPosition(word & 0x3F), twice = BitPosition((word >> 6) & 0x3F);
    return (uint16_t)(MCPL_TAP_CURRENT | single | (twice << 4));
}

int McplTapAction(uint16_t word, int tap) {
    int action = (word >> (tap ? 4 : 0)) & 0x0F;
    return action < MCPL_ACTION_COUNT ? action : MCPL_ACTION_COUNT - 1;
}

uint16_t McplSetTapAction(uint16_t word, int tap, int action) {
    if (action < 0 || action >= MCPL_ACTION_COUNT)
        return word;
    int shift = tap ? 4 : 0;
    // Cleared first, since OR alone would mix old and new: a double tap going from 1 to 6 would
    // read 7.
    word = (uint16_t)(word & ~(0x0F << shift));
    return (uint16_t)(word | MCPL_TAP_CURRENT | (action << shift));
}

void McplStartupRule(int hibernate, int watch, McplStartupBoxes *b) {
    if (!hibernate) {
        b->minimized = 0;
        b->enableActive = 1;
        b->minimizedActive = 0;
    } else if (watch) {
        b->enable = b->minimized = 1;
        b->enableActive = b->minimizedActive = 0;
    } else {
        b->enableActive = 1;
        b->minimizedActive = 1;
    }
}

void McplPlanStartup(int hibernate, int watch, uint16_t start, int shellOnCard,
                     McplStartupPlan *plan) {
    plan->voltmind = plan->marlin = MCPL_KEEP;
    plan->viaCard = 0;
    if (!hibernate)
        start &= ~MCPL_START_MINIMIZED;
    else if (watch)
        start |= MCPL_START_ENABLE | MCPL_START_MINIMIZED;
    if (!watch)
        plan->voltmind = MCPL_DELETE;
    if (!(start & MCPL_START_ENABLE)) {
        plan->marlin = MCPL_DELETE;
        start &= ~MCPL_START_MINIMIZED;
    } else if (start & MCPL_START_MINIMIZED) {
        // Has to come after the watch test: with hibernate and Minimized on but the watch off,
        // this write replaces the delete chosen there.
        plan->voltmind = MCPL_WRITE;
        plan->marlin = MCPL_DELETE;
    } else {
        plan->marlin = MCPL_WRITE;
        plan->viaCard = shellOnCard;
    }
    plan->start = start;
}

int McplPathInFolder(const wchar_t *path, const wchar_t *folder) {
    size_t n = wcslen(folder);
    while (n > 0 && folder[n - 1] == L'\\')
        n--;
    if (n == 0 || wcslen(path) <= n)
        return 0;
    for (size_t i = 0; i < n; i++)
        if (towlower(path[i]) != towlower(folder[i]))
            return 0;
    // Without this test "\Storage Card2\a.exe" would count as lying inside "\Storage Card".
    return path[n] == L'\\';
}

int McplFormatText(const wchar_t *format, const wchar_t *text, wchar_t *out, size_t size) {
    if (!out || size == 0)
        return 0;
    out[0] = 0;
    size_t at = 0;
    int used = 0;
    for (const wchar_t *p = format; p && *p; p++) {
        const wchar_t *piece = p;
        size_t n = 1;
        if (p[0] == L'%' && p[1] == L's' && !used) {
            piece = text ? text : L"";
            n = wcslen(piece);
            used = 1;
            p++;
        } else if (p[0] == L'%' && p[1] == L'%') {
            p++;
        }
        // One character stays reserved for the NUL. A piece that does not fit is left out whole,
        // and out keeps the terminated text before it.
        if (at + n > size - 1)
            return 0;
        wmemcpy(out + at, piece, n);
        at += n;
        out[at] = 0;
    }
    return 1;
}

void McplFileTitle(const wchar_t *path, int upToFirstDot, wchar_t *out, size_t size) {
    if (size == 0)
        return;
    const wchar_t *name = wcsrchr(path, L'\\');
    name = name ? name + 1 : path;
    // For "sea.side.bmp" the first dot gives "sea" and the last one "sea.side".
    const wchar_t *dot = upToFirstDot ? wcschr(name, L'.') : wcsrchr(name, L'.');
    size_t n = dot ? (size_t)(dot - name) : wcslen(name);
    if (n > size - 1)
        n = size - 1;
    wmemcpy(out, name, n);
    out[n] = 0;
}

// The zoom table and the view's coordinate arithmetic.
#include "picturezoom.h"

// Maps between window and picture coordinates at fixed magnifications. Levels -9 to 9 index this
// table after PIC_ZOOM_MIN is subtracted, so level 0 must stay the 1:1 entry and the ratios must
// keep rising. The calculations get their ratio through PicZoomRatio, which clamps the level
// first.
static const PicRatio kZoom[PIC_ZOOM_LEVELS] = {
    {1, 8}, {1, 7}, {1, 5}, {1, 4}, {3, 10}, {2, 5}, {1, 2}, {3, 5}, {4, 5}, {1, 1},
    {5, 4}, {5, 3}, {2, 1}, {5, 2}, {10, 3}, {4, 1}, {5, 1}, {7, 1}, {8, 1},
};

// Integer division rounding towards minus infinity.
static int FloorDiv(int n, int d) {
    // Plain division would give -1 / 3 = 0; this gives -1, so points left of the origin do not
    // share picture pixel 0. d must be positive.
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

int PicClampZoom(int level) {
    if (level < PIC_ZOOM_MIN)
        return PIC_ZOOM_MIN;
    if (level > PIC_ZOOM_MAX)
        return PIC_ZOOM_MAX;
    return level;
}

PicRatio PicZoomRatio(int level) {
    return kZoom[PicClampZoom(level) - PIC_ZOOM_MIN];
}

int PicWindowToPicture(int level, int pos, int offset) {
    PicRatio r = PicZoomRatio(level);
    return r.b * FloorDiv(pos, r.a) + offset;
}

int PicScaledSize(int level, int size) {
    PicRatio r = PicZoomRatio(level);
    return (int)((long long)size * r.a / r.b);
}

int PicPictureLength(int level, int windowLength) {
    PicRatio r = PicZoomRatio(level);
    return (int)((long long)windowLength * r.b / r.a);
}

int PicFitZoom(int screenHeight, int width, int height, int noZoom) {
    if (noZoom || width <= 0 || height <= 0 || screenHeight <= 0)
        return 0;
    double h = screenHeight;
    int byHeight = (int)(h / height * h);
    int byWidth = (int)(h / width * h);
    // For a 480 by 240 picture and screen height 240, byHeight is 240 and byWidth 120, so t = 120.
    // Level -3 (1:2) needs (int)119.99 = 119 and is the first to pass, coming down from the top.
    int t = byHeight < byWidth ? byHeight : byWidth;
    for (int level = PIC_ZOOM_MAX; level >= PIC_ZOOM_MIN; level--) {
        PicRatio r = PicZoomRatio(level);
        if (t >= (int)((double)r.a / r.b * h - 0.01))
            return level;
    }
    return PIC_ZOOM_MIN;
}

int PicCorrectOffset(int level, int size, int windowSize, int offset) {
    PicRatio r = PicZoomRatio(level);
    int scaled = PicScaledSize(level, size);
    // At 1:1, a 100-pixel picture in a 240-pixel window has a margin of 70, so the offset becomes
    // -70.
    if (scaled < windowSize)
        return PicOffsetFor(level, 0, (windowSize - scaled) / 2);
    // The picture pixels the window spans, rounded up, so that no margin shows.
    int span = (int)(((long long)windowSize * r.b + r.a - 1) / r.a);
    int largest = size - span;
    if (largest < 0)
        largest = 0;
    if (offset > largest)
        offset = largest;
    return offset < 0 ? 0 : offset;
}

int PicOffsetFor(int level, int picturePoint, int windowPoint) {
    PicRatio r = PicZoomRatio(level);
    // Subtracts the same floored term that PicWindowToPicture adds, so mapping windowPoint back
    // with this offset gives picturePoint exactly.
    return picturePoint - r.b * FloorDiv(windowPoint, r.a);
}

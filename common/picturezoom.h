// The picture view's geometry: the zoom levels, the mapping of window points to picture
// points, the fitting zoom of a new picture and the correction of the pan offset. Plain
// integers, no windows.h.
#pragma once

#define PIC_ZOOM_MIN (-9)
#define PIC_ZOOM_MAX 9
#define PIC_ZOOM_LEVELS (PIC_ZOOM_MAX - PIC_ZOOM_MIN + 1)

// Magnification a / b: window pixels per picture pixel.
struct PicRatio {
    int a;
    int b;
};

int PicClampZoom(int level);
PicRatio PicZoomRatio(int level);
// The picture coordinate shown at window coordinate pos: b * (pos div a) + offset.
int PicWindowToPicture(int level, int pos, int offset);
// A length of the picture in window pixels (size * a / b), and a window length in picture
// pixels (length * b / a).
int PicScaledSize(int level, int size);
int PicPictureLength(int level, int windowLength);
// The level at which the scaled picture fits a square of the screen height; 0 with No Zoom.
int PicFitZoom(int screenHeight, int width, int height, int noZoom);
// One axis: centred when the scaled picture is smaller than the window, otherwise kept
// between 0 and the largest offset that leaves no margin at the far edge.
int PicCorrectOffset(int level, int size, int windowSize, int offset);
// The offset that brings the picture point to the window point at this level.
int PicOffsetFor(int level, int picturePoint, int windowPoint);

// Decoding through the system's picture codecs (GIF, JPEG, PNG): always into 32-bit pixels,
// because not every codec converts its indexed formats to 24 bits.
#include "imgparts.h"
#include <wincodec.h>
#include <shlwapi.h>
#include <stdlib.h>

// Decodes a picture held in memory through the Windows Imaging Component. DecodeImagePixels sets
// up COM, a stream and the factory; DecodeFrame opens the first frame, checks its size and
// computes the target; Convert chains an optional scaler and a format converter. The pixels are
// produced when DecodeFrame copies them out of that chain into a malloc block, which the caller
// frees.
template <class T> static void Release(T *&p) {
    if (p)
        p->Release();
    p = NULL;
}

// The size the bitmap gets: scaled, then fitted within the largest width and height.
static void TargetSize(UINT w, UINT h, int scale, int maxW, int maxH, UINT *tw, UINT *th) {
    double sw = (double)w * scale / 100.0, sh = (double)h * scale / 100.0;
    double f = 1.0;
    // The width sets the factor first and the height may shrink it further, so proportions hold. A
    // 400 x 800 picture at 100 percent within 240 x 320 starts with 0.6, but 800 * 0.6 = 480 is
    // too high, so 0.4 applies and the result is 160 x 320.
    if (sw > maxW)
        f = maxW / sw;
    if (sh * f > maxH)
        f = maxH / sh;
    *tw = (UINT)(sw * f + 0.5);
    *th = (UINT)(sh * f + 0.5);
    // Rounding can bring the short side of a very narrow picture to 0, and a bitmap needs at least
    // one pixel each way.
    if (*tw < 1)
        *tw = 1;
    if (*th < 1)
        *th = 1;
}

// The frame, scaled when asked, converted to 32-bit pixels.
static HRESULT Convert(IWICImagingFactory *factory, IWICBitmapFrameDecode *frame, UINT tw, UINT th,
                       bool scaled, IWICFormatConverter **out) {
    IWICBitmapSource *source = frame;
    IWICBitmapScaler *scaler = NULL;
    HRESULT hr = S_OK;
    if (scaled) {
        hr = factory->CreateBitmapScaler(&scaler);
        if (SUCCEEDED(hr))
            hr = scaler->Initialize(frame, tw, th, WICBitmapInterpolationModeFant);
        source = scaler;
    }
    if (SUCCEEDED(hr))
        hr = factory->CreateFormatConverter(out);
    if (SUCCEEDED(hr))
        hr = (*out)->Initialize(source, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, NULL,
                                0.0, WICBitmapPaletteTypeCustom);
    // The converter holds its own reference to its source, so the scaler lives on as long as it is
    // needed.
    Release(scaler);
    return hr;
}

// Expects pixels->bgra to be NULL on entry, because every failure path frees it, even one that
// comes before the allocation.
static HRESULT DecodeFrame(IWICImagingFactory *factory, IStream *stream, int scale, int maxW,
                           int maxH, ImagePixels *pixels) {
    IWICBitmapDecoder *decoder = NULL;
    IWICBitmapFrameDecode *frame = NULL;
    IWICFormatConverter *converter = NULL;
    UINT w = 0, h = 0, tw = 0, th = 0;
    HRESULT hr =
        factory->CreateDecoderFromStream(stream, NULL, WICDecodeMetadataCacheOnDemand, &decoder);
    if (SUCCEEDED(hr))
        hr = decoder->GetFrame(0, &frame);
    if (SUCCEEDED(hr))
        hr = frame->GetSize(&w, &h);
    if (SUCCEEDED(hr) && (w == 0 || h == 0 || w > IMAGE_MAX_SIDE || h > IMAGE_MAX_SIDE))
        hr = IMAGE_E_TOO_LARGE;
    if (SUCCEEDED(hr)) {
        TargetSize(w, h, scale, maxW, maxH, &tw, &th);
        hr = Convert(factory, frame, tw, th, tw != w || th != h, &converter);
    }
    if (SUCCEEDED(hr)) {
        pixels->bgra = (BYTE *)malloc((size_t)tw * th * 4);
        hr = pixels->bgra ? S_OK : IMAGE_E_MEMORY;
    }
    // Rows are packed at tw * 4 bytes without padding, which is how MakeDepthBitmap steps through
    // them.
    if (SUCCEEDED(hr))
        hr = converter->CopyPixels(NULL, tw * 4, tw * th * 4, pixels->bgra);
    if (SUCCEEDED(hr)) {
        pixels->width = tw;
        pixels->height = th;
    } else {
        free(pixels->bgra);
        pixels->bgra = NULL;
    }
    Release(converter);
    Release(frame);
    Release(decoder);
    return hr;
}

HRESULT DecodeImagePixels(const ImageBytes *bytes, int scale, int maxWidth, int maxHeight,
                          ImagePixels *pixels) {
    HRESULT init = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    IWICImagingFactory *factory = NULL;
    IStream *stream = SHCreateMemStream(bytes->data, bytes->size);
    HRESULT hr = stream ? S_OK : IMAGE_E_MEMORY;
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(CLSID_WICImagingFactory, NULL, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, (void **)&factory);
    if (SUCCEEDED(hr))
        hr = DecodeFrame(factory, stream, scale, maxWidth, maxHeight, pixels);
    // COM objects have to be released before CoUninitialize.
    Release(factory);
    Release(stream);
    // A successful CoInitializeEx, including S_FALSE for a thread already set up, needs its
    // matching CoUninitialize. If it failed because the thread uses another threading model, COM
    // is still usable and must not be closed here.
    if (SUCCEEDED(init))
        CoUninitialize();
    return SUCCEEDED(hr) ? IMAGE_OK : hr;
}

// KGraphic: the engine's drawable image on the graphics device: a picture
// loaded from a file or from memory, one built from raw pixels, a canvas
// assembled from several pictures, a copy of the back buffer, or a render
// target. Its operations, grouped as the renderers implement them: upload
// settings and canvas placement; loading, pixels, canvases and freeing;
// render targets and the back-buffer grab; sizes, filter, blending, wrap and
// blend colour; drawing; saving; texture coordinates, splicing and the
// decoded images; the spliced blits.
// Every operation does nothing here (false, 0, null), so a stand-in graphic
// overrides only what it plays; KGraphicD3D9 is the renderer's graphic.
// Loads take a phase: 0 decodes and uploads, 1 only decodes, 2 only uploads
// what phase 1 decoded. The splice list, when given, is the caller's array of
// KTextureSplice records ending at the first empty one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/KObjectBase.h"

class KImage;
class KTextureSplice;

class KGraphic : public KObjectListable {
public:
    ~KGraphic() override = default;

    // [SECTION] Upload settings and canvas placement
    // colour key (r << 16 | g << 8 | b): matching pixels lose their alpha.
    virtual void setColorKey(bool, uint8_t, uint8_t, uint8_t) {}
    virtual void setOneBitAlpha(bool) {}
    virtual void setSquareTextures(bool) {}
    virtual void setMipmaps(bool) {}
    // The next upload copies this graphic's pixels into the canvas at (x, y).
    virtual void setCanvasPlacement(KGraphic *, int32_t, int32_t) {}

    // [SECTION] Loading, pixels, canvases
    // (file name, trueColor, alpha, splice, phase, splice list)
    virtual bool loadPicture(const char *, bool, bool, bool = false, int32_t = 0, KTextureSplice * = nullptr) {
        return false;
    }
    // (file name for the format, data, size, trueColor, alpha, splice, phase,
    // splice list)
    virtual bool loadPictureFromMemory(const char *, const unsigned char *, size_t, bool, bool, bool = false,
                                       int32_t = 0, KTextureSplice * = nullptr) {
        return false;
    }
    // (file name, mask file name, trueColor, splice, phase, splice list): the
    // mask's green byte becomes the alpha.
    virtual bool loadPictureWithMask(const char *, const char *, bool, bool = false, int32_t = 0,
                                     KTextureSplice * = nullptr) {
        return false;
    }
    // (file name, data, size, mask file name, mask data, mask size,
    // trueColor, splice, phase, splice list)
    virtual bool loadPictureWithMaskFromMemory(const char *, const unsigned char *, size_t, const char *,
                                               const unsigned char *, size_t, bool, bool = false, int32_t = 0,
                                               KTextureSplice * = nullptr) {
        return false;
    }
    // (pixels, width, height, trueColor, alpha, splice, splice list): the
    // caller's buffer is remembered for refreshFromPixels.
    virtual bool makeFromPixels(const uint32_t *, int32_t, int32_t, bool, bool, bool = false,
                                KTextureSplice * = nullptr) {
        return false;
    }
    virtual bool refreshFromPixels() { return false; }
    virtual void makeCanvas(int32_t, int32_t) {}
    virtual bool commitCanvas() { return false; }
    virtual void freePicture() {}

    // [SECTION] Render targets and the back buffer
    // (width, height, trueColor, alpha, depth)
    virtual bool makeRenderTarget(int32_t, int32_t, bool, bool, bool) { return false; }
    virtual void requestTargetClear() {}
    virtual void beginRenderToTarget() {}
    virtual void endRenderToTarget() {}
    virtual bool isRenderTargetLost() { return false; }
    // (not used, splice, splice list)
    virtual bool grabBackBuffer(int32_t, bool = false, KTextureSplice * = nullptr) { return false; }

    // [SECTION] Sizes and settings
    virtual float getWidth() { return 0.0f; }
    virtual float getHeight() { return 0.0f; }
    virtual float getTextureWidth() { return 0.0f; }
    virtual float getTextureHeight() { return 0.0f; }
    virtual bool isSmoothFiltered() { return false; }
    virtual void setSmoothFilter(bool) {}
    virtual void setAlphaMode(int32_t) {}
    virtual int32_t getSourceBlend() { return 4; }
    virtual int32_t getDestBlend() { return 5; }
    virtual void setBlend(int32_t, int32_t) {}
    // 0 clamp, 1 wrap, 2 mirror.
    virtual int32_t getAddressMode() { return 0; }
    virtual void setAddressMode(int32_t) {}
    // Four floats r, g, b, a.
    virtual void getBlendColor(float *) {}
    // Whether a blit of the picture, as its settings stand, stores an opaque
    // colour in every pixel it covers: every texel opaque, drawn over the
    // target by its own alpha (or alone), with a blend colour whose alpha is
    // 1. False where that is not known.
    virtual bool blitsOpaque() { return false; }
    virtual void setBlendColor(float, float, float, float) {}

    // [SECTION] Drawing
    // (x, y, r, g, b, a)
    virtual void plotPixel(float, float, float, float, float, float) {}
    // (x1, y1, x2, y2, r, g, b, a)
    virtual void drawLine(float, float, float, float, float, float, float, float) {}
    virtual void drawRect(float, float, float, float, float, float, float, float) {}
    // (x1, y1 ... x4, y4, r, g, b, a)
    virtual void drawQuad(float, float, float, float, float, float, float, float, float, float, float, float) {}
    // (x1, y1 ... x4, y4, then r, g, b, a of each corner in the same order)
    virtual void drawGradientQuad(float, float, float, float, float, float, float, float, float, float, float,
                                  float, float, float, float, float, float, float, float, float, float, float,
                                  float, float) {}
    // (sx1, sy1, sx2, sy2, dx, dy, flipX, flipY)
    virtual void blit(float, float, float, float, int16_t, int16_t, bool = false, bool = false) {}
    // (sx1, sy1, sx2, sy2, dx, dy, angle, scale, flipX, flipY, cx, cy)
    virtual void blitRotateScale(float, float, float, float, int16_t, int16_t, float, float, bool = false,
                                 bool = false, float = 0.0f, float = 0.0f) {}
    // Draws the source rectangle with alpha blending, its top-left corner at
    // (dx, dy).
    virtual void blitAlpha(float, float, float, float, int16_t, int16_t, bool = false, bool = false) {}
    // (sx1, sy1, sx2, sy2, dx, dy, angle, scale, alpha, flipX, flipY, cx, cy)
    virtual void blitAlphaRotateScale(float, float, float, float, int16_t, int16_t, float, float, float,
                                      bool = false, bool = false, float = 0.0f, float = 0.0f) {}
    // (four source corners, four destination corners)
    virtual void blitPolygon(float, float, float, float, float, float, float, float, float, float, float, float,
                             float, float, float, float) {}
    // (sx1, sy1, sx2, sy2, dx1, dy1, dx2, dy2, alpha, angle, flipX, flipY,
    // cx, cy)
    virtual void blitStretch(float, float, float, float, float, float, float, float, float = 1.0f, float = 0.0f,
                             bool = false, bool = false, float = 0.0f, float = 0.0f) {}
    virtual void blitF(float, float, float, float, float, float, bool = false, bool = false) {}
    virtual void blitRotateScaleF(float, float, float, float, float, float, float, float, bool = false,
                                  bool = false, float = 0.0f, float = 0.0f) {}
    virtual void blitAlphaF(float, float, float, float, float, float, bool = false, bool = false) {}
    virtual void blitAlphaRotateScaleF(float, float, float, float, float, float, float, float, float,
                                       bool = false, bool = false, float = 0.0f, float = 0.0f) {}
    // (sx1, sy1, sx2, sy2, mask, mx1, my1, mx2, my2, dx1, dy1, dx2, dy2,
    // flipX, flipY)
    virtual void blitWithMask(float, float, float, float, KGraphic *, float, float, float, float, float, float,
                              float, float, bool = false, bool = false) {}

    // [SECTION] Saving, texture coordinates, splicing, images
    // (file name, image format id)
    virtual bool savePicture(const char *, int32_t) { return false; }
    virtual float getTextureCoordWidth() { return 0.0f; }
    virtual float getTextureCoordHeight() { return 0.0f; }
    virtual bool isSpliced() { return false; }
    virtual KImage *getImage() { return nullptr; }
    virtual KImage *getMaskImage() { return nullptr; }

    // [SECTION] Spliced blits (as blitRotateScale, blitAlphaRotateScale and
    // their float forms)
    virtual void blitSpliced(float, float, float, float, int16_t, int16_t, float, float, bool = false,
                             bool = false, float = 0.0f, float = 0.0f) {}
    virtual void blitSplicedAlpha(float, float, float, float, int16_t, int16_t, float, float, float, bool = false,
                                  bool = false, float = 0.0f, float = 0.0f) {}
    virtual void blitSplicedF(float, float, float, float, float, float, float, float, bool = false, bool = false,
                              float = 0.0f, float = 0.0f) {}
    virtual void blitSplicedAlphaF(float, float, float, float, float, float, float, float, float, bool = false,
                                   bool = false, float = 0.0f, float = 0.0f) {}
};

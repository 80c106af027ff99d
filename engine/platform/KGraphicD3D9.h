// KGraphicD3D9: the Direct3D 9 graphic. For now the module state and the
// hooks the window calls around device creation, resets and clean-up, and
// render targets as far as the window's minimum requirement needs them (a
// texture of the device that can be drawn into), and the filled rectangles
// the window draws while presenting a frame. Every live graphic is
// listed so the hooks can reach it. The graphics work adds the pictures and
// the drawing.
#pragma once

#include <cstdint>

#include "engine/platform/KGraphic.h"
#include "engine/platform/d3d9sw/D3D9Types.h"

class KWindowD3D9;

namespace d3d9sw {
class Device;
class Texture;
} // namespace d3d9sw

class KGraphicD3D9 : public KGraphic {
public:
    KGraphicD3D9();
    ~KGraphicD3D9() override;
    KGraphicD3D9(const KGraphicD3D9 &) = delete;
    KGraphicD3D9 &operator=(const KGraphicD3D9 &) = delete;

    // A DEFAULT-pool render-target texture of the drawing window's device, in
    // the first format the device supports for targets of that kind.
    bool makeRenderTarget(int32_t width, int32_t height, bool trueColor, bool alpha, bool depth) override;

    // After the device is created or reset: the window and its device.
    static void attachWindow(KWindowD3D9 *window);
    // Before a reset (`all` false: render targets only) and at clean-up
    // (`all` true: every graphic): device textures go.
    static void releaseDeviceResources(bool all);
    // After a reset: every render target gets its texture again.
    static void restoreRenderTargets();
    // A rectangle of the drawing window blended with source alpha over the
    // target, whatever the graphics' own blend settings; nothing when a <= 0
    // or while the device is being reset. Colours are 0..1.
    static void fillRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a);

    bool isRenderTarget = false;
    int32_t targetWidth = 0, targetHeight = 0;
    d3d9sw::D3DFORMAT targetFormat = d3d9sw::D3DFMT_UNKNOWN;
    d3d9sw::Texture *texture = nullptr;

    static KWindowD3D9 *window;
    static d3d9sw::Device *device;

private:
    bool createTargetTexture();
};

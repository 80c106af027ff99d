// KPixelShaderD3D9: one pixel-shader record of the Direct3D 9 renderer, the
// device shader and the byte code it is made from (not owned). Every record
// sits in the program-wide list, so that a device reset can release the
// device shaders and make them again.
#pragma once

#include <cstdint>

#include "engine/core/KList.h"

namespace d3d9sw {
class PixelShader;
}

class KPixelShaderD3D9 : public KObjectListable {
public:
    // Enters the record in the list; `function` is kept, not copied.
    explicit KPixelShaderD3D9(const uint32_t *function);
    ~KPixelShaderD3D9() override;
    KPixelShaderD3D9(const KPixelShaderD3D9 &) = delete;
    KPixelShaderD3D9 &operator=(const KPixelShaderD3D9 &) = delete;

    // Before a reset and at clean-up: every record's device shader goes.
    static void releaseAll();
    // After a reset: every record with byte code gets its device shader made
    // again on the drawing window's device.
    static void restoreAll();

    d3d9sw::PixelShader *deviceShader = nullptr;
    const uint32_t *function = nullptr;

    static KList<KPixelShaderD3D9> list;
};

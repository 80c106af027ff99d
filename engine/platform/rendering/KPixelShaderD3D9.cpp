#include "engine/platform/rendering/KPixelShaderD3D9.h"

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/d3d9sw/Device.h"

KList<KPixelShaderD3D9> KPixelShaderD3D9::list;

KPixelShaderD3D9::KPixelShaderD3D9(const uint32_t *byteCode) : function(byteCode) {
    list.append(this);
}

KPixelShaderD3D9::~KPixelShaderD3D9() {
    if (deviceShader) deviceShader->Release();
    list.remove(this);
}

void KPixelShaderD3D9::releaseAll() {
    for (KPixelShaderD3D9 *record = list.head; record; record = KList<KPixelShaderD3D9>::nextOf(record)) {
        if (record->deviceShader) {
            record->deviceShader->Release();
            record->deviceShader = nullptr;
        }
    }
}

void KPixelShaderD3D9::restoreAll() {
    KWindowD3D9 *window = KWindowD3D9::drawingWindow;
    for (KPixelShaderD3D9 *record = list.head; record; record = KList<KPixelShaderD3D9>::nextOf(record)) {
        if (!record->function) continue;
        if (record->deviceShader) {
            record->deviceShader->Release();
            record->deviceShader = nullptr;
        }
        if (!window || !window->device) continue;
        d3d9sw::HRESULT result = window->device->CreatePixelShader(record->function, &record->deviceShader);
        if (d3d9sw::FAILED(result)) {
            record->deviceShader = nullptr;
            KMiscTools::logLine("D3D9: CreatePixelShader returned 0x%X, ERROR", uint32_t(result));
        }
    }
}

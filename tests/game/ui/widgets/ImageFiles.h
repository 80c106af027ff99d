// Pictures for the image cache's tests, written with the engine's own
// encoder into a data folder, and a window for the graphics to upload to.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KImage.h"
#include "engine/platform/rendering/KRenderer.h"
#include "engine/platform/rendering/KWindowD3D9.h"
#include "engine/platform/d3d9sw/SoftDeviceConfig.h"
#include "engine/platform/os/KWindowSystemHeadless.h"
#include "game/ui/widgets/Draw.h"
#include "tests/support/TestSupport.h"

namespace guitest {

// A w x h PNG of the pixels (bytes red, green, blue, alpha), its folders
// made as needed.
inline bool WritePng(const std::string &path, int32_t w, int32_t h, const std::vector<uint32_t> &pixels) {
    if (pixels.size() != size_t(w) * size_t(h)) return false;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    KImage image;
    uint32_t *copy = KImage::allocatePixels(w, h);
    if (!copy) return false;
    if (!pixels.empty()) std::memcpy(copy, pixels.data(), pixels.size() * 4);
    image.setPixels(copy, w, h, false, true);
    unsigned char *data = nullptr;
    size_t size = 0;
    if (!image.encodeImage(KImage::detectFormat(path.c_str()), &data, &size)) return false;
    bool written = testsupport::writeFile(path, std::string(reinterpret_cast<char *>(data), size));
    std::free(data);
    return written;
}

// A w x h PNG of one colour.
inline bool WritePng(const std::string &path, int32_t w, int32_t h, uint32_t colour) {
    return WritePng(path, w, h, std::vector<uint32_t>(size_t(w) * size_t(h), colour));
}

// A small window on the headless window system with the Direct3D 9
// renderer chosen; the image cache is emptied before it closes.
class CacheWindow {
public:
    CacheWindow() {
        testsupport::installHeadlessWindowSystem();
        d3d9sw::SoftDeviceConfig::resetCurrent();
        KRenderer::rendererType = KRendererKind::Direct3D9;
        window = std::make_unique<KWindowD3D9>();
        opened = window->openGameWindow(64, 64, 32, true, "cache");
    }
    ~CacheWindow() {
        Draw::ReleaseAll();
        window.reset();
        KRenderer::rendererType = KRendererKind::None;
        testsupport::headless().reset();
    }
    CacheWindow(const CacheWindow &) = delete;
    CacheWindow &operator=(const CacheWindow &) = delete;

    std::unique_ptr<KWindowD3D9> window;
    bool opened = false;
};

} // namespace guitest

#include "engine/platform/d3d9sw/Surface.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <sys/mman.h>

#include "engine/core/KSanitizer.h"
#include "engine/platform/d3d9sw/Format.h"
#include "engine/platform/d3d9sw/Texture.h"

namespace d3d9sw {

namespace {

const char *poolName(D3DPOOL pool) {
    switch (pool) {
    case D3DPOOL_DEFAULT:
        return "DEFAULT";
    case D3DPOOL_MANAGED:
        return "MANAGED";
    case D3DPOOL_SYSTEMMEM:
        return "SYSTEMMEM";
    default:
        return "SCRATCH";
    }
}

// The rectangle clipped to width x height; false when nothing is left.
bool clip(const RECT &rect, uint32_t width, uint32_t height, RECT *out) {
    out->left = std::max(rect.left, 0);
    out->top = std::max(rect.top, 0);
    out->right = std::min(rect.right, int32_t(width));
    out->bottom = std::min(rect.bottom, int32_t(height));
    return out->left < out->right && out->top < out->bottom;
}

} // namespace

Surface::Surface(std::shared_ptr<DeviceCore> deviceCore, const D3DSURFACE_DESC &desc, uint64_t bytes,
                 bool sampled)
    : Resource(std::move(deviceCore), desc.Pool, bytes), surfaceDesc(desc) {
    allocatePixels(sampled);
}

Surface::Surface(std::shared_ptr<DeviceCore> deviceCore, Texture *texture, uint32_t level,
                 const D3DSURFACE_DESC &desc, bool sampled)
    : Resource(std::move(deviceCore), desc.Pool, 0, false), surfaceDesc(desc), owner(texture),
      levelIndex(level) {
    allocatePixels(sampled);
}

Surface::~Surface() = default;

uint64_t Surface::nextStamp() {
    static std::atomic<uint64_t> stamps{0};
    return ++stamps;
}

void Surface::allocatePixels(bool sampled) {
    if (isDepthFormat(surfaceDesc.Format)) {
        // Stored when first used: many such surfaces are never tested
        // against, or only their stencil is.
        depthEverywhere = depthMax();
        stencilEverywhere = 0;
        return;
    }
    usedWidth = storeWidth = surfaceDesc.Width;
    usedHeight = storeHeight = surfaceDesc.Height;
    rowPitch = storeWidth * bytesPerPixel(surfaceDesc.Format);
    sampledSurface = sampled;
    if (sampled) {
        // A8R8G8B8 words are ARGB on this little-endian machine, and
        // X8R8G8B8 words too once their X byte is set; a render target keeps
        // a copy, so a draw never samples what it is writing.
        static_assert(std::endian::native == std::endian::little);
        const bool words = surfaceDesc.Format == D3DFMT_A8R8G8B8 || surfaceDesc.Format == D3DFMT_X8R8G8B8;
        argbInPlace = words && !isRenderTarget();
        if (argbInPlace) argbSetBits = surfaceDesc.Format == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0u;
    }
    // A texture's level waits for its first use: its creator may first say
    // which part of it is used.
    if (!owner || isRenderTarget()) makeStorage();
}

void Surface::makeStorage() {
    if (stored || rowPitch == 0) return;
    stored = true;
    pixels = decltype(pixels)(size_t(rowPitch) * storeHeight);
    if (!sampledSurface || argbInPlace) return;
    // The copy is made when first read or written: an upload that follows
    // at once fills it in one pass.
    argbCopy = decltype(argbCopy)(size_t(storeWidth) * storeHeight);
    argbStale = true;
}

bool Surface::storeOnly(uint32_t w, uint32_t h) {
    if (stored || rowPitch == 0 || isRenderTarget()) return false;
    usedWidth = std::clamp<uint32_t>(w, 1, surfaceDesc.Width);
    usedHeight = std::clamp<uint32_t>(h, 1, surfaceDesc.Height);
    storeWidth = usedWidth < surfaceDesc.Width ? usedWidth + 1 : usedWidth;
    storeHeight = usedHeight < surfaceDesc.Height ? usedHeight + 1 : usedHeight;
    rowPitch = storeWidth * bytesPerPixel(surfaceDesc.Format);
    return true;
}

bool Surface::insideUsed(const RECT &area) const {
    return uint32_t(area.right) <= usedWidth && uint32_t(area.bottom) <= usedHeight;
}

void Surface::storeWhole() {
    if (storeWidth == surfaceDesc.Width && storeHeight == surfaceDesc.Height) return;
    const uint32_t oldPitch = rowPitch, oldHeight = storeHeight;
    usedWidth = storeWidth = surfaceDesc.Width;
    usedHeight = storeHeight = surfaceDesc.Height;
    rowPitch = storeWidth * bytesPerPixel(surfaceDesc.Format);
    if (!stored) return;
    decltype(pixels) whole(size_t(rowPitch) * storeHeight);
    if (!pristine) {
        for (uint32_t y = 0; y < oldHeight; ++y)
            std::memcpy(whole.data() + size_t(y) * rowPitch, pixels.data() + size_t(y) * oldPitch, oldPitch);
    }
    pixels.swap(whole);
    if (!argbCopy.empty()) {
        argbCopy = decltype(argbCopy)(size_t(storeWidth) * storeHeight);
        argbStale = true;
    }
}

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kSmallPage = size_t(4) << 10;

// Under AddressSanitizer all storage comes from its allocator, whose
// guards catch a read or write past a surface's end; a mapping of its own
// has none.
#ifdef ORVANTA_ASAN
constexpr bool kMapLarge = false;
#else
constexpr bool kMapLarge = true;
#endif

// Storage of at least this many bytes is mapped on its own, aligned to huge
// pages and marked for them: its first writes then take one fault per 2 MB
// instead of one per 4 KB.
constexpr size_t kHugeStorage = 2 * kHugePage;

// The mapping ends at the small page that holds the storage's last byte: a
// tail shorter than a huge page takes small pages, where a huge one would
// make up to 2 MB resident that the storage never uses.
size_t mappedLength(size_t bytes) {
    return (bytes + kSmallPage - 1) & ~(kSmallPage - 1);
}

void *mapHuge(size_t bytes) {
    const size_t length = mappedLength(bytes);
    void *mapped = mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    const uintptr_t end = start + length + kHugePage;
    if (end > aligned + length) munmap(reinterpret_cast<void *>(aligned + length), end - (aligned + length));
    madvise(reinterpret_cast<void *>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<void *>(aligned);
}

} // namespace

template <class T> T *Surface::Zeroed<T>::allocate(size_t count) {
    const size_t bytes = count * sizeof(T);
    void *made = kMapLarge && bytes >= kHugeStorage ? mapHuge(bytes) : std::calloc(count ? count : 1, sizeof(T));
    if (!made) throw std::bad_alloc();
    return static_cast<T *>(made);
}

template <class T> void Surface::Zeroed<T>::deallocate(T *p, size_t count) {
    const size_t bytes = count * sizeof(T);
    if (kMapLarge && bytes >= kHugeStorage)
        munmap(p, mappedLength(bytes));
    else
        std::free(p);
}

Unknown *Surface::counted() {
    return owner ? static_cast<Unknown *>(owner) : this;
}

std::string Surface::describe() const {
    char text[160];
    if (owner) {
        std::snprintf(text, sizeof text, "level %u of %s", levelIndex, owner->describe().c_str());
    } else if (isDepthStencil()) {
        std::snprintf(text, sizeof text, "depth-stencil surface %ux%u %s %s", surfaceDesc.Width,
                      surfaceDesc.Height, formatName(surfaceDesc.Format), poolName(surfaceDesc.Pool));
    } else {
        std::snprintf(text, sizeof text, "surface %ux%u %s %s%s", surfaceDesc.Width, surfaceDesc.Height,
                      formatName(surfaceDesc.Format), poolName(surfaceDesc.Pool),
                      isRenderTarget() ? " render target" : "");
    }
    return text;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC *desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = surfaceDesc;
    return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT *out, const RECT *rect, uint32_t flags) {
    if (!out || locked || rowPitch == 0) return D3DERR_INVALIDCALL;
    if (isRenderTarget() || isDepthStencil()) return D3DERR_INVALIDCALL;
    if (surfaceDesc.Pool == D3DPOOL_DEFAULT && !(surfaceDesc.Usage & D3DUSAGE_DYNAMIC))
        return D3DERR_INVALIDCALL;
    RECT area{0, 0, int32_t(surfaceDesc.Width), int32_t(surfaceDesc.Height)};
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
            uint32_t(rect->right) > surfaceDesc.Width || uint32_t(rect->bottom) > surfaceDesc.Height) {
            return D3DERR_INVALIDCALL;
        }
        area = *rect;
    }
    // Draws held back read the texels as they are now.
    core->finishHeld();
    if (!insideUsed(area)) storeWhole();
    makeStorage();
    locked = true;
    lockedReadOnly = (flags & D3DLOCK_READONLY) != 0;
    lockedRect = area;
    out->Pitch = int32_t(rowPitch);
    out->pBits =
        pixels.data() + size_t(area.top) * rowPitch + size_t(area.left) * bytesPerPixel(surfaceDesc.Format);
    // Until a write lock ends, sampling reads the texels as they were
    // before it (unless it discards them).
    if (argbStale && !argbCopy.empty() && !lockedReadOnly && !(flags & D3DLOCK_DISCARD))
        refreshArgb(0, storeHeight);
    if (argbInPlace && !lockedReadOnly && !(flags & D3DLOCK_DISCARD)) {
        // Sampling reads the pixels themselves; until the lock ends it reads
        // them as they were (zero pages, untouched, for a surface never
        // written), as it would read a copy made at the unlock. A lock that
        // discards the contents keeps nothing to read.
        lockSnapshot = decltype(lockSnapshot)(size_t(storeWidth) * storeHeight);
        if (!pristine) std::memcpy(lockSnapshot.data(), pixels.data(), lockSnapshot.size() * 4);
    }
    return D3D_OK;
}

HRESULT Surface::UnlockRect() {
    if (!locked) return D3DERR_INVALIDCALL;
    // Draws held back since the lock read the texels as they were before
    // it, as they would have done at once: they are drawn before it ends.
    if (!lockedReadOnly && core) core->finishHeld();
    locked = false;
    decltype(lockSnapshot)().swap(lockSnapshot);
    if (!lockedReadOnly) refreshArgb(uint32_t(lockedRect.top), uint32_t(lockedRect.bottom));
    return D3D_OK;
}

const uint32_t *Surface::argb() {
    makeStorage();
    if (argbInPlace)
        return lockSnapshot.empty() ? reinterpret_cast<const uint32_t *>(pixels.data()) : lockSnapshot.data();
    if (argbCopy.empty()) return nullptr;
    if (argbStale) refreshArgb(0, storeHeight);
    return argbCopy.data();
}

bool Surface::opaque() {
    if (!argb()) return false;
    if (argbSetBits >> 24 == 0xFF) return true;
    return opaqueAsStored();
}

bool Surface::opaqueAsStored() {
    const uint32_t *texels = argb();
    if (!texels) return false;
    if (opacity == kOpacityUnknown) weighAlpha(texels);
    return opacity == kOpaque;
}

bool Surface::usedPartOpaque() {
    const uint32_t *texels = argb();
    if (!texels) return false;
    if (argbSetBits >> 24 == 0xFF) return true;
    if (opacity == kOpacityUnknown) weighAlpha(texels);
    return usedOpaque;
}

bool Surface::mostlyClearOrOpaque() {
    const uint32_t *texels = argb();
    if (!texels) return false;
    if (opacity == kOpacityUnknown) weighAlpha(texels);
    return clearOrOpaqueGroups;
}

void Surface::weighAlpha(const uint32_t *texels) {
    // One pass over the stored texels, eight along a row at a time. The zero
    // column and row of a surface stored in part stand for its transparent
    // rest.
    uint32_t all = 0xFF000000;
    size_t groups = 0, alike = 0;
    for (uint32_t y = 0; y < storeHeight; ++y) {
        const uint32_t *row = texels + size_t(y) * storeWidth;
        uint32_t x = 0;
        for (; x + 8 <= storeWidth; x += 8) {
            uint32_t any = 0, every = 0xFF000000;
            for (uint32_t i = 0; i < 8; ++i) {
                any |= row[x + i];
                every &= row[x + i];
            }
            all &= every;
            alike += (any >> 24) == 0 || (every >> 24) == 0xFF;
            ++groups;
        }
        for (; x < storeWidth; ++x)
            all &= row[x];
    }
    opacity = all == 0xFF000000 ? kOpaque : kTranslucent;
    clearOrOpaqueGroups = alike * 2 >= groups;
    usedOpaque = opacity == kOpaque;
    if (usedOpaque || (usedWidth == storeWidth && usedHeight == storeHeight)) return;
    uint32_t used = 0xFF000000;
    for (uint32_t y = 0; y < usedHeight && y < storeHeight; ++y) {
        const uint32_t *row = texels + size_t(y) * storeWidth;
        for (uint32_t x = 0; x < usedWidth && x < storeWidth; ++x)
            used &= row[x];
    }
    usedOpaque = used == 0xFF000000;
}

const RECT &Surface::opaqueBox() {
    if (opaqueBoxKnown) return opaqueTexels;
    opaqueBoxKnown = true;
    opaqueTexels = RECT{};
    const uint32_t *texels = argb();
    if (!texels) return opaqueTexels;
    const uint32_t width = std::min(usedWidth, storeWidth), height = std::min(usedHeight, storeHeight);
    if (argbSetBits >> 24 == 0xFF) {
        opaqueTexels = RECT{0, 0, int32_t(width), int32_t(height)};
        return opaqueTexels;
    }
    // The longest run of true flags, as [first, first + length).
    struct Run {
        uint32_t first = 0, length = 0, from = 0, current = 0;
        void add(uint32_t at, bool on) {
            if (!on) {
                current = 0;
                return;
            }
            if (current++ == 0) from = at;
            if (current > length) {
                length = current;
                first = from;
            }
        }
    };
    std::vector<uint8_t> columnOpaque(width, 1);
    Run rows, columns;
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t *row = texels + size_t(y) * storeWidth;
        uint32_t every = 0xFF000000;
        for (uint32_t x = 0; x < width; ++x) {
            const bool opaqueTexel = row[x] >> 24 == 0xFF;
            every &= row[x];
            columnOpaque[x] &= uint8_t(opaqueTexel);
        }
        rows.add(y, every >> 24 == 0xFF);
    }
    for (uint32_t x = 0; x < width; ++x)
        columns.add(x, columnOpaque[x] != 0);
    if (uint64_t(rows.length) * width >= uint64_t(columns.length) * height) {
        if (rows.length) opaqueTexels = RECT{0, int32_t(rows.first), int32_t(width), int32_t(rows.first + rows.length)};
    } else {
        opaqueTexels = RECT{int32_t(columns.first), 0, int32_t(columns.first + columns.length), int32_t(height)};
    }
    return opaqueTexels;
}

const Surface::FlatRuns &Surface::flatRuns() {
    if (flatRunsKnown) return flat;
    flatRunsKnown = true;
    flat.rowStart.clear();
    flat.runs.clear();
    const uint32_t *texels = argb();
    if (!texels) {
        flat.rowStart.assign(size_t(storeHeight) + 1, 0);
        return flat;
    }
    for (uint32_t y = 0; y < storeHeight; ++y) {
        flat.rowStart.push_back(uint32_t(flat.runs.size()));
        const uint32_t *row = texels + size_t(y) * storeWidth;
        for (uint32_t x = 0; x < storeWidth;) {
            uint32_t end = x + 1;
            while (end < storeWidth && row[end] == row[x])
                ++end;
            if (end - x >= kFlatRun) flat.runs.emplace_back(x, end);
            x = end;
        }
    }
    flat.rowStart.push_back(uint32_t(flat.runs.size()));
    return flat;
}

void Surface::refreshArgb(uint32_t top, uint32_t bottom) {
    changed();
    if (argbCopy.empty()) return;
    if (argbStale) {
        // Rows outside these are stale too: all of them.
        argbStale = false;
        top = 0;
        bottom = storeHeight;
    }
    for (uint32_t y = top; y < bottom && y < storeHeight; ++y) {
        decodeRow(surfaceDesc.Format, pixels.data() + size_t(y) * rowPitch, storeWidth,
                  argbCopy.data() + size_t(y) * storeWidth);
    }
}

uint32_t Surface::depthMax() const {
    uint32_t bits = depthBits(surfaceDesc.Format);
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

void Surface::fillColour(const RECT &rect, uint32_t colour) {
    RECT area;
    if (rowPitch == 0 || !clip(rect, surfaceDesc.Width, surfaceDesc.Height, &area)) return;
    if (!insideUsed(area)) storeWhole();
    makeStorage();
    uint32_t step = bytesPerPixel(surfaceDesc.Format);
    uint8_t texel[4] = {};
    encodeArgb(surfaceDesc.Format, colour, texel);
    for (int32_t y = area.top; y < area.bottom; ++y) {
        uint8_t *row = pixels.data() + size_t(y) * rowPitch + size_t(area.left) * step;
        if (step == 4) {
            // Whole words: the clear of a frame fills millions of them.
            uint32_t word;
            std::memcpy(&word, texel, 4);
            uint32_t *words = reinterpret_cast<uint32_t *>(row);
            std::fill(words, words + (area.right - area.left), word);
            continue;
        }
        for (int32_t x = area.left; x < area.right; ++x, row += step)
            std::memcpy(row, texel, step);
    }
    argbStale = !argbCopy.empty();
    changed(area.top, area.bottom, area.left, area.right);
}

void Surface::storeDepth() {
    if (!isDepthFormat(surfaceDesc.Format)) return;
    depthValues.assign(size_t(surfaceDesc.Width) * surfaceDesc.Height, depthEverywhere);
}

void Surface::storeStencil() {
    if (!isDepthFormat(surfaceDesc.Format)) return;
    stencilValues.assign(size_t(surfaceDesc.Width) * surfaceDesc.Height, stencilEverywhere);
    shape = StencilShape{true, stencilEverywhere, stencilEverywhere, {}};
}

bool Surface::wholeSurface(const RECT &area) const {
    return area.left == 0 && area.top == 0 && uint32_t(area.right) == surfaceDesc.Width &&
           uint32_t(area.bottom) == surfaceDesc.Height;
}

void Surface::fillDepth(const RECT &rect, float z) {
    RECT area;
    if (!isDepthFormat(surfaceDesc.Format) || !clip(rect, surfaceDesc.Width, surfaceDesc.Height, &area)) return;
    float clamped = std::clamp(z, 0.0f, 1.0f);
    uint32_t value = uint32_t(std::llround(double(clamped) * double(depthMax())));
    if (depthValues.empty() && wholeSurface(area)) {
        depthEverywhere = value;
        return;
    }
    depth();
    for (int32_t y = area.top; y < area.bottom; ++y) {
        uint32_t *row = depthValues.data() + size_t(y) * surfaceDesc.Width;
        std::fill(row + area.left, row + area.right, value);
    }
}

void Surface::fillStencil(const RECT &rect, uint32_t value) {
    RECT area;
    if (!isDepthFormat(surfaceDesc.Format) || !clip(rect, surfaceDesc.Width, surfaceDesc.Height, &area)) return;
    uint32_t bits = stencilBits(surfaceDesc.Format);
    uint8_t masked = uint8_t(value & ((1u << bits) - 1));
    if (stencilValues.empty() && wholeSurface(area)) {
        stencilEverywhere = masked;
        return;
    }
    stencilToRead();
    const StencilShape before = shape;
    auto fill = [this, masked](const RECT &part) {
        for (int32_t y = part.top; y < part.bottom; ++y) {
            uint8_t *row = stencilValues.data() + size_t(y) * surfaceDesc.Width;
            std::fill(row + part.left, row + part.right, masked);
        }
    };
    // Where the shape is known, only what does not hold the value yet is
    // written: a whole clear of a clip's stencil rewrites the clip's box.
    if (before.known && wholeSurface(area) && before.outside == masked) {
        if (!before.boxEmpty() && before.inside != masked) fill(before.box);
    } else {
        fill(area);
    }
    const bool uniform = before.known && (before.boxEmpty() || before.inside == before.outside);
    if (wholeSurface(area) || (uniform && before.outside == masked)) {
        shape = StencilShape{true, masked, masked, {}};
    } else if (uniform) {
        shape = StencilShape{true, before.outside, masked, area};
    } else {
        shape.known = false;
    }
}

} // namespace d3d9sw

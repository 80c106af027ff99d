// A surface: a rectangle of pixels. Three kinds:
//  - colour surfaces (the back buffer, the levels of a texture), stored in
//    their declared format byte for byte; those that can be sampled are read
//    as 8-bit ARGB: A8R8G8B8 and X8R8G8B8 textures in place (the sampler
//    sets the X byte, which reads 255), the others through a copy,
//    refreshed when a lock ends and, for render targets, when the pipeline
//    has drawn into them (markDrawn) and it is next read;
//  - depth-stencil surfaces, whose depth is an integer of the format's depth
//    bits (all ones = 1.0) and stencil a byte per pixel, masked to the
//    format's stencil bits. Each of the two is stored only from its first
//    use on: until then it holds one value everywhere (the far plane and
//    stencil 0 when made, or what a clear of the whole surface set).
// A texture's level counts its references with its texture.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/d3d9sw/Resource.h"

namespace d3d9sw {

class Texture;

class Surface : public Resource {
public:
    HRESULT GetDesc(D3DSURFACE_DESC *desc);
    // Locks the whole surface (rect null) or a rectangle of it. Render
    // targets, depth buffers and DEFAULT surfaces that are not dynamic cannot
    // be locked; nor can a surface that is locked already.
    HRESULT LockRect(D3DLOCKED_RECT *out, const RECT *rect, uint32_t flags);
    HRESULT UnlockRect();

    std::string describe() const override;

    // [SECTION] Access for the device and the pipeline
    const D3DSURFACE_DESC &desc() const { return surfaceDesc; }
    uint32_t width() const { return surfaceDesc.Width; }
    uint32_t height() const { return surfaceDesc.Height; }
    D3DFORMAT format() const { return surfaceDesc.Format; }
    bool isRenderTarget() const { return (surfaceDesc.Usage & D3DUSAGE_RENDERTARGET) != 0; }
    bool isDepthStencil() const { return (surfaceDesc.Usage & D3DUSAGE_DEPTHSTENCIL) != 0; }
    bool isLocked() const { return locked; }
    // The texture this surface is a level of, or null.
    Texture *container() const { return owner; }

    // Colour pixels in the declared format, rows pitch() bytes apart,
    // storedWidth() x storedHeight() of them.
    uint8_t *bits() {
        makeStorage();
        return pixels.data();
    }
    const uint8_t *bits() const { return const_cast<Surface *>(this)->bits(); }
    uint32_t pitch() const { return rowPitch; }
    // Texels stored per row and rows stored: the whole surface, or for a
    // level told its used part (storeOnly) that part and one column and one
    // row of zeros beyond it. Every texel beyond the used part is zero and
    // reads as the stored one nearest it, in the zero column or row.
    uint32_t storedWidth() const { return storeWidth; }
    uint32_t storedHeight() const { return storeHeight; }
    // A level of a texture not yet written stores only texels [0, w) x
    // [0, h) (and the zero column and row beyond them): a picture padded to
    // a power of two keeps its padding unstored. False once it has storage.
    bool storeOnly(uint32_t w, uint32_t h);

    // The 8-bit ARGB texels that sampling reads (storedWidth() x
    // storedHeight(), packed),
    // once argbOr() is set in each: the pixels themselves where they are
    // stored so (A8R8G8B8 or X8R8G8B8, not a render target), else a copy;
    // null for surfaces that are never sampled.
    const uint32_t *argb();
    // Bits sampling sets in every texel argb() gives: the alpha of an
    // X8R8G8B8 surface read in place, whose X byte is not alpha.
    uint32_t argbOr() const { return argbSetBits; }
    // Every ARGB texel has alpha 255 (worked out when first
    // asked after a change).
    bool opaque();
    // The texels argb() gives have alpha 255 as they are, before argbOr() is
    // set in them (the X bytes of an X8R8G8B8 surface read in place are 255).
    bool opaqueAsStored();
    // The same of the used part alone (all stored texels but the zero
    // column and row of a level stored in part), whose size these give.
    bool usedPartOpaque();
    uint32_t usedPartWidth() const { return usedWidth; }
    uint32_t usedPartHeight() const { return usedHeight; }
    // Texels [left, right) x [top, bottom) of the used part that all read
    // alpha 255: the larger of the longest run of rows opaque across the
    // used part and the longest run of columns opaque down it (a panel with
    // rounded corners: all but its corners' rows, or all but their
    // columns); empty where neither is. Worked out when first asked after a
    // change.
    const RECT &opaqueBox();
    // At least half the runs of eight texels along the stored rows are
    // wholly clear or wholly opaque as stored (worked out with the above).
    bool mostlyClearOrOpaque();
    // The runs of at least kFlatRun equal ARGB texels along each stored
    // row, as columns [first, end): row y's are runs[rowStart[y]] up to
    // runs[rowStart[y + 1]], left to right (worked out when first asked
    // after a change). A blend over such a run blends one colour.
    static constexpr uint32_t kFlatRun = 16;
    struct FlatRuns {
        std::vector<uint32_t> rowStart;
        std::vector<std::pair<uint32_t, uint32_t>> runs;
    };
    const FlatRuns &flatRuns();
    // A number no other state of any surface's texels has had: taken anew
    // when the surface is made and whenever its texels change.
    uint64_t stamp() const { return contentStamp; }
    // The pipeline wrote into rows [top, bottom) of bits(), within columns
    // [left, right): the ARGB copy is made again when next read.
    void markDrawn(int32_t top, int32_t bottom, int32_t left = 0, int32_t right = INT32_MAX) {
        argbStale = true;
        changed(top, bottom, left, right);
    }
    // The rows written since the last call (every row of a new surface), as
    // [*top, *bottom), empty when none was, and (`left` and `right` given)
    // the columns [*left, *right) every write lay within; they are forgotten.
    void takeWrittenRows(uint32_t *top, uint32_t *bottom, uint32_t *left = nullptr, uint32_t *right = nullptr) {
        *top = std::min(writtenTop, surfaceDesc.Height);
        *bottom = std::min(writtenBottom, surfaceDesc.Height);
        if (left) *left = std::min(writtenLeft, surfaceDesc.Width);
        if (right) *right = std::min(writtenRight, surfaceDesc.Width);
        writtenTop = writtenBottom = writtenLeft = writtenRight = 0;
    }
    // Makes the ARGB copy of rows [top, bottom) again now.
    void refreshArgb(uint32_t top, uint32_t bottom);

    // Depth values (all ones in depthBits() = the far plane) and stencil
    // bytes, width x height each; asking for them stores them.
    uint32_t *depth() {
        if (depthValues.empty()) storeDepth();
        return depthValues.data();
    }
    // The stencil for any use: what is known of its shape is forgotten,
    // since the caller may write it.
    uint8_t *stencil() {
        if (stencilValues.empty()) storeStencil();
        shape.known = false;
        return stencilValues.data();
    }
    // The stencil for a test that only reads it: its shape stays known.
    const uint8_t *stencilToRead() {
        if (stencilValues.empty()) storeStencil();
        return stencilValues.data();
    }
    // What the stored stencil is known to hold, while `known`: `inside` in
    // `box` and `outside` everywhere else (box empty: nowhere). A clip's
    // stencil mostly is this: cleared, then one rectangle marked.
    struct StencilShape {
        bool known = false;
        uint8_t outside = 0, inside = 0;
        RECT box{};
        bool boxEmpty() const { return box.left >= box.right || box.top >= box.bottom; }
        // The value at pixel (x, y).
        uint8_t at(int32_t x, int32_t y) const {
            return x >= box.left && x < box.right && y >= box.top && y < box.bottom ? inside : outside;
        }
    };
    StencilShape stencilShape() const {
        return stencilValues.empty() ? StencilShape{true, stencilEverywhere, stencilEverywhere, {}} : shape;
    }
    // Only for a caller that has just made the stored stencil hold `known`.
    void setStencilShape(const StencilShape &known) { shape = known; }
    // Whether the depth (stencil) values have storage yet.
    bool depthStored() const { return !depthValues.empty(); }
    bool stencilStored() const { return !stencilValues.empty(); }
    // The value every depth (stencil) value reads while none is stored.
    uint32_t depthUnstored() const { return depthEverywhere; }
    uint32_t stencilUnstored() const { return stencilEverywhere; }
    uint32_t depthMax() const;
    // Fills a rectangle of the surface: colour (8-bit ARGB) for colour
    // surfaces, or depth (0..1) and/or stencil for depth surfaces.
    void fillColour(const RECT &rect, uint32_t argb);
    void fillDepth(const RECT &rect, float z);
    void fillStencil(const RECT &rect, uint32_t value);

protected:
    friend class Device;
    friend class Texture;

    // A surface of its own (back buffer, depth-stencil surface); `sampled`
    // keeps the ARGB copy.
    Surface(std::shared_ptr<DeviceCore> core, const D3DSURFACE_DESC &desc, uint64_t videoBytes, bool sampled);
    // Level `level` of `texture`, made by the device that keeps `core`.
    Surface(std::shared_ptr<DeviceCore> core, Texture *texture, uint32_t level, const D3DSURFACE_DESC &desc,
            bool sampled);
    ~Surface() override;

    Unknown *counted() override;

private:
    void allocatePixels(bool sampled);
    // Makes the storage of a colour surface when first needed.
    void makeStorage();
    // Stores the whole surface, the stored part copied: a lock or a fill
    // that reaches beyond the used part.
    void storeWhole();
    // The rectangle lies inside the used part.
    bool insideUsed(const RECT &area) const;
    // Works out opacity and clearOrOpaqueGroups from the ARGB texels.
    void weighAlpha(const uint32_t *texels);
    void storeDepth();
    void storeStencil();
    // The clipped rectangle covers the whole surface.
    bool wholeSurface(const RECT &area) const;
    // The texels changed (in rows [top, bottom) and columns [left, right),
    // else anywhere): what was worked out from them is asked again.
    void changed(int32_t top = 0, int32_t bottom = INT32_MAX, int32_t left = 0, int32_t right = INT32_MAX) {
        contentStamp = nextStamp();
        opacity = kOpacityUnknown;
        flatRunsKnown = false;
        opaqueBoxKnown = false;
        pristine = false;
        if (top >= bottom) return;
        const uint32_t from = uint32_t(std::max(top, 0)), to = uint32_t(bottom);
        const uint32_t first = uint32_t(std::max(left, 0)), end = uint32_t(std::max(left, right));
        if (writtenTop >= writtenBottom) {
            writtenTop = from;
            writtenBottom = to;
            writtenLeft = first;
            writtenRight = end;
        } else {
            writtenTop = std::min(writtenTop, from);
            writtenBottom = std::max(writtenBottom, to);
            writtenLeft = std::min(writtenLeft, first);
            writtenRight = std::max(writtenRight, end);
        }
    }

    D3DSURFACE_DESC surfaceDesc;
    Texture *owner = nullptr;
    uint32_t levelIndex = 0;
    uint32_t rowPitch = 0;
    // The used part (see storeOnly) and the stored part around it.
    uint32_t usedWidth = 0, usedHeight = 0;
    uint32_t storeWidth = 0, storeHeight = 0;
    // Colour storage is made (texture levels: at first use).
    bool stored = false;
    bool sampledSurface = false;
    // Zeroed storage whose fresh pages are not written until used: a
    // surface that an upload overwrites whole is written once. Large
    // storage is mapped on its own, on huge pages where the system gives
    // them, so its first writes fault once per 2 MB.
    template <class T> struct Zeroed {
        using value_type = T;
        Zeroed() = default;
        template <class U> Zeroed(const Zeroed<U> &) {}
        T *allocate(size_t count);
        void deallocate(T *p, size_t count);
        // Elements made without a value stay as calloc left them: zero.
        template <class U> void construct(U *) noexcept {}
        template <class U, class... Args> void construct(U *p, Args &&...args) {
            ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
        }
        friend bool operator==(const Zeroed &, const Zeroed &) { return true; }
        friend bool operator!=(const Zeroed &, const Zeroed &) { return false; }
    };

    std::vector<uint8_t, Zeroed<uint8_t>> pixels;
    std::vector<uint32_t, Zeroed<uint32_t>> argbCopy;
    // Sampling reads the pixels themselves; during a write lock, the texels
    // as they were when it began.
    bool argbInPlace = false;
    uint32_t argbSetBits = 0;
    std::vector<uint32_t, Zeroed<uint32_t>> lockSnapshot;
    // Nothing has been written since the surface was made: every byte is 0.
    bool pristine = true;
    std::vector<uint32_t> depthValues;
    std::vector<uint8_t> stencilValues;
    // Kept with the stored stencil (unknown while none is stored).
    StencilShape shape;
    // Every depth (stencil) value while the plane has no storage.
    uint32_t depthEverywhere = 0;
    uint8_t stencilEverywhere = 0;
    bool argbStale = false;
    enum Opacity : uint8_t { kOpacityUnknown, kOpaque, kTranslucent };
    Opacity opacity = kOpacityUnknown;
    bool usedOpaque = false; // worked out with opacity
    bool clearOrOpaqueGroups = false;
    FlatRuns flat;
    bool flatRunsKnown = false;
    RECT opaqueTexels{};
    bool opaqueBoxKnown = false;
    static uint64_t nextStamp();
    uint64_t contentStamp = nextStamp();
    // The rows written since takeWrittenRows last ran, and the columns
    // those writes lay within.
    uint32_t writtenTop = 0, writtenBottom = UINT32_MAX;
    uint32_t writtenLeft = 0, writtenRight = UINT32_MAX;
    bool locked = false;
    bool lockedReadOnly = false;
    RECT lockedRect;
};

} // namespace d3d9sw

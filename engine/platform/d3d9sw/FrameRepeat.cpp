#include "engine/platform/d3d9sw/FrameRepeat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/platform/d3d9sw/Device.h"
#include "engine/platform/d3d9sw/Format.h"
#include "engine/platform/d3d9sw/PixelShader.h"
#include "engine/platform/d3d9sw/Surface.h"
#include "engine/platform/d3d9sw/Texture.h"
#include "engine/platform/d3d9sw/Vertex.h"

namespace d3d9sw {

// The state a frame began in is kept and put back as bytes.
static_assert(std::is_trivially_copyable_v<DeviceState>);

namespace {

struct PatchHead {
    uint32_t offset;
    uint32_t bytes;
};

struct ClearHead {
    uint32_t count;
    uint32_t flags;
    uint32_t colour;
    float z;
    uint32_t stencil;
};

struct DrawHead {
    uint32_t type;
    uint32_t primitiveCount;
    uint32_t vertexCount;
    uint32_t stride;
    uint32_t fvf;
    uint32_t stamps;      // uint64_t stamps of the bound textures' levels follow
    uint32_t vertexBytes; // then the vertices, at the next kAlign bytes
};

constexpr size_t padded(size_t bytes, size_t align) {
    return (bytes + align - 1) / align * align;
}

// A draw in this state reads the depth or stencil values under it.
bool readsDepthOrStencil(const DeviceState &state) {
    return state.depthStencil &&
           (state.renderState(D3DRS_ZENABLE) != D3DZB_FALSE || state.renderState(D3DRS_STENCILENABLE) != 0);
}

// Puts a logged state change into `state`.
void applyPatch(DeviceState *state, const uint8_t *payload) {
    PatchHead head;
    std::memcpy(&head, payload, sizeof head);
    std::memcpy(reinterpret_cast<uint8_t *>(state) + head.offset, payload + sizeof head, head.bytes);
}

// The draw a logged draw's payload holds; its vertices stay in the log.
DrawCall loggedDraw(const uint8_t *payload, size_t align) {
    DrawHead head;
    std::memcpy(&head, payload, sizeof head);
    DrawCall call;
    call.type = D3DPRIMITIVETYPE(head.type);
    call.primitiveCount = head.primitiveCount;
    call.vertexCount = head.vertexCount;
    call.stride = head.stride;
    call.fvf = head.fvf;
    call.vertices = payload + padded(sizeof(DrawHead) + head.stamps * sizeof(uint64_t), align);
    return call;
}

} // namespace

void *FrameRepeat::append(Kind kind, size_t bytes) {
    const size_t need = sizeof(Entry) + padded(bytes, kAlign);
    if (log.size() + need > kMaxLogBytes) {
        breakFrame();
        return nullptr;
    }
    const size_t at = log.size();
    log.resize(at + need);
    Entry entry{kind, uint32_t(padded(bytes, kAlign))};
    std::memcpy(&log[at], &entry, sizeof entry);
    return &log[at + sizeof(Entry)];
}

void FrameRepeat::patch(const DeviceState &state, const void *field, size_t bytes) {
    if (!logging) return;
    const auto offset =
        size_t(static_cast<const uint8_t *>(field) - reinterpret_cast<const uint8_t *>(&state));
    auto *to = static_cast<uint8_t *>(append(Kind::Patch, sizeof(PatchHead) + bytes));
    if (!to) return;
    PatchHead head{uint32_t(offset), uint32_t(bytes)};
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + sizeof head, field, bytes);
}

void FrameRepeat::clear(uint32_t count, const D3DRECT *rects, uint32_t flags, uint32_t colour, float z,
                        uint32_t stencil) {
    if (!logging) return;
    auto *to =
        static_cast<uint8_t *>(append(Kind::Clear, sizeof(ClearHead) + size_t(count) * sizeof(D3DRECT)));
    if (!to) return;
    ClearHead head{count, flags, colour, z, stencil};
    std::memcpy(to, &head, sizeof head);
    if (count) std::memcpy(to + sizeof head, rects, size_t(count) * sizeof(D3DRECT));
}

void FrameRepeat::draw(const DeviceState &state, const DrawCall &call) {
    if (!logging) return;
    // What the draw reads besides the state and its vertices: the shader,
    // and the texels of each bound texture, named by their stamps. The state
    // holds only their addresses, which a later one may take again.
    uint64_t stamps[kMaxTextureStages * 16 + 1];
    uint32_t stampCount = 0;
    if (state.pixelShader) stamps[stampCount++] = state.pixelShader->serial();
    for (Texture *texture : state.textures) {
        if (!texture) continue;
        for (uint32_t level = 0; level < texture->GetLevelCount(); ++level) {
            if (stampCount == std::size(stamps)) {
                breakFrame();
                return;
            }
            stamps[stampCount++] = texture->level(level)->stamp();
        }
    }
    const size_t vertexBytes = size_t(call.vertexCount - 1) * call.stride + fvfSize(call.fvf);
    const size_t vertexAt = padded(sizeof(DrawHead) + stampCount * sizeof(uint64_t), kAlign);
    auto *to = static_cast<uint8_t *>(append(Kind::Draw, vertexAt + vertexBytes));
    if (!to) return;
    DrawHead head{uint32_t(call.type), call.primitiveCount,  call.vertexCount, call.stride, call.fvf,
                  stampCount,          uint32_t(vertexBytes)};
    std::memcpy(to, &head, sizeof head);
    std::memcpy(to + sizeof head, stamps, stampCount * sizeof(uint64_t));
    std::memcpy(to + vertexAt, call.vertices, vertexBytes);
}

void FrameRepeat::breakFrame() {
    finish();
    logging = false;
    // What the frame draws now is not logged: the rows it changes are not known.
    changesKnown = false;
    comparingWhole = false;
    // A log that grew large (a caller that seldom presents) gives its memory back.
    if (log.capacity() > kKeptLogBytes) {
        std::vector<uint8_t>().swap(log);
    } else {
        log.clear();
    }
}

void FrameRepeat::finish() {
    if (!held || replaying) return;
    held = false;
    if (heldForBands) bandWait = kBandWait;
    replay();
    // Drawn whole: the rows the frame changes are not known (unless the
    // picture before it is kept whole).
    changesKnown = false;
}

void FrameRepeat::replay(const Bands *only, std::vector<DrawKinds> *kinds, bool hide) {
    replaying = true;
    DeviceState state;
    std::memcpy(static_cast<void *>(&state), start.data(), sizeof state);
    size_t drawing = 0; // the clear or draw's place in `rows`
    size_t place = 0;   // the same, counted whatever `only` is
    size_t nextCover = 0;
    // Calls `work` with each band of `only` that meets the rows of the next
    // clear or draw (once, unlimited, when `only` is null).
    // `work` is given the draw's kinds to mark where `kinds` is given.
    auto within = [&](auto &&work) {
        if (!only) {
            work(nullptr, nullptr);
            return;
        }
        DrawKinds *marked = kinds ? &(*kinds)[drawing] : nullptr;
        const std::pair<int32_t, int32_t> reach = rows[drawing++];
        for (const std::pair<int32_t, int32_t> &band : *only) {
            const std::pair<int32_t, int32_t> part{std::max(band.first, reach.first),
                                                   std::min(band.second, reach.second)};
            if (part.first < part.second) work(&part, marked);
        }
    };
    for (size_t at = 0; at < log.size();) {
        Entry entry;
        std::memcpy(&entry, &log[at], sizeof entry);
        const uint8_t *payload = &log[at + sizeof(Entry)];
        switch (entry.kind) {
        case Kind::Patch:
            applyPatch(&state, payload);
            break;
        case Kind::Clear: {
            ClearHead head;
            std::memcpy(&head, payload, sizeof head);
            // A clear of the target's viewport alone that a later draw
            // covers whole is left out.
            if (hide && head.flags == D3DCLEAR_TARGET && head.count == 0 && state.renderTarget) {
                const D3DVIEWPORT9 &view = state.viewport;
                const PixelRect cleared{int32_t(view.X), int32_t(view.Y),
                                        int32_t(std::min<uint64_t>(uint64_t(view.X) + view.Width, state.renderTarget->width())),
                                        int32_t(std::min<uint64_t>(uint64_t(view.Y) + view.Height, state.renderTarget->height()))};
                bool covered = false;
                for (size_t i = nextCover; i < covers.size() && !covered; ++i) {
                    const PixelRect &cover = covers[i].second;
                    covered = covers[i].first > place && cover.left <= cleared.left && cover.top <= cleared.top &&
                              cover.right >= cleared.right && cover.bottom >= cleared.bottom;
                }
                if (covered) {
                    if (only) ++drawing;
                    ++place;
                    break;
                }
            }
            std::vector<D3DRECT> rects(head.count);
            if (head.count) std::memcpy(rects.data(), payload + sizeof head, head.count * sizeof(D3DRECT));
            within([&](const std::pair<int32_t, int32_t> *limit, DrawKinds *) {
                device.clearNow(state, head.count, rects.data(), head.flags, head.colour, head.z, head.stencil,
                                limit);
            });
            ++place;
            break;
        }
        case Kind::Draw: {
            const DrawCall call = loggedDraw(payload, kAlign);
            // The covers of the draws after this one.
            while (hide && nextCover < covers.size() && covers[nextCover].first <= place)
                ++nextCover;
            const PixelRect *hidden = hide && nextCover < covers.size() ? &coverRects[nextCover] : nullptr;
            const size_t hiddenCount = hidden ? covers.size() - nextCover : 0;
            within([&](const std::pair<int32_t, int32_t> *limit, DrawKinds *marked) {
                device.drawNow(state, call, limit, marked, hidden, hiddenCount);
            });
            ++place;
            break;
        }
        }
        at += sizeof(Entry) + entry.bytes;
    }
    replaying = false;
}

// Calls `part` on each part of the picture the frame leaves: the back buffer,
// then what the depth-stencil surface stores.
template <class Part> static void eachPicturePart(Surface *backBuffer, Surface *depth, Part &&part) {
    part(backBuffer->bits(), size_t(backBuffer->pitch()) * backBuffer->height());
    if (!depth) return;
    const size_t pixels = size_t(depth->width()) * depth->height();
    const uint32_t unstored[3] = {uint32_t(depth->depthStored() | depth->stencilStored() << 1),
                                  depth->depthStored() ? 0 : depth->depthUnstored(),
                                  depth->stencilStored() ? 0 : depth->stencilUnstored()};
    part(unstored, sizeof unstored);
    if (depth->depthStored()) part(depth->depth(), pixels * sizeof(uint32_t));
    if (depth->stencilStored()) part(depth->stencilToRead(), pixels);
}

void FrameRepeat::keepPicture(Surface *backBuffer, Surface *depth) {
    // Sized once: a copy that grows would hold the picture twice on the way.
    size_t total = 0;
    eachPicturePart(backBuffer, depth, [&total](const void *, size_t size) { total += size; });
    kept.clear();
    kept.reserve(total);
    eachPicturePart(backBuffer, depth, [this](const void *bytes, size_t size) {
        const auto *from = static_cast<const uint8_t *>(bytes);
        kept.insert(kept.end(), from, from + size);
    });
}

bool FrameRepeat::samePicture(Surface *backBuffer, Surface *depth) const {
    size_t at = 0;
    bool same = true;
    eachPicturePart(backBuffer, depth, [&](const void *bytes, size_t size) {
        same = same && at + size <= kept.size() && std::memcmp(kept.data() + at, bytes, size) == 0;
        at += size;
    });
    return same && at == kept.size();
}

bool FrameRepeat::endFrame(const DeviceState &state, Surface *backBuffer) {
    const bool same = enabled && logging && lastLogged && log == lastLog && start == lastStart;
    const bool repeated = held && heldForRepeat && same;
    bool rowsOnly = false;
    redrawn.clear();
    drawnOnly.clear();
    if (held) {
        held = false;
        if (!repeated) {
            rowsOnly = drawChangedRows(backBuffer);
            if (!rowsOnly) replayWhole(backBuffer);
        }
    }
    drewOnly = rowsOnly;
    if (repeated) {
        // Nothing was drawn: the picture is the one before, and the next
        // frame is matched with the rows of the frame that drew it.
        rows = lastRows;
        redrawnKnown = true;
    } else if (!rowsOnly) {
        redrawnKnown = enabled && logging && lastLogged && findRedrawn();
    }
    // The rows this frame changed.
    if (repeated) {
        changesKnown = true;
        changes.clear();
    } else if (comparingWhole && logging && backBuffer) {
        const std::pair<int32_t, int32_t> whole{0, int32_t(backBuffer->height())};
        findChanges(backBuffer, Bands{whole});
    } else if (!rowsOnly) {
        changesKnown = false;
    }
    if (rowsOnly) {
        nextWait = kFirstWait;
    } else if (wantedRows && !repeated) {
        // A frame that could have drawn its changed rows alone was drawn
        // whole: the picture is not kept whole again for a while.
        wholeWait = nextWait;
        nextWait = std::min(nextWait * 2, kLongestWait);
    }
    comparingWhole = false;
    if (!same) {
        stage = Stage::Watching;
        std::vector<uint8_t>().swap(kept);
        unchanging = true;
    } else if (!enabled) {
        stage = Stage::Watching;
    } else if (stage == Stage::Watching && unchanging) {
        keepPicture(backBuffer, state.depthStencil);
        stage = Stage::Checking;
    } else if (stage == Stage::Checking) {
        // A frame that changes its own picture (a blend over what it left)
        // is not tried again until the frames change.
        unchanging = samePicture(backBuffer, state.depthStencil);
        stage = unchanging ? Stage::Repeating : Stage::Watching;
        std::vector<uint8_t>().swap(kept);
    }
    presented = true;
    log.swap(lastLog);
    start.swap(lastStart);
    rows.swap(lastRows);
    lastLogged = logging;
    beginFrame(state, backBuffer);
    return repeated;
}

void FrameRepeat::drop(const DeviceState &state, Surface *backBuffer) {
    held = false;
    presented = false;
    bandWait = 0;
    redrawnKnown = false;
    lastLogged = false;
    stage = Stage::Watching;
    unchanging = true;
    std::vector<uint8_t>().swap(kept);
    changesKnown = false;
    comparingWhole = false;
    drewOnly = false;
    beginFrame(state, backBuffer);
}

void FrameRepeat::beginFrame(const DeviceState &state, Surface *backBuffer) {
    log.clear();
    rows.clear();
    const auto *bytes = reinterpret_cast<const uint8_t *>(&state);
    start.assign(bytes, bytes + sizeof state);
    logging = backBuffer && state.renderTarget == backBuffer;
    heldForRepeat = enabled && logging && stage == Stage::Repeating;
    wantedRows = enabled && logging && changesKnown;
    heldForBands = banded && logging && presented && bandWait == 0;
    if (bandWait > 0) --bandWait;
    heldWhole = banded && logging && presented;
    held = heldForRepeat || wantedRows || heldForBands || heldWhole;
    if (!logging) changesKnown = false;
    if (wholeWait > 0) --wholeWait;
    // Frames that redrew less than half of the picture are worth drawing in
    // their changed rows: the picture before the next one is kept whole to
    // find the rows it changes.
    comparingWhole = false;
    if (enabled && logging && !changesKnown && wholeWait == 0 && lastLogged && redrawnKnown) {
        int64_t redrawnRows = 0;
        for (const std::pair<int32_t, int32_t> &band : redrawn)
            redrawnRows += band.second - band.first;
        if (redrawnRows * 2 < int64_t(backBuffer->height())) {
            comparingWhole = true;
            const size_t pictureBytes = size_t(backBuffer->pitch()) * backBuffer->height();
            pictureBefore.resize(pictureBytes);
            std::memcpy(pictureBefore.data(), backBuffer->bits(), pictureBytes);
        }
    }
}

bool FrameRepeat::reckonRows(Surface *backBuffer) {
    DeviceState state;
    std::memcpy(static_cast<void *>(&state), start.data(), sizeof state);
    rows.clear();
    const int32_t height = int32_t(backBuffer->height());
    // The viewport's rows, within the target.
    auto viewRows = [&]() {
        const int32_t top = int32_t(std::min<uint32_t>(state.viewport.Y, uint32_t(height)));
        const int32_t bottom =
            int32_t(std::min<uint64_t>(uint64_t(state.viewport.Y) + state.viewport.Height, uint64_t(height)));
        return std::pair<int32_t, int32_t>{top, std::max(top, bottom)};
    };
    for (size_t at = 0; at < log.size();) {
        Entry entry;
        std::memcpy(&entry, &log[at], sizeof entry);
        const uint8_t *payload = &log[at + sizeof(Entry)];
        switch (entry.kind) {
        case Kind::Patch:
            applyPatch(&state, payload);
            break;
        case Kind::Clear: {
            ClearHead head;
            std::memcpy(&head, payload, sizeof head);
            if (head.flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) return false;
            const std::pair<int32_t, int32_t> view = viewRows();
            int32_t top = 0, bottom = 0;
            for (uint32_t i = 0; i < std::max<uint32_t>(head.count, 1); ++i) {
                std::pair<int32_t, int32_t> part = view;
                if (head.count) {
                    D3DRECT rect;
                    std::memcpy(&rect, payload + sizeof head + i * sizeof rect, sizeof rect);
                    part = {std::max(view.first, rect.y1), std::min(view.second, rect.y2)};
                }
                if (part.first >= part.second) continue;
                top = top < bottom ? std::min(top, part.first) : part.first;
                bottom = std::max(bottom, part.second);
            }
            rows.emplace_back(top, bottom);
            break;
        }
        case Kind::Draw: {
            if (readsDepthOrStencil(state)) return false;
            const DrawCall call = loggedDraw(payload, kAlign);
            // Every primitive lies within its vertices' rows (a vertex that
            // leaves the guard band or lies behind the eye: the viewport's).
            std::pair<int32_t, int32_t> reach = viewRows();
            VertexProcessor vertices(state, call);
            double low = HUGE_VAL, high = -HUGE_VAL;
            bool placed = true;
            PipelineVertex vertex;
            for (uint32_t i = 0; i < call.vertexCount && placed; ++i) {
                placed = vertices.point(i, &vertex) && std::isfinite(vertex.y);
                low = std::min(low, vertex.y);
                high = std::max(high, vertex.y);
            }
            if (placed && call.vertexCount > 0) {
                reach.first = int32_t(std::max<double>(reach.first, std::floor(low) - 1.0));
                reach.second = int32_t(std::min<double>(reach.second, std::ceil(high) + 1.0));
                if (reach.first >= reach.second) reach = {0, 0};
            }
            rows.push_back(reach);
            break;
        }
        }
        at += sizeof(Entry) + entry.bytes;
    }
    return true;
}

void FrameRepeat::findCovers() {
    covers.clear();
    coverRects.clear();
    DeviceState state;
    std::memcpy(static_cast<void *>(&state), start.data(), sizeof state);
    size_t place = 0;
    // Where the stencil of `clipSurface` is known to hold `clipValue` as the
    // log goes (`clipEverywhere`: throughout): a clip's, cleared whole, then
    // one rectangle marked.
    bool clipKnown = false, clipEverywhere = false;
    PixelRect clipBox;
    uint8_t clipValue = 0;
    const Surface *clipSurface = nullptr;
    for (size_t at = 0; at < log.size();) {
        Entry entry;
        std::memcpy(&entry, &log[at], sizeof entry);
        const uint8_t *payload = &log[at + sizeof(Entry)];
        if (entry.kind == Kind::Patch) {
            applyPatch(&state, payload);
            at += sizeof(Entry) + entry.bytes;
            continue;
        }
        Surface *depth = state.depthStencil;
        const uint32_t stencilMax = depth ? (1u << stencilBits(depth->format())) - 1 : 0;
        if (depth != clipSurface) clipKnown = false;
        if (entry.kind == Kind::Clear) {
            ClearHead head;
            std::memcpy(&head, payload, sizeof head);
            if (head.flags & D3DCLEAR_STENCIL) {
                const D3DVIEWPORT9 &view = state.viewport;
                const bool whole = head.count == 0 && view.X == 0 && view.Y == 0 && view.Width >= depth->width() &&
                                   view.Height >= depth->height();
                clipKnown = clipEverywhere = whole;
                clipBox = PixelRect{0, 0, int32_t(depth->width()), int32_t(depth->height())};
                clipValue = uint8_t(head.stencil & stencilMax);
                clipSurface = depth;
            }
            ++place;
            at += sizeof(Entry) + entry.bytes;
            continue;
        }
        const DrawCall call = loggedDraw(payload, kAlign);
        const bool stencilOn = depth && stencilMax != 0 && state.renderState(D3DRS_STENCILENABLE) != 0;
        const bool writesStencil =
            stencilOn && (state.renderState(D3DRS_STENCILWRITEMASK) & stencilMax) != 0 &&
            (state.renderState(D3DRS_STENCILFAIL) != D3DSTENCILOP_KEEP ||
             state.renderState(D3DRS_STENCILPASS) != D3DSTENCILOP_KEEP ||
             state.renderState(D3DRS_STENCILZFAIL) != D3DSTENCILOP_KEEP);
        const bool depthOn = depth && state.renderState(D3DRS_ZENABLE) != D3DZB_FALSE;
        if (writesStencil) {
            // A clip marked over a stencil of one value is known where it
            // is surely marked.
            PixelRect box;
            uint8_t after = 0;
            clipKnown = clipKnown && clipEverywhere && !depthOn &&
                        device.marksWhole(state, call, clipValue, &box, &after);
            clipEverywhere = false;
            clipBox = box;
            clipValue = after;
            clipSurface = depth;
        } else if (!depthOn && state.renderState(D3DRS_ALPHATESTENABLE) == 0 &&
                   (state.renderState(D3DRS_COLORWRITEENABLE) & 0xF) == 0xF && call.primitiveCount <= 2) {
            // Pictures drawn one to a draw, writing every channel, tested
            // by neither alpha nor depth.
            const PixelRect cover = device.coverOf(state, call, clipKnown ? &clipBox : nullptr, clipValue);
            if (!cover.empty() && int64_t(cover.right - cover.left) * (cover.bottom - cover.top) >= kLeastCover)
                covers.emplace_back(place, cover);
        }
        ++place;
        at += sizeof(Entry) + entry.bytes;
    }
    auto area = [](const std::pair<size_t, PixelRect> &c) {
        return int64_t(c.second.right - c.second.left) * (c.second.bottom - c.second.top);
    };
    if (covers.size() > kMostCovers) {
        std::nth_element(covers.begin(), covers.begin() + kMostCovers, covers.end(),
                         [&](const auto &a, const auto &b) { return area(a) > area(b); });
        covers.resize(kMostCovers);
        std::sort(covers.begin(), covers.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    }
    for (const std::pair<size_t, PixelRect> &cover : covers)
        coverRects.push_back(cover.second);
}

void FrameRepeat::replayWhole(Surface *backBuffer) {
    findCovers();
    // Depth and stencil keep to the whole frame: a stencil marked in bands
    // leaves no clip shape the fast paths can draw through. A frame held
    // only to be drawn whole is not banded either.
    if (!banded || !backBuffer || !(heldForBands || heldForRepeat || wantedRows) || !reckonRows(backBuffer)) {
        // Frames that cannot be banded are drawn whole for a while: their
        // rows are not reckoned again each frame.
        if (heldForBands) bandWait = kBandWait;
        rows.clear();
        replay(nullptr, nullptr, true);
        return;
    }
    const int32_t height = int32_t(backBuffer->height());
    const int32_t bandRows =
        std::max(kLeastBandRows, int32_t(kBandBytes / std::max<size_t>(1, backBuffer->pitch())));
    // Each draw counts once, as what it was in any band.
    bandKinds.assign(rows.size(), DrawKinds{});
    drawingRows = true;
    for (int32_t top = 0; top < height; top += bandRows) {
        const Bands band{{top, std::min(height, top + bandRows)}};
        replay(&band, &bandKinds, true);
    }
    drawingRows = false;
    for (const DrawKinds &kinds : bandKinds)
        kinds.countIn(device.counters);
    ++device.counters.bandedFrames;
}

bool FrameRepeat::drawChangedRows(Surface *backBuffer) {
    if (!changesKnown || !logging || !lastLogged || !backBuffer) return false;
    if (!reckonRows(backBuffer) || !findRedrawn()) {
        rows.clear();
        redrawn.clear();
        return false;
    }
    redrawnKnown = true;
    // The rows to draw: those drawn otherwise, and those the frame before
    // changed. Bands a few rows apart are drawn as one: a row drawn again
    // over what it holds gets what the whole frame gives it.
    constexpr int32_t kJoin = 16;
    Bands bands = redrawn;
    bands.insert(bands.end(), changes.begin(), changes.end());
    std::sort(bands.begin(), bands.end());
    Bands joined;
    for (const std::pair<int32_t, int32_t> &band : bands) {
        if (band.first >= band.second) continue;
        if (!joined.empty() && band.first <= joined.back().second + kJoin) {
            joined.back().second = std::max(joined.back().second, band.second);
        } else {
            joined.push_back(band);
        }
    }
    // Their bytes before, to find the rows that change.
    const size_t pitch = size_t(backBuffer->pitch());
    const int32_t height = int32_t(backBuffer->height());
    size_t bytes = 0;
    for (std::pair<int32_t, int32_t> &band : joined) {
        band.first = std::clamp(band.first, 0, height);
        band.second = std::clamp(band.second, band.first, height);
        bytes += size_t(band.second - band.first) * pitch;
    }
    pictureBefore.resize(bytes);
    size_t at = 0;
    for (const std::pair<int32_t, int32_t> &band : joined) {
        const size_t size = size_t(band.second - band.first) * pitch;
        std::memcpy(pictureBefore.data() + at, backBuffer->bits() + size_t(band.first) * pitch, size);
        at += size;
    }
    drawingRows = true;
    replay(&joined);
    drawingRows = false;
    findChanges(backBuffer, joined);
    drawnOnly = joined;
    return true;
}

void FrameRepeat::findChanges(Surface *backBuffer, const Bands &bands) {
    const size_t pitch = size_t(backBuffer->pitch());
    const size_t rowBytes = size_t(backBuffer->width()) * sizeof(uint32_t);
    changes.clear();
    size_t at = 0;
    for (const std::pair<int32_t, int32_t> &band : bands) {
        for (int32_t row = band.first; row < band.second; ++row, at += pitch) {
            if (std::memcmp(pictureBefore.data() + at, backBuffer->bits() + size_t(row) * pitch, rowBytes) == 0)
                continue;
            if (!changes.empty() && changes.back().second == row) {
                changes.back().second = row + 1;
            } else {
                changes.emplace_back(row, row + 1);
            }
        }
    }
    changesKnown = true;
    // Large copies (a picture kept whole) are not kept.
    if (pictureBefore.capacity() > kKeptLogBytes) std::vector<uint8_t>().swap(pictureBefore);
}

bool FrameRepeat::findRedrawn() {
    if (start.size() != sizeof(DeviceState) || lastStart.size() != sizeof(DeviceState)) return false;
    // Both logs are walked entry by entry, each with the state it is in.
    DeviceState before, now;
    std::memcpy(static_cast<void *>(&before), lastStart.data(), sizeof before);
    std::memcpy(static_cast<void *>(&now), start.data(), sizeof now);
    bool sameState = start == lastStart;
    std::vector<std::pair<int32_t, int32_t>> bands;
    size_t at[2] = {0, 0};      // the next entry of lastLog, of log
    size_t drawing[2] = {0, 0}; // the next clear or draw of each
    const std::vector<uint8_t> *logs[2] = {&lastLog, &log};
    const std::vector<std::pair<int32_t, int32_t>> *bandsOf[2] = {&lastRows, &rows};
    DeviceState *states[2] = {&before, &now};
    auto entryAt = [&](int side, Entry *entry) {
        std::memcpy(entry, logs[side]->data() + at[side], sizeof *entry);
        return logs[side]->data() + at[side] + sizeof(Entry);
    };
    // The rows of side's next clear or draw are redrawn.
    auto take = [&](int side) {
        const std::pair<int32_t, int32_t> band = (*bandsOf[side])[drawing[side]++];
        if (band.first < band.second) bands.push_back(band);
    };
    // Every clear and draw has its rows.
    for (int side = 0; side < 2; ++side) {
        size_t drawn = 0;
        for (size_t next = 0; next < logs[side]->size();) {
            Entry entry;
            std::memcpy(&entry, logs[side]->data() + next, sizeof entry);
            if (entry.kind != Kind::Patch) ++drawn;
            next += sizeof(Entry) + entry.bytes;
        }
        if (drawn != bandsOf[side]->size()) return false;
    }
    while (at[0] < lastLog.size() && at[1] < log.size()) {
        Entry entries[2];
        const uint8_t *payloads[2] = {entryAt(0, &entries[0]), entryAt(1, &entries[1])};
        // A clear or draw more or less in one frame: the logs no longer match.
        if (entries[0].kind != entries[1].kind) break;
        const bool sameBytes = entries[0].bytes == entries[1].bytes &&
                               std::memcmp(payloads[0], payloads[1], entries[0].bytes) == 0;
        if (entries[0].kind == Kind::Patch) {
            applyPatch(states[0], payloads[0]);
            applyPatch(states[1], payloads[1]);
            if (!sameBytes) sameState = false;
        } else {
            // States that went apart may have come together again.
            if (!sameState) sameState = std::memcmp(&before, &now, sizeof before) == 0;
            const bool reads = entries[0].kind == Kind::Draw && (readsDepthOrStencil(before) ||
                                                                 readsDepthOrStencil(now));
            if (!sameBytes || !sameState || reads) {
                take(0);
                take(1);
            } else {
                ++drawing[0];
                ++drawing[1];
            }
        }
        for (int side = 0; side < 2; ++side)
            at[side] += sizeof(Entry) + entries[side].bytes;
    }
    // From where the logs part, every clear and draw of both counts.
    for (int side = 0; side < 2; ++side) {
        while (drawing[side] < bandsOf[side]->size())
            take(side);
    }
    std::sort(bands.begin(), bands.end());
    for (const std::pair<int32_t, int32_t> &band : bands) {
        if (!redrawn.empty() && band.first <= redrawn.back().second) {
            redrawn.back().second = std::max(redrawn.back().second, band.second);
        } else {
            redrawn.push_back(band);
        }
    }
    return true;
}

} // namespace d3d9sw

#include "engine/platform/d3d9sw/FrameRepeat.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "engine/platform/d3d9sw/Device.h"
#include "engine/platform/d3d9sw/Format.h"
#include "engine/platform/d3d9sw/PixelShader.h"
#include "engine/platform/d3d9sw/Surface.h"
#include "engine/platform/d3d9sw/Texture.h"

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
    replay();
}

void FrameRepeat::replay() {
    replaying = true;
    DeviceState state;
    std::memcpy(static_cast<void *>(&state), start.data(), sizeof state);
    for (size_t at = 0; at < log.size();) {
        Entry entry;
        std::memcpy(&entry, &log[at], sizeof entry);
        const uint8_t *payload = &log[at + sizeof(Entry)];
        switch (entry.kind) {
        case Kind::Patch: {
            PatchHead head;
            std::memcpy(&head, payload, sizeof head);
            std::memcpy(reinterpret_cast<uint8_t *>(&state) + head.offset, payload + sizeof head, head.bytes);
            break;
        }
        case Kind::Clear: {
            ClearHead head;
            std::memcpy(&head, payload, sizeof head);
            std::vector<D3DRECT> rects(head.count);
            if (head.count) std::memcpy(rects.data(), payload + sizeof head, head.count * sizeof(D3DRECT));
            device.clearNow(state, head.count, rects.data(), head.flags, head.colour, head.z, head.stencil);
            break;
        }
        case Kind::Draw: {
            DrawHead head;
            std::memcpy(&head, payload, sizeof head);
            DrawCall call;
            call.type = D3DPRIMITIVETYPE(head.type);
            call.primitiveCount = head.primitiveCount;
            call.vertexCount = head.vertexCount;
            call.stride = head.stride;
            call.fvf = head.fvf;
            call.vertices = payload + padded(sizeof(DrawHead) + head.stamps * sizeof(uint64_t), kAlign);
            device.drawNow(state, call);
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
    const bool same = logging && lastLogged && log == lastLog && start == lastStart;
    const bool repeated = held && same;
    if (held) {
        held = false;
        if (!same) replay();
    }
    redrawn.clear();
    if (repeated) {
        // Nothing was drawn: the picture is the one before, and the next
        // frame is matched with the rows of the frame that drew it.
        rows = lastRows;
        redrawnKnown = true;
    } else {
        redrawnKnown = logging && lastLogged && findRedrawn();
    }
    if (!same) {
        stage = Stage::Watching;
        std::vector<uint8_t>().swap(kept);
        unchanging = true;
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
    log.swap(lastLog);
    start.swap(lastStart);
    rows.swap(lastRows);
    lastLogged = logging;
    beginFrame(state, backBuffer);
    return repeated;
}

void FrameRepeat::drop(const DeviceState &state, Surface *backBuffer) {
    held = false;
    redrawnKnown = false;
    lastLogged = false;
    stage = Stage::Watching;
    unchanging = true;
    std::vector<uint8_t>().swap(kept);
    beginFrame(state, backBuffer);
}

void FrameRepeat::beginFrame(const DeviceState &state, Surface *backBuffer) {
    log.clear();
    rows.clear();
    const auto *bytes = reinterpret_cast<const uint8_t *>(&state);
    start.assign(bytes, bytes + sizeof state);
    logging = enabled && backBuffer && state.renderTarget == backBuffer;
    held = logging && stage == Stage::Repeating;
}

namespace {

// A draw in this state reads the depth or stencil values under it.
bool readsDepthOrStencil(const DeviceState &state) {
    return state.depthStencil &&
           (state.renderState(D3DRS_ZENABLE) != D3DZB_FALSE || state.renderState(D3DRS_STENCILENABLE) != 0);
}

} // namespace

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
    auto apply = [&](int side, const uint8_t *payload) {
        PatchHead head;
        std::memcpy(&head, payload, sizeof head);
        std::memcpy(reinterpret_cast<uint8_t *>(states[side]) + head.offset, payload + sizeof head, head.bytes);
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
            apply(0, payloads[0]);
            apply(1, payloads[1]);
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

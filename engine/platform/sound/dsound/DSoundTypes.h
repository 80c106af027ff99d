// The result codes, flags and descriptions of the DirectSound-like device in
// this folder. The values are DirectSound's own, so callers that log or test
// a result see the numbers they expect.
#pragma once

#include <cstdint>

namespace dsnd {

using HRESULT = uint32_t;

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_GENERIC = 0x80004005;
constexpr HRESULT DSERR_UNSUPPORTED = 0x80004001;
constexpr HRESULT DSERR_OUTOFMEMORY = 0x8007000E;
constexpr HRESULT DSERR_INVALIDPARAM = 0x80070057;
constexpr HRESULT DSERR_INVALIDCALL = 0x88780032;
constexpr HRESULT DSERR_BADFORMAT = 0x88780064;
constexpr HRESULT DSERR_NODRIVER = 0x88780078;
constexpr HRESULT DSERR_BUFFERLOST = 0x88780096;
constexpr HRESULT DSERR_UNINITIALIZED = 0x887800AA;

inline bool failed(HRESULT result) {
    return (result & 0x80000000u) != 0;
}

// Buffer description flags.
constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr uint32_t DSBCAPS_CTRLPAN = 0x40;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;
constexpr uint32_t DSBCAPS_LOCSOFTWARE = 0x8;
constexpr uint32_t DSBCAPS_GLOBALFOCUS = 0x8000;
constexpr uint32_t DSBCAPS_GETCURRENTPOSITION2 = 0x10000;

// Play, lock and status flags.
constexpr uint32_t DSBPLAY_LOOPING = 0x1;
constexpr uint32_t DSBLOCK_FROMWRITECURSOR = 0x1;
constexpr uint32_t DSBLOCK_ENTIREBUFFER = 0x2;
constexpr uint32_t DSBSTATUS_PLAYING = 0x1;
constexpr uint32_t DSBSTATUS_BUFFERLOST = 0x2;
constexpr uint32_t DSBSTATUS_LOOPING = 0x4;

// Cooperative level.
constexpr uint32_t DSSCL_PRIORITY = 2;

// Volume and pan in hundredths of a decibel.
constexpr int32_t DSBVOLUME_MIN = -10000;
constexpr int32_t DSBVOLUME_MAX = 0;
constexpr int32_t DSBPAN_LEFT = -10000;
constexpr int32_t DSBPAN_RIGHT = 10000;

// Secondary buffer sizes in bytes.
constexpr uint32_t DSBSIZE_MIN = 4;
constexpr uint32_t DSBSIZE_MAX = 0x0FFFFFFF;

constexpr uint16_t WAVE_FORMAT_PCM = 1;

struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

struct BufferDesc {
    uint32_t flags = 0;
    uint32_t bufferBytes = 0;
    // Ignored for the primary buffer, required for a secondary one.
    const WaveFormat *format = nullptr;
};

} // namespace dsnd

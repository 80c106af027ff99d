#include "engine/platform/video/KVideo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <new>
#include <strings.h>

#include "engine/core/KMiscTools.h"
#include "engine/core/KSysLock.h"
#include "engine/core/KSysThread.h"
#include "engine/platform/rendering/KGraphic.h"
#include "engine/platform/rendering/KRenderer.h"
#include "engine/platform/sound/KSound.h"
#include "engine/platform/video/YCbCrTerms.h"

namespace {

std::atomic<bool> threadEnabled{true};

// Largest audio format a movie may declare; beyond it the buffers would be
// sized from untrusted numbers.
constexpr int32_t kMaxChannels = 8;
constexpr int32_t kMaxRate = 384000;

bool hasMovieExtension(const char *name) {
    const char *dot = std::strrchr(name, '.');
    if (!dot) return false;
    return strcasecmp(dot, ".ogv") == 0 || strcasecmp(dot, ".ogg") == 0;
}

} // namespace

KVideo::KVideo() {
    videoList().append(this);
}

KVideo::~KVideo() {
    closeVideo();
    videoList().remove(this);
}

KVideoBase *KVideo::createVideo() {
    return new (std::nothrow) KVideo();
}

KList<KVideo> &KVideo::videoList() {
    static KList<KVideo> list;
    return list;
}

void KVideo::setThreadEnabled(bool enabled) {
    threadEnabled = enabled;
}

float KVideo::getFrameWidth() {
    return opened && videoHeaders == 3 ? float(pictureWidth) : 0.0f;
}
float KVideo::getFrameHeight() {
    return opened && videoHeaders == 3 ? float(pictureHeight) : 0.0f;
}

// [SECTION] Input

int32_t KVideo::readInput(char *where, int32_t bytes) {
    if (image) {
        size_t left = imageSize - imagePosition;
        size_t take = std::min(left, size_t(bytes));
        std::memcpy(where, image + imagePosition, take);
        imagePosition += take;
        return int32_t(take);
    }
    if (!fileOpen) return 0;
    return int32_t(file.readSome(where, size_t(bytes)));
}

void KVideo::seekInput(int32_t position) {
    if (image)
        imagePosition = std::min(size_t(std::max(position, 0)), imageSize);
    else if (fileOpen)
        file.seek(0, position);
}

int32_t KVideo::readChunk() {
    char *buffer = ogg_sync_buffer(&sync, kChunk);
    if (!buffer) return 0;
    int32_t got = readInput(buffer, kChunk);
    ogg_sync_wrote(&sync, got);
    return got;
}

void KVideo::queuePage(ogg_page *page) {
    if (videoHeaders > 0) ogg_stream_pagein(&videoStream, page);
    if (audioHeaders > 0) ogg_stream_pagein(&audioStream, page);
}

// [SECTION] Opening

bool KVideo::openVideo(const char *name, bool preload, KVideoBase *alpha, KSoundBase *withSound, bool looping,
                       bool buildIndex) {
    closeVideo();
    if (!name || !hasMovieExtension(name)) return false;

    if (alpha) {
        KVideo *source = static_cast<KVideo *>(alpha);
        source->alphaTable.resize(256);
        for (int i = 0; i < 256; i++) {
            int value = int((i - 128) * source->alphaContrast + 128 + source->alphaBrightness);
            source->alphaTable[size_t(i)] = uint32_t(std::clamp(value, 0, 255)) << 24;
        }
        source->isAlphaSource = true;
        source->loop = looping;
        alphaVideo = source;
    }

    std::snprintf(fileName, sizeof(fileName), "%s", name);
    if (file.openResource(name) != K_RES_OK) {
        closeVideo();
        return false;
    }
    fileOpen = true;
    if (preload) {
        int32_t size = 0;
        if (file.seek(2, 0) != K_RES_OK || file.tell(&size) != K_RES_OK || size < 0 ||
            file.seek(0, 0) != K_RES_OK) {
            closeVideo();
            return false;
        }
        image = static_cast<unsigned char *>(std::malloc(size_t(size) + 1));
        if (!image || (size > 0 && file.read(image, size_t(size)) != K_RES_OK)) {
            closeVideo();
            return false;
        }
        imageSize = size_t(size);
        imagePosition = 0;
        file.close();
        fileOpen = false;
    }

    ogg_sync_init(&sync);
    theora_info_init(&theoraInfo);
    theora_comment_init(&theoraComment);
    vorbis_info_init(&vorbisInfo);
    vorbis_comment_init(&vorbisComment);
    codecInitialised = true;
    videoHeaders = audioHeaders = 0;
    sound = withSound;

    if (!searchHeaders()) {
        closeVideo();
        return false;
    }

    freeVideo.clear();
    readyVideo.clear();
    freeAudio.clear();
    readyAudio.clear();
    for (int32_t i = 0; i < kSlots; i++) {
        freeVideo.push_back(i);
        freeAudio.push_back(i);
    }
    timeIndex.clear();
    frameIndex.clear();

    if (videoHeaders == 3) {
        theora_decode_init(&theora, &theoraInfo);
        theoraDecoding = true;
        if (theoraInfo.pixelformat != OC_PF_420 && theoraInfo.pixelformat != OC_PF_422 &&
            theoraInfo.pixelformat != OC_PF_444)
            KMiscTools::logLine("KVideo: %s: chroma sampling unknown, WARNING", fileName);
        if (theoraInfo.width != theoraInfo.frame_width || theoraInfo.height != theoraInfo.frame_height)
            KMiscTools::logLine("KVideo: %s: frame content is %dx%d with offset (%d,%d).", fileName,
                                pictureWidth, pictureHeight, pictureX, pictureY);
        if (theoraInfo.colorspace != OC_CS_UNSPECIFIED && theoraInfo.colorspace != OC_CS_ITU_REC_470M &&
            theoraInfo.colorspace != OC_CS_ITU_REC_470BG)
            KMiscTools::logLine("KVideo: %s: encoder specified unknown colorspace (%d), WARNING", fileName,
                                int(theoraInfo.colorspace));
        int maxLevel = 0;
        theora_control(&theora, TH_DECCTL_GET_PPLEVEL_MAX, &maxLevel, sizeof(maxLevel));
        ppMaxLevel = ppLevel = maxLevel;
        theora_control(&theora, TH_DECCTL_SET_PPLEVEL, &ppLevel, sizeof(ppLevel));
    } else {
        KMiscTools::logLine("KVideo: %s: no video stream found, WARNING", fileName);
    }

    if (audioHeaders == 3) {
        vorbis_synthesis_init(&vorbisDsp, &vorbisInfo);
        vorbis_block_init(&vorbisDsp, &vorbisBlock);
        vorbisDecoding = true;
    }

    if (buildIndex) buildSeekIndex();

    if (videoHeaders != 3 && audioHeaders != 3) {
        sound = nullptr;
        return true;
    }
    opened = true;
    loop = looping;

    if (videoHeaders == 3) {
        size_t rowPixels = size_t((pictureWidth + 1) & ~1);
        for (VideoSlot &slot : videoSlots)
            slot.pixels = decltype(slot.pixels)(rowPixels * size_t(pictureHeight));
        graphic = KRenderer::newGraphicForRenderer();
        if (graphic) graphic->setSmoothFilter(true);
    }

    if (audioHeaders == 3) {
        if (videoHeaders != 3) {
            audioBufferSize = 16384;
        } else {
            int64_t fps = theoraInfo.fps_denominator
                              ? int64_t(theoraInfo.fps_numerator) / theoraInfo.fps_denominator
                              : 0;
            int64_t size = fps > 0 ? int64_t(channels) * rate * 4 / fps : 16384;
            size = std::clamp<int64_t>(size, 512, int64_t(1) << 24);
            audioBufferSize = int32_t(size - size % channels);
        }
        for (AudioSlot &slot : audioSlots)
            slot.buffer.assign(size_t(audioBufferSize) * 2, 0);
    }

    resetClockLocked();
    clockRunning = !(videoHeaders == 3 && audioHeaders == 3);
    currentTime = getTimeLocked();

    lock = new KSysLock();
    if (audioHeaders == 3 && sound) {
        if (!sound->setStreamCallbacks(channels, 16, rate, nullptr, fillAudio, this, audioBufferSize * 2)) {
            sound = nullptr;
            clockRunning = true;
        }
    } else {
        sound = nullptr;
    }

    startThread();
    return true;
}

void KVideo::startThread() {
    stopFlag = false;
    if (!threadEnabled) return;
    thread = new KSysThread(decodeThreadMain, this);
    thread->setHighestPriority();
}

void KVideo::stopThread() {
    if (!thread) return;
    stopFlag = true;
    delete thread;
    thread = nullptr;
}

bool KVideo::searchHeaders() {
    ogg_page page;
    ogg_packet packet;
    bool searching = true;
    while (searching) {
        if (readChunk() == 0) {
            KMiscTools::logLine("KVideo: %s: end of file while searching for codec headers, ERROR", fileName);
            return false;
        }
        while (ogg_sync_pageout(&sync, &page) > 0) {
            if (!ogg_page_bos(&page)) {
                queuePage(&page);
                searching = false;
                break;
            }
            ogg_stream_state trial;
            ogg_stream_init(&trial, ogg_page_serialno(&page));
            ogg_stream_pagein(&trial, &page);
            bool kept = false;
            if (ogg_stream_packetout(&trial, &packet) == 1) {
                if (videoHeaders == 0 && theora_decode_header(&theoraInfo, &theoraComment, &packet) >= 0) {
                    videoStream = trial;
                    videoHeaders = 1;
                    kept = true;
                } else if (sound && audioHeaders == 0 &&
                           vorbis_synthesis_headerin(&vorbisInfo, &vorbisComment, &packet) >= 0) {
                    audioStream = trial;
                    audioHeaders = 1;
                    kept = true;
                }
            }
            if (!kept) ogg_stream_clear(&trial);
        }
    }

    while ((videoHeaders > 0 && videoHeaders < 3) || (audioHeaders > 0 && audioHeaders < 3)) {
        int result;
        while (videoHeaders > 0 && videoHeaders < 3 &&
               (result = ogg_stream_packetout(&videoStream, &packet)) != 0) {
            if (result < 0 || theora_decode_header(&theoraInfo, &theoraComment, &packet) != 0) {
                KMiscTools::logLine("KVideo: %s: error parsing Theora stream headers; corrupt stream?",
                                    fileName);
                return false;
            }
            videoHeaders++;
        }
        while (audioHeaders > 0 && audioHeaders < 3 &&
               (result = ogg_stream_packetout(&audioStream, &packet)) != 0) {
            if (result < 0 || vorbis_synthesis_headerin(&vorbisInfo, &vorbisComment, &packet) != 0) {
                KMiscTools::logLine("KVideo: %s: error parsing Vorbis stream headers; corrupt stream?",
                                    fileName);
                return false;
            }
            audioHeaders++;
        }
        if ((videoHeaders > 0 && videoHeaders < 3) || (audioHeaders > 0 && audioHeaders < 3)) {
            if (ogg_sync_pageout(&sync, &page) > 0) {
                queuePage(&page);
            } else if (readChunk() == 0) {
                KMiscTools::logLine("KVideo: %s: end of file while searching for codec headers, ERROR",
                                    fileName);
                return false;
            }
        }
    }

    if (videoHeaders == 3 && !checkTheoraHeader()) {
        KMiscTools::logLine("KVideo: %s: error parsing Theora stream headers; corrupt stream?", fileName);
        return false;
    }
    if (audioHeaders == 3) {
        if (vorbisInfo.channels < 1 || vorbisInfo.channels > kMaxChannels || vorbisInfo.rate < 1 ||
            vorbisInfo.rate > kMaxRate) {
            KMiscTools::logLine("KVideo: %s: error parsing Vorbis stream headers; corrupt stream?", fileName);
            return false;
        }
        channels = vorbisInfo.channels;
        rate = int32_t(vorbisInfo.rate);
    }
    return true;
}

// The sizes come from the file: the picture must lie inside the coded frame
// and the frame's RGBA bytes stay under the cap.
bool KVideo::checkTheoraHeader() {
    int64_t frameW = theoraInfo.width, frameH = theoraInfo.height;
    int64_t picW = theoraInfo.frame_width, picH = theoraInfo.frame_height;
    int64_t picX = theoraInfo.offset_x, picY = theoraInfo.offset_y;
    if (frameW <= 0 || frameH <= 0 || picW <= 0 || picH <= 0) return false;
    if (picX + picW > frameW || picY + picH > frameH) return false;
    if (frameW * frameH * 4 > kMaxFrameBytes) return false;
    if (theoraInfo.fps_numerator == 0 || theoraInfo.fps_denominator == 0) return false;
    pictureWidth = int32_t(picW);
    pictureHeight = int32_t(picH);
    pictureX = int32_t(picX);
    pictureY = int32_t(picY);
    return true;
}

void KVideo::buildSeekIndex() {
    if (videoHeaders != 3) return;
    int serial = videoStream.serialno;
    ogg_sync_state indexSync;
    ogg_sync_init(&indexSync);
    seekInput(0);
    int32_t offset = 0;
    ogg_page page;
    for (;;) {
        char *buffer = ogg_sync_buffer(&indexSync, kChunk);
        if (!buffer) break;
        int32_t got = readInput(buffer, kChunk);
        if (got <= 0) break;
        ogg_sync_wrote(&indexSync, got);
        while (ogg_sync_pageout(&indexSync, &page) > 0) {
            if (ogg_page_serialno(&page) != serial) continue;
            ogg_int64_t granule = ogg_page_granulepos(&page);
            if (granule < 0) continue;
            double time = theora_granule_time(&theora, granule);
            int32_t frame = int32_t(theora_granule_frame(&theora, granule));
            timeIndex.emplace(time, offset);
            frameIndex.emplace(frame, offset);
            duration = std::max(duration, time);
            frameCount = std::max(frameCount, frame + 1);
        }
        offset += got;
    }
    ogg_sync_clear(&indexSync);
    // The decoding starts again from the first byte, headers included; the
    // decoders skip the header packets.
    seekInput(0);
    ogg_sync_reset(&sync);
    ogg_stream_reset(&videoStream);
    if (audioHeaders == 3) ogg_stream_reset(&audioStream);
}

// [SECTION] Decoding

void KVideo::decodeThreadMain(void *owner, intptr_t) {
    KVideo *self = static_cast<KVideo *>(owner);
    while (!self->stopFlag) {
        self->decodePass();
        KMiscTools::sleepMs(1);
    }
}

void KVideo::decodePass() {
    if (!opened || !lock) return;
    int32_t v = -1, a = -1;
    lock->lock();
    if (videoHeaders == 3 && !freeVideo.empty()) {
        v = freeVideo.front();
        freeVideo.pop_front();
    }
    if (audioHeaders == 3 && !freeAudio.empty()) {
        a = freeAudio.front();
        freeAudio.pop_front();
    }
    lock->unlock();
    if (v >= 0 || a >= 0) decodeRequests(v, a);
}

// Fills the slot from the decoded samples; false when a packet is needed
// and none is there.
bool KVideo::fillAudioSlot(AudioSlot &slot, int32_t &filled) {
    int32_t capacity = audioBufferSize * 2;
    ogg_packet packet;
    while (filled < capacity) {
        float **pcm = nullptr;
        int pending = vorbis_synthesis_pcmout(&vorbisDsp, &pcm);
        if (pending > 0) {
            int32_t room = (capacity - filled) / (2 * channels);
            int32_t take = std::min<int32_t>(pending, room);
            if (take <= 0) break;
            int16_t *out = reinterpret_cast<int16_t *>(slot.buffer.data() + filled);
            for (int32_t i = 0; i < take; i++)
                for (int32_t c = 0; c < channels; c++) {
                    double value = std::trunc(double(pcm[c][i]) * 32767.0 + 0.5);
                    *out++ = int16_t(std::clamp(value, -32768.0, 32767.0));
                }
            vorbis_synthesis_read(&vorbisDsp, take);
            audioPosition += take;
            filled += take * 2 * channels;
            continue;
        }
        int result = ogg_stream_packetout(&audioStream, &packet);
        if (result < 0) continue;
        if (result == 0) return false;
        if (vorbis_synthesis(&vorbisBlock, &packet) == 0) {
            vorbis_synthesis_blockin(&vorbisDsp, &vorbisBlock);
            if (vorbisDsp.granulepos >= 0)
                audioPosition = vorbisDsp.granulepos - vorbis_synthesis_pcmout(&vorbisDsp, nullptr);
        }
    }
    return true;
}

void KVideo::decodeRequests(int32_t v, int32_t a) {
    bool videoDone = v < 0, audioDone = a < 0;
    bool audioHeld = a >= 0;
    int32_t filled = 0;
    ogg_packet packet;
    bool restarted = false;
    while (!(videoDone && audioDone) && !endOfData && !stopFlag) {
        if (!audioDone) {
            audioNeedsData = !fillAudioSlot(audioSlots[a], filled);
            if (!audioNeedsData) {
                AudioSlot &slot = audioSlots[a];
                lock->lock();
                slot.valid = slot.remaining = audioBufferSize * 2;
                slot.firstSample = audioPosition - audioBufferSize * 2 / (2 * channels);
                slot.generation = decodingGeneration;
                readyAudio.push_back(a);
                audioBytesDecoded += audioBufferSize * 2;
                lock->unlock();
                audioDone = true;
                a = -1;
                filled = 0;
            }
        }
        while (!videoDone) {
            int result = ogg_stream_packetout(&videoStream, &packet);
            if (result < 0) continue;
            if (result == 0) {
                videoNeedsData = true;
                break;
            }
            if (ppPending) {
                theora_control(&theora, TH_DECCTL_SET_PPLEVEL, &ppLevel, sizeof(ppLevel));
                ppPending = 0;
            }
            if (packet.granulepos >= 0)
                theora_control(&theora, TH_DECCTL_SET_GRANPOS, &packet.granulepos, sizeof(packet.granulepos));
            if (theora_decode_packetin(&theora, &packet) != 0) continue;
            // An empty packet repeats the picture before it: when that
            // picture is converted in a slot, its pixels are copied.
            const bool repeated = packet.bytes == 0;
            double t = theora_granule_time(&theora, theora.granulepos);
            framesDecoded++;
            if (t > loopLength) loopLength = t;
            if (t >= currentTime || displayedGeneration != decodingGeneration) {
                VideoSlot &slot = videoSlots[v];
                yuv_buffer yuv;
                if (repeated && convertedSlot >= 0 && !alphaVideo) {
                    if (convertedSlot != v) slot.pixels = videoSlots[convertedSlot].pixels;
                    convertedSlot = v;
                } else if (theora_decode_YUVout(&theora, &yuv) == 0) {
                    convertFrame(yuv, slot.pixels.data());
                    convertedSlot = v;
                } else {
                    convertedSlot = -1;
                }
                slot.presentation = t - double(theoraInfo.fps_denominator) / theoraInfo.fps_numerator;
                slot.generation = decodingGeneration;
                slot.frame = int32_t(theora_granule_frame(&theora, theora.granulepos));
                lock->lock();
                readyVideo.push_back(v);
                lock->unlock();
                videoDone = true;
                v = -1;
            } else {
                if (!repeated) convertedSlot = -1;
                framesDropped++;
                if (ppLevel > 0) {
                    ppLevel--;
                    ppPending = 1;
                }
            }
        }
        if ((videoDone || !videoNeedsData) && (audioDone || !audioNeedsData)) continue;

        int32_t got = 0;
        int32_t seekTo = seekPosition.exchange(-1);
        if (seekTo >= 0) {
            lock->lock();
            convertedSlot = -1;
            ogg_sync_reset(&sync);
            if (videoHeaders == 3) ogg_stream_reset(&videoStream);
            if (audioHeaders == 3) {
                ogg_stream_reset(&audioStream);
                vorbis_synthesis_restart(&vorbisDsp);
            }
            seekInput(seekTo);
            lock->unlock();
            got = readChunk();
        } else {
            // Pages read with an earlier chunk (the opening's, which may
            // hold the whole of a small file) are taken before the file is
            // read further: at its end they would never be.
            ogg_page held;
            if (ogg_sync_pageout(&sync, &held) > 0) {
                queuePage(&held);
                videoNeedsData = audioNeedsData = false;
                continue;
            }
            got = readChunk();
        }
        if (got == 0) {
            // Audio that no sound takes (its stream could not be set up)
            // holds its slots for ever: it must not keep the end away.
            bool bothNeed =
                (videoHeaders != 3 || videoNeedsData) && (audioHeaders != 3 || audioNeedsData || !sound);
            if (bothNeed) {
                // One restart a pass: a file without frames must not spin here.
                if (loop && !restarted) {
                    lock->lock();
                    restartInputLocked();
                    decodingGeneration++;
                    lock->unlock();
                    restarted = true;
                    got = readChunk();
                }
                if (got == 0 && !restarted) endOfData = true;
            }
            if (got == 0) {
                if (audioNeedsData) {
                    lock->lock();
                    clockRunning = true;
                    lock->unlock();
                }
                break;
            }
        }
        ogg_page page;
        while (ogg_sync_pageout(&sync, &page) > 0)
            queuePage(&page);
        videoNeedsData = audioNeedsData = false;
    }

    lock->lock();
    if (a >= 0 && filled > 0) {
        AudioSlot &slot = audioSlots[a];
        slot.valid = slot.remaining = filled;
        slot.firstSample = audioPosition - filled / (2 * channels);
        slot.generation = decodingGeneration;
        readyAudio.push_back(a);
        audioBytesDecoded += filled;
        a = -1;
    } else if (!audioHeld && filled > 0) {
        KMiscTools::logLine("KVideo: %d bytes of audio lost, bufsize %d, bufindex %d, WARNING", filled,
                            audioBufferSize * 2, a);
    }
    if (a >= 0) freeAudio.push_back(a);
    if (v >= 0) freeVideo.push_back(v);
    lock->unlock();
}

void KVideo::restartInputLocked() {
    seekInput(0);
    convertedSlot = -1;
    ogg_int64_t zero = 0;
    if (theoraDecoding) theora_control(&theora, TH_DECCTL_SET_GRANPOS, &zero, sizeof(zero));
    ogg_sync_reset(&sync);
    if (videoHeaders == 3) ogg_stream_reset(&videoStream);
    if (audioHeaders == 3) {
        ogg_stream_reset(&audioStream);
        vorbis_synthesis_restart(&vorbisDsp);
    }
    audioPosition = 0;
    videoNeedsData = audioNeedsData = endOfData = false;
    audioBytesDecoded = 0;
}

// Y'CbCr to RGB with video-range levels. Every plane read is checked
// against the decoder's plane sizes, which the picture must fit.
void KVideo::convertFrame(yuv_buffer &yuv, uint32_t *out) {
    int shiftX = theoraInfo.pixelformat == OC_PF_444 ? 0 : 1;
    int shiftY = theoraInfo.pixelformat == OC_PF_420 ? 1 : 0;
    int lastX = pictureX + pictureWidth - 1, lastY = pictureY + pictureHeight - 1;
    if (lastX >= yuv.y_width || lastY >= yuv.y_height || (lastX >> shiftX) >= yuv.uv_width ||
        (lastY >> shiftY) >= yuv.uv_height || !yuv.y || !yuv.u || !yuv.v)
        return;
    uint32_t alphaBits = alphaVideo ? 0u : 0xFF000000u;
    const ycbcr::Terms &terms = ycbcr::terms();
    bool alphaFromTable = isAlphaSource && alphaTable.size() == 256;
    for (int32_t row = 0; row < pictureHeight; row++) {
        int sy = pictureY + row;
        const unsigned char *yRow = yuv.y + ptrdiff_t(sy) * yuv.y_stride;
        const unsigned char *uRow = yuv.u + ptrdiff_t(sy >> shiftY) * yuv.uv_stride;
        const unsigned char *vRow = yuv.v + ptrdiff_t(sy >> shiftY) * yuv.uv_stride;
        uint32_t *target = out + size_t(row) * size_t(pictureWidth);
        // A chroma sample covers one pixel of the row, or two when the
        // chroma is halved across: its terms are looked up once for both.
        for (int32_t col = 0; col < pictureWidth;) {
            const int sx = pictureX + col;
            const unsigned cb = uRow[sx >> shiftX], cr = vRow[sx >> shiftX];
            const uint8_t *red = terms.red[cr], *blue = terms.blue[cb];
            const int64_t greenChroma = terms.greenChroma(cb, cr);
            const int32_t end = std::min(pictureWidth, col + ((shiftX && (sx & 1) == 0) ? 2 : 1));
            for (; col < end; col++) {
                const unsigned luma = yRow[pictureX + col];
                const uint8_t r = red[luma];
                const uint8_t g = terms.green(luma, greenChroma);
                if (alphaFromTable)
                    target[col] = alphaTable[r];
                else
                    target[col] = r | uint32_t(g) << 8 | uint32_t(blue[luma]) << 16 | alphaBits;
            }
        }
    }
}

// [SECTION] Audio

int32_t KVideo::fillAudio(void *userData, void *buffer, int32_t bytes) {
    KVideo *self = static_cast<KVideo *>(userData);
    uint8_t *out = static_cast<uint8_t *>(buffer);
    int32_t copied = 0;
    bool timed = false;
    double audioTime = 0;
    self->lock->lock();
    while (copied < bytes && !self->readyAudio.empty()) {
        int32_t index = self->readyAudio.front();
        AudioSlot &slot = self->audioSlots[index];
        int32_t wanted = bytes - copied;
        int32_t consumed = slot.valid - slot.remaining;
        if (!timed && slot.generation == self->displayedGeneration) {
            audioTime = double(slot.firstSample + consumed / (2 * self->channels) -
                               self->audioBufferSize / self->channels) /
                        self->rate;
            timed = true;
        }
        int32_t take = std::min(wanted, slot.remaining);
        bool drained = slot.remaining <= wanted;
        if (drained) self->readyAudio.pop_front();
        self->lock->unlock();
        std::memcpy(out + copied, slot.buffer.data() + consumed, size_t(take));
        self->lock->lock();
        slot.remaining -= take;
        copied += take;
        if (drained) self->freeAudio.push_back(index);
    }
    if (copied == 0) {
        self->lock->unlock();
        std::memset(buffer, 0, size_t(bytes));
        return bytes;
    }
    if (timed) {
        self->clockRunning = true;
        self->audioOffset = audioTime - self->elapsedLocked();
    }
    self->lock->unlock();
    return copied;
}

// [SECTION] Clock

void KVideo::resetClockLocked() {
    clockStart = lastTick = -1;
    audioOffset = seekOffset = 0;
}

double KVideo::elapsedLocked() {
    int32_t now = KMiscTools::readClockMs();
    if (clockStart == -1) clockStart = now;
    if (pauseStart != -1) {
        now = pauseStart;
    } else {
        int32_t loopMs = int32_t(loopLength.load() * 1000);
        if (loopMs > 0 && lastTick != -1 && now - lastTick > loopMs) {
            int32_t gap = now - lastTick;
            clockStart += gap - gap % loopMs;
            if (clockStart - now > 0) clockStart = now;
        }
        lastTick = now;
    }
    return double(uint32_t(now - clockStart)) / 1000.0;
}

double KVideo::getTimeLocked() {
    if (!clockRunning) return 0;
    return elapsedLocked() + audioOffset + seekOffset;
}

double KVideo::getTime() {
    if (!lock) return getTimeLocked();
    lock->lock();
    double time = getTimeLocked();
    lock->unlock();
    return time;
}

// [SECTION] Showing frames

int32_t KVideo::takeDueFrameLocked() {
    currentTime = getTimeLocked();
    if (readyVideo.empty()) return -1;
    int32_t v = readyVideo.front();
    if (videoSlots[v].generation != displayedGeneration) {
        displayedGeneration = videoSlots[v].generation;
        int32_t loopMs = int32_t(loopLength.load() * 1000);
        if (clockStart != -1) clockStart += loopMs;
        if (pauseStart != -1) pauseStart += loopMs;
        currentTime = getTimeLocked();
    }
    if (currentTime < videoSlots[v].presentation) return -1;
    readyVideo.pop_front();
    return v;
}

void KVideo::returnVideoSlot(int32_t v) {
    lock->lock();
    freeVideo.push_back(v);
    lock->unlock();
}

void KVideo::readFrame() {
    if (!opened || !lock || pauseStart != -1) return;
    lock->lock();
    currentTime = getTimeLocked();
    bool startAudio = sound && !audioStarted && readyAudio.size() >= 2;
    if (startAudio) audioStarted = true;
    lock->unlock();
    // Outside the video's lock: KSound takes the sound lock.
    if (startAudio) sound->playStream(true);

    if (videoHeaders != 3) {
        lock->lock();
        if (endOfData && readyAudio.empty()) ended = true;
        lock->unlock();
        return;
    }

    lock->lock();
    bool empty = readyVideo.empty();
    int32_t v = takeDueFrameLocked();
    if (v >= 0) frameNumber = videoSlots[v].frame;
    if (empty && endOfData) ended = true;
    lock->unlock();

    if (v >= 0) {
        uint32_t *pixels = videoSlots[v].pixels.data();
        if (!alphaVideo) {
            if (graphic) graphic->makeFromPixels(pixels, pictureWidth, pictureHeight, true, false);
            shownPixels = pixels;
            pictureAvailable = true;
        } else {
            int32_t av = -1;
            if (alphaVideo->opened && alphaVideo->lock) {
                alphaVideo->lock->lock();
                av = alphaVideo->takeDueFrameLocked();
                alphaVideo->lock->unlock();
            }
            if (av >= 0) {
                const uint32_t *alphaPixels = alphaVideo->videoSlots[av].pixels.data();
                size_t count = size_t(pictureWidth) * size_t(pictureHeight);
                size_t alphaCount = size_t(alphaVideo->pictureWidth) * size_t(alphaVideo->pictureHeight);
                for (size_t i = 0; i < std::min(count, alphaCount); i++)
                    pixels[i] |= alphaPixels[i];
                if (graphic) graphic->makeFromPixels(pixels, pictureWidth, pictureHeight, true, true);
                shownPixels = pixels;
                pictureAvailable = true;
                alphaVideo->returnVideoSlot(av);
            }
        }
        returnVideoSlot(v);
    }
    if (!ended) KMiscTools::sleepMs(1);
}

// [SECTION] Pause, rewind, seek

void KVideo::pause() {
    if (!opened || !lock) return;
    lock->lock();
    bool wasPaused = pauseStart != -1;
    if (!wasPaused) {
        elapsedLocked();
        pauseStart = KMiscTools::readClockMs();
    }
    lock->unlock();
    if (wasPaused) return;
    if (sound) sound->setPaused(true);
    if (alphaVideo) alphaVideo->pause();
}

void KVideo::resume() {
    if (!opened || !lock) return;
    lock->lock();
    bool wasPaused = pauseStart != -1;
    if (wasPaused) {
        // The last tick moves with the start: the pause is no gap for the
        // loop wrap of the elapsed time.
        int32_t pausedFor = KMiscTools::readClockMs() - pauseStart;
        if (clockStart != -1) clockStart += pausedFor;
        if (lastTick != -1) lastTick += pausedFor;
        pauseStart = -1;
        if (!(videoHeaders == 3 && audioHeaders == 3))
            clockRunning = true;
        else if (sound)
            clockRunning = false;
    }
    lock->unlock();
    if (!wasPaused) return;
    if (sound) sound->setPaused(false);
    if (alphaVideo) alphaVideo->resume();
}

void KVideo::rewind() {
    if (alphaVideo) alphaVideo->rewind();
    if (!opened || !lock) return;
    // The decoder uses the codec state outside the lock: it stops while the
    // state is reset and starts again afterwards.
    bool threaded = thread != nullptr;
    stopThread();
    lock->lock();
    restartInputLocked();
    bool wasPaused = pauseStart != -1;
    resetClockLocked();
    pauseStart = wasPaused ? KMiscTools::readClockMs() : -1;
    clockRunning = !(videoHeaders == 3 && audioHeaders == 3 && sound);
    frameNumber = 0;
    ended = false;
    pictureAvailable = false;
    framesDecoded = framesDropped = 0;
    displayedGeneration = 0;
    decodingGeneration = 0;
    convertedSlot = -1;
    loopLength = 0;
    audioStarted = false;
    seekPosition = -1;
    freeVideo.clear();
    readyVideo.clear();
    freeAudio.clear();
    readyAudio.clear();
    for (int32_t i = 0; i < kSlots; i++) {
        freeVideo.push_back(i);
        freeAudio.push_back(i);
    }
    if (isAlphaSource) currentTime = getTimeLocked();
    lock->unlock();
    if (threaded) startThread();
}

void KVideo::seekToTime(double seconds) {
    auto entry = timeIndex.lower_bound(seconds);
    if (entry == timeIndex.end()) return;
    seekPosition = entry->second;
    if (audioHeaders != 3) seekOffset = entry->first;
}

void KVideo::seekToFrame(int32_t frame) {
    for (auto f = frameIndex.lower_bound(frame); f != frameIndex.end(); ++f) {
        for (const auto &t : timeIndex) {
            if (t.second >= f->second) {
                seekPosition = f->second;
                if (audioHeaders != 3) seekOffset = t.first;
                return;
            }
        }
    }
}

// [SECTION] Closing

void KVideo::clearCodecState() {
    if (!codecInitialised) return;
    if (vorbisDecoding) {
        vorbis_block_clear(&vorbisBlock);
        vorbis_dsp_clear(&vorbisDsp);
        vorbisDecoding = false;
    }
    if (audioHeaders > 0) ogg_stream_clear(&audioStream);
    vorbis_comment_clear(&vorbisComment);
    vorbis_info_clear(&vorbisInfo);
    if (theoraDecoding) {
        theora_clear(&theora);
        theoraDecoding = false;
    }
    if (videoHeaders > 0) ogg_stream_clear(&videoStream);
    theora_comment_clear(&theoraComment);
    theora_info_clear(&theoraInfo);
    ogg_sync_clear(&sync);
    codecInitialised = false;
    videoHeaders = audioHeaders = 0;
}

void KVideo::closeVideo() {
    stopThread();
    if (sound && opened) {
        sound->stopStream();
        sound = nullptr;
    }
    delete lock;
    lock = nullptr;
    alphaTable.clear();
    for (AudioSlot &slot : audioSlots)
        slot = AudioSlot();
    for (VideoSlot &slot : videoSlots)
        slot = VideoSlot();
    delete graphic;
    graphic = nullptr;
    shownPixels = nullptr;
    clearCodecState();
    timeIndex.clear();
    frameIndex.clear();
    freeVideo.clear();
    readyVideo.clear();
    freeAudio.clear();
    readyAudio.clear();
    if (fileOpen) {
        file.close();
        fileOpen = false;
    }
    std::free(image);
    image = nullptr;
    imageSize = imagePosition = 0;
    alphaVideo = nullptr;
    opened = loop = videoNeedsData = audioNeedsData = endOfData = pictureAvailable = false;
    ended = false;
    audioStarted = false;
    seekPosition = -1;
    clockStart = lastTick = pauseStart = -1;
    currentTime = 0;
    frameNumber = 0;
    ppLevel = ppMaxLevel = ppPending = 0;
    displayedGeneration = 0;
    decodingGeneration = 0;
    convertedSlot = -1;
    loopLength = 0;
    audioBytesDecoded = 0;
    audioPosition = 0;
    duration = -1;
    frameCount = 0;
    framesDecoded = framesDropped = 0;
    audioBufferSize = 0;
    clockRunning = false;
    audioOffset = seekOffset = 0;
    pictureWidth = pictureHeight = pictureX = pictureY = 0;
    channels = rate = 0;
}

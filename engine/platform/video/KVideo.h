// KVideo: plays an Ogg file with one Theora video stream and at most one
// Vorbis audio stream. A decode thread of its own keeps up to 8 decoded
// frames and 8 audio buffers ready; the main thread shows the frame that is
// due through readFrame; the sound thread pulls the audio through a callback
// stream of the caller's KSound, and the audio position then drives the
// clock. A second KVideo may give the alpha channel of the first.
//
// Threads and locks: the sound thread calls fillAudio holding the sound lock
// and takes the video's lock inside it, so the order is always the sound lock
// first, then the video's; the video never calls into KSound while holding
// its own lock.
#pragma once

#include <ogg/ogg.h>
#include <theora/theora.h>
#include <vorbis/codec.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/KList.h"
#include "engine/core/KObjectBase.h"
#include "engine/core/KResource.h"

class KGraphic;
class KSoundBase;
class KSysLock;
class KSysThread;

class KVideoBase : public KObjectListable {
public:
    ~KVideoBase() override = default;
    virtual bool openVideo(const char *fileName, bool preload, KVideoBase *alphaVideo, KSoundBase *sound,
                           bool loop, bool buildSeekIndex) = 0;
    virtual float getFrameWidth() = 0;
    virtual float getFrameHeight() = 0;
    virtual KGraphic *getGraphic() = 0;
    virtual void readFrame() = 0;
    virtual bool isEnded() = 0;
    virtual bool hasPicture() = 0;
    virtual void rewind() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual double getTime() = 0;
    virtual double getDuration() = 0;
    virtual void seekToTime(double seconds) = 0;
    virtual int32_t getFrameNumber() = 0;
    virtual int32_t getFrameCount() = 0;
    virtual void seekToFrame(int32_t frame) = 0;
};

class KVideo : public KVideoBase {
public:
    static constexpr int32_t kSlots = 8;
    static constexpr int32_t kChunk = 4096;
    // Largest frame a movie may declare: its RGBA bytes, counted in 64 bits.
    static constexpr int64_t kMaxFrameBytes = int64_t(64) << 20;

    KVideo();
    ~KVideo() override;
    KVideo(const KVideo &) = delete;
    KVideo &operator=(const KVideo &) = delete;

    static KVideoBase *createVideo();
    static KList<KVideo> &videoList();

    bool openVideo(const char *fileName, bool preload, KVideoBase *alphaVideo, KSoundBase *sound, bool loop,
                   bool buildSeekIndex) override;
    float getFrameWidth() override;
    float getFrameHeight() override;
    KGraphic *getGraphic() override { return graphic; }
    void readFrame() override;
    bool isEnded() override { return ended.load(); }
    bool hasPicture() override { return pictureAvailable; }
    void rewind() override;
    void pause() override;
    void resume() override;
    double getTime() override;
    double getDuration() override { return duration > 0 ? duration : 0; }
    void seekToTime(double seconds) override;
    int32_t getFrameNumber() override { return frameNumber; }
    int32_t getFrameCount() override { return frameCount; }
    void seekToFrame(int32_t frame) override;

    void closeVideo();

    // The fill callback of the sound's stream (sound thread, sound lock held).
    static int32_t fillAudio(void *userData, void *buffer, int32_t bytes);

    // Tests: false keeps later opens from starting the decode thread; they
    // then run decodePass by hand, one pass of the thread's loop each.
    static void setThreadEnabled(bool enabled);
    void decodePass();
    // Tests: the pixels of the frame shown last (valid until the next pass)
    // and the sizes and counters.
    const uint32_t *getShownPixels() const { return shownPixels; }
    int32_t getAudioBufferSize() const { return audioBufferSize; }
    int32_t getFramesDropped() const { return framesDropped; }
    bool hasVideoStream() const { return videoHeaders == 3; }
    bool hasAudioStream() const { return audioHeaders == 3; }
    const std::map<double, int32_t> &getTimeIndex() const { return timeIndex; }
    int32_t getSeekPosition() const { return seekPosition.load(); }

private:
    // Elements on fresh zero pages (calloc), not written when made: a frame
    // slot's memory is touched only by the frames decoded into it, and a
    // slot shown before any decode is black.
    template <class T> struct ZeroPages {
        using value_type = T;
        ZeroPages() = default;
        template <class U> ZeroPages(const ZeroPages<U> &) {}
        T *allocate(size_t count) {
            void *made = std::calloc(count ? count : 1, sizeof(T));
            if (!made) throw std::bad_alloc();
            return static_cast<T *>(made);
        }
        void deallocate(T *p, size_t) { std::free(p); }
        template <class U> void construct(U *) noexcept {}
        template <class U, class... Args> void construct(U *p, Args &&...args) {
            ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
        }
        friend bool operator==(const ZeroPages &, const ZeroPages &) { return true; }
        friend bool operator!=(const ZeroPages &, const ZeroPages &) { return false; }
    };
    struct VideoSlot {
        double presentation = 0;
        int32_t generation = 0;
        int32_t frame = 0;
        std::vector<uint32_t, ZeroPages<uint32_t>> pixels;
    };
    struct AudioSlot {
        std::vector<uint8_t> buffer;
        int32_t valid = 0;
        int32_t remaining = 0;
        int64_t firstSample = 0;
        int32_t generation = 0;
    };

    static void decodeThreadMain(void *owner, intptr_t argument);
    void startThread();
    // Sets the stop flag and joins the decode thread.
    void stopThread();

    // Input: the open resource or the memory image.
    int32_t readInput(char *where, int32_t bytes);
    void seekInput(int32_t position);
    int32_t readChunk();
    void queuePage(ogg_page *page);

    bool searchHeaders();
    bool checkTheoraHeader();
    void buildSeekIndex();
    void decodeRequests(int32_t v, int32_t a);
    bool fillAudioSlot(AudioSlot &slot, int32_t &filled);
    void convertFrame(yuv_buffer &yuv, uint32_t *out);
    void restartInputLocked();
    // Takes the due frame at the head of the ready list, or -1; the video's
    // lock is held by the caller.
    int32_t takeDueFrameLocked();
    void returnVideoSlot(int32_t v);

    double elapsedLocked();
    double getTimeLocked();
    void resetClockLocked();
    void clearCodecState();

    KSysThread *thread = nullptr;
    KSysLock *lock = nullptr;
    std::atomic<bool> stopFlag{false};
    std::atomic<double> currentTime{0};
    int32_t frameNumber = 0;
    KSoundBase *sound = nullptr;
    bool audioStarted = false;
    KResource file;
    bool fileOpen = false;
    unsigned char *image = nullptr;
    size_t imageSize = 0;
    size_t imagePosition = 0;
    KVideo *alphaVideo = nullptr;
    bool isAlphaSource = false;
    bool loop = false;
    bool opened = false;
    bool videoNeedsData = false;
    bool audioNeedsData = false;
    std::atomic<bool> endOfData{false};
    std::atomic<bool> ended{false};
    bool pictureAvailable = false;
    std::atomic<int32_t> seekPosition{-1};
    KGraphic *graphic = nullptr;
    int32_t clockStart = -1;
    int32_t lastTick = -1;
    int32_t pauseStart = -1;

    ogg_sync_state sync{};
    ogg_stream_state videoStream{};
    ogg_stream_state audioStream{};
    theora_state theora{};
    theora_info theoraInfo{};
    theora_comment theoraComment{};
    vorbis_info vorbisInfo{};
    vorbis_comment vorbisComment{};
    vorbis_dsp_state vorbisDsp{};
    vorbis_block vorbisBlock{};
    bool codecInitialised = false;
    bool theoraDecoding = false;
    bool vorbisDecoding = false;
    int32_t videoHeaders = 0;
    int32_t audioHeaders = 0;

    int32_t ppLevel = 0;
    int32_t ppMaxLevel = 0;
    int32_t ppPending = 0;
    std::atomic<int32_t> displayedGeneration{0};
    std::atomic<int32_t> decodingGeneration{0};
    // The slot whose pixels are the decoder's current picture, converted
    // (decoding thread only); -1 when none is.
    int32_t convertedSlot = -1;
    std::atomic<double> loopLength{0};
    int32_t audioBytesDecoded = 0;
    int64_t audioPosition = 0;
    double duration = -1;
    int32_t frameCount = 0;

    VideoSlot videoSlots[kSlots];
    std::deque<int32_t> freeVideo, readyVideo;
    std::map<double, int32_t> timeIndex;
    std::map<int32_t, int32_t> frameIndex;
    float alphaContrast = 1.0f;
    float alphaBrightness = 0.0f;
    std::vector<uint32_t> alphaTable;
    int32_t framesDecoded = 0;
    int32_t framesDropped = 0;
    std::deque<int32_t> freeAudio, readyAudio;
    int32_t audioBufferSize = 0;
    AudioSlot audioSlots[kSlots];
    bool clockRunning = false;
    double audioOffset = 0;
    double seekOffset = 0;
    char fileName[260] = {};

    int32_t pictureWidth = 0, pictureHeight = 0, pictureX = 0, pictureY = 0;
    int32_t channels = 0, rate = 0;
    const uint32_t *shownPixels = nullptr;
};

// The audio output behind the sound device. A backend is opened with the
// output rate, the channel count and the function that fills its periods
// (signed 16-bit interleaved frames); start lets the pulls begin. Two kinds:
// SdlBackend (SDL's audio thread pulls, SdlBackend.h) and ManualBackend here,
// whose time moves only when its owner pulls, so tests are exact.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace dsnd {

using PullFunction = std::function<void(int16_t *out, int frames)>;

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool open(int rate, int channels, PullFunction pull) = 0;
    virtual bool start() = 0;
    // Stops the pulls; when it returns no pull runs or will run.
    virtual void close() = 0;
};

class ManualBackend : public Backend {
public:
    // A backend made to fail its open stands for a machine without a device.
    explicit ManualBackend(bool canOpen = true) : opens(canOpen) {}

    bool open(int rate, int channels, PullFunction pull) override;
    bool start() override;
    void close() override;

    // Mixes the next frames (silence while not open and started).
    std::vector<int16_t> pull(int frames);

    bool isOpen() const { return opened; }
    bool isStarted() const { return started; }
    int rate() const { return openRate; }
    int channels() const { return openChannels; }

private:
    bool opens;
    bool opened = false;
    bool started = false;
    int openRate = 0;
    int openChannels = 0;
    PullFunction pullFunction;
};

} // namespace dsnd

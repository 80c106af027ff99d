// Sound for the tests above the engine: the sound module started afresh on
// the hand-pulled backend without its thread, a game object so that the
// sample cache exists, the program folder pointed at a temporary data
// folder, and a recorder of the samples that were played. Everything is put
// back when the environment goes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestSupport.h"

class KGame;
class KSound;

namespace testsupport {

// Which samples of the game's sample cache were played: a played sample's
// voice stays playing on the hand-pulled backend until frames are pulled,
// so the recorder reads the voices' status and stops them again.
class PlayedSampleRecorder {
public:
    // The cache names (lower-cased) of the samples played since the last
    // take, in cache order; their voices are stopped, so that the next play
    // is seen afresh.
    std::vector<std::string> take();
    // The master volumes in force: (streams, samples).
    static std::pair<int32_t, int32_t> masters();
};

class SoundTestEnvironment {
public:
    SoundTestEnvironment();
    ~SoundTestEnvironment();
    SoundTestEnvironment(const SoundTestEnvironment &) = delete;
    SoundTestEnvironment &operator=(const SoundTestEnvironment &) = delete;

    // The path of a data name in the data folder, its folders created.
    std::string dataFile(const std::string &name);
    // A short mono 16-bit WAV under the data name; true when written.
    bool writeSample(const std::string &name);
    // Pulls the output and runs the stream pass until the stream has stopped
    // (at most a minute of sound); true when it stopped.
    static bool runUntilStopped(KSound *stream);

    TempDir dir;
    PlayedSampleRecorder played;

private:
    std::string savedDataPath;
    std::unique_ptr<KGame> game;
};

} // namespace testsupport

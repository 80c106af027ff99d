#include "tests/support/SoundTestEnvironment.h"

#include <cstdint>
#include <filesystem>

#include "engine/platform/KGame.h"
#include "engine/platform/sound/KManagedSampleList.h"
#include "engine/core/KMiscTools.h"
#include "engine/platform/sound/KSound.h"
#include "engine/platform/sound/KSoundModule.h"
#include "engine/platform/sound/dsound/Backend.h"
#include "engine/platform/sound/dsound/Device.h"

namespace testsupport {

namespace {

class SoundTestGame : public KGame {
public:
    const char *getTitle() override { return "Orvanta2"; }
    const char *getName() override { return "Orvanta2"; }
    const char *getPublisher() override { return "Pellorin"; }
    const char *getVersion() override { return "1.00"; }
    KWindowD3D9 *startUp() override { return nullptr; }
    void run() override {}
    void closeWindow(KWindowD3D9 *) override {}
};

dsnd::Backend *manualBackend() {
    return new dsnd::ManualBackend();
}

void restartSoundModule() {
    KSound::shutdownModule();
    KSound::setThreadEnabled(false);
    KSound::setBackendFactory(manualBackend);
}

void put16(std::string &out, uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put32(std::string &out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

} // namespace

std::pair<int32_t, int32_t> PlayedSampleRecorder::masters() {
    return {KSoundModule::streamMaster, KSoundModule::sampleMaster};
}

std::vector<std::string> PlayedSampleRecorder::take() {
    std::vector<std::string> names;
    KGame *game = KGame::getGame();
    if (!game) return names;
    for (KManagedSample *entry = game->samples.head; entry;
         entry = static_cast<KManagedSample *>(entry->next)) {
        bool played = false;
        for (int32_t i = 0; entry->sample && i < KSound::kMaxVoices; ++i) {
            dsnd::Buffer *voice = entry->sample->voice(i);
            uint32_t status = 0;
            if (!voice || voice->GetStatus(&status) != dsnd::DS_OK) continue;
            if (status & dsnd::DSBSTATUS_PLAYING) {
                played = true;
                voice->Stop();
            }
        }
        if (played) names.push_back(entry->name);
    }
    return names;
}

SoundTestEnvironment::SoundTestEnvironment() {
    restartSoundModule();
    savedDataPath = KMiscTools::getDataPath();
    KMiscTools::setDataPath(dir.path().c_str());
    game = std::make_unique<SoundTestGame>();
}

SoundTestEnvironment::~SoundTestEnvironment() {
    game->samples.releaseAll();
    game.reset();
    KManagedSampleList::sampleFactory = nullptr;
    KMiscTools::setDataPath(savedDataPath.c_str());
    restartSoundModule();
}

std::string SoundTestEnvironment::dataFile(const std::string &name) {
    std::filesystem::path path = std::filesystem::path(dir.path()) / name;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    return path.string();
}

bool SoundTestEnvironment::writeSample(const std::string &name) {
    const uint32_t frames = 441;
    std::string pcm;
    for (uint32_t i = 0; i < frames; ++i)
        put16(pcm, (i % 2) ? 1000 : static_cast<uint16_t>(-1000));
    std::string body = "fmt ";
    put32(body, 16);
    put16(body, 1);     // PCM
    put16(body, 1);     // mono
    put32(body, 44100); // rate
    put32(body, 88200); // bytes a second
    put16(body, 2);     // block
    put16(body, 16);    // bits
    body += "data";
    put32(body, static_cast<uint32_t>(pcm.size()));
    body += pcm;
    std::string file = "RIFF";
    put32(file, static_cast<uint32_t>(body.size() + 4));
    file += "WAVE" + body;
    return writeFile(dataFile(name), file);
}

bool SoundTestEnvironment::runUntilStopped(KSound *stream) {
    if (!stream || !KSound::directSound) return false;
    auto *backend = static_cast<dsnd::ManualBackend *>(KSound::directSound->backend());
    const int kStep = 4096;
    for (int pulled = 0; pulled < 60 * 44100; pulled += kStep) {
        if (!stream->isPlaying()) return true;
        backend->pull(kStep);
        KSound::runStreamPass();
    }
    return !stream->isPlaying();
}

} // namespace testsupport

#include "game/ui/widgets/SoundSystem.h"

#include <map>

#include "engine/platform/KGame.h"
#include "engine/platform/sound/KManagedSampleList.h"
#include "engine/core/KMiscTools.h"
#include "engine/platform/sound/KSound.h"
#include "game/framework/NameRegistry.h"

namespace {

struct MusicFade {
    float volume = 100.0f;
    int32_t target = 100;
    // Off while negative.
    int32_t framesLeft = -1;
};

// Streams are owned through plain pointers: nothing here may delete a KSound
// during static destruction, after the sound module has closed at exit.
struct SoundState {
    KSound *fallback = nullptr;
    bool suspended = false;
    std::map<std::string, KSound *> streams;
    std::map<std::string, std::string> files;
    std::string current;
    std::deque<std::string> queue;
    bool repeat = false;
    MusicFade fade;
};

SoundState &State() {
    static SoundState state;
    return state;
}

void DeleteStream(KSound *stream) {
    stream->unload();
    delete stream;
}

} // namespace

void SoundSystem::Init() {
    SoundState &state = State();
    if (!state.fallback) state.fallback = new KSound();
}

bool SoundSystem::HasDevice() {
    return KSound::directSound != nullptr;
}

void SoundSystem::SuspendAll() {
    State().suspended = true;
    KSound::suspendAll();
}

void SoundSystem::ResumeAll() {
    State().suspended = false;
    KSound::resumeAll();
}

void SoundSystem::SetVolumes(int32_t streamVolume, int32_t sampleVolume) {
    KSound::setMasterVolumes(streamVolume, sampleVolume);
}

void SoundSystem::FadeMusic(int32_t targetVolume, int32_t frames) {
    MusicFade &fade = State().fade;
    fade.target = targetVolume;
    fade.framesLeft = frames;
}

KManagedSampleList *SoundSystem::GetSampleList() {
    KGame *game = KGame::getGame();
    return game ? &game->samples : nullptr;
}

KSound *SoundSystem::LoadSample(std::string fileName, int32_t volume, bool loop, int32_t voices) {
    KSound *sample = nullptr;
    if (KManagedSampleList *samples = GetSampleList()) {
        // Registered before every look-up, so the cache makes KSound objects
        // whoever set its factory last.
        KSound::registerSampleFactory();
        // The cache resolves the data name itself: a name that would leave
        // the data loads nothing.
        sample = samples->getSample(fileName.c_str(), volume, loop, voices);
        if (!sample) NameRegistry::NoteFailedLookup("file", fileName);
    }
    return sample ? sample : State().fallback;
}

void SoundSystem::ReleaseSample(KSound *sample) {
    if (!sample) return;
    if (KManagedSampleList *samples = GetSampleList()) samples->releaseSample(sample);
}

void SoundSystem::UnloadSample(const std::string &fileName) {
    if (KManagedSampleList *samples = GetSampleList()) samples->releaseSampleByName(fileName.c_str());
}

KSound *SoundSystem::PlaySample(std::string fileName, int32_t volume, bool loop, int32_t voices) {
    KSound *sample = LoadSample(std::move(fileName), volume, loop, voices);
    if (sample) sample->playSample();
    return sample;
}

void SoundSystem::LoadMusic(std::string musicName, std::string fileName) {
    auto *stream = new KSound();
    // Music names come from data: one that would leave the data resolves to
    // the empty path, which loads nothing.
    if (!stream->loadStream(KMiscTools::resolveDataName(fileName.c_str()))) {
        delete stream;
        return;
    }
    SoundState &state = State();
    // A name loaded again replaces its stream; the old one would otherwise
    // be lost while it may still be playing.
    auto found = state.streams.find(musicName);
    if (found != state.streams.end()) DeleteStream(found->second);
    state.streams[musicName] = stream;
    state.files[musicName] = std::move(fileName);
}

void SoundSystem::UnloadMusic(const std::string &musicName) {
    SoundState &state = State();
    auto found = state.streams.find(musicName);
    if (found == state.streams.end()) return;
    DeleteStream(found->second);
    state.streams.erase(found);
}

void SoundSystem::UnloadAllMusic() {
    SoundState &state = State();
    for (auto &entry : state.streams)
        DeleteStream(entry.second);
    state.streams.clear();
    state.files.clear();
}

void SoundSystem::StopMusic(const std::string &musicName) {
    SoundState &state = State();
    if (KSound *stream = GetMusic(musicName)) stream->stopStream();
    // Also for a current name whose reload failed: it has no stream, and it
    // is no longer the current music either.
    if (musicName == state.current) state.current.clear();
}

void SoundSystem::ClearMusicQueue(bool repeat) {
    SoundState &state = State();
    state.queue.clear();
    state.repeat = repeat;
}

void SoundSystem::QueueMusic(const std::string &musicName) {
    State().queue.push_back(musicName);
}

bool SoundSystem::PlayMusic(std::string musicName, bool loop) {
    SoundState &state = State();
    if (!state.current.empty()) StopMusic(std::string(state.current));
    KSound *stream = GetMusic(musicName);
    if (!stream) return false;
    bool ok = stream->playStream(loop);
    if (!ok) {
        // The audio device may have been lost: load the file afresh and try
        // once more. A reload that records no stream leaves nothing to play.
        auto file = state.files.find(musicName);
        std::string fileName = file != state.files.end() ? file->second : std::string();
        UnloadMusic(musicName);
        LoadMusic(musicName, fileName);
        stream = GetMusic(musicName);
        ok = stream && stream->playStream(loop);
    }
    state.current = std::move(musicName);
    return ok;
}

void SoundSystem::Update() {
    SoundState &state = State();
    if (state.suspended || state.current.empty()) return;

    // A current name without a stream (its reload failed) counts as ended.
    KSound *stream = GetMusic(state.current);
    if (!state.queue.empty() && !(stream && stream->isPlaying())) {
        if (state.repeat) state.queue.push_back(state.current);
        std::string next = state.queue.front();
        PlayMusic(next, !state.repeat);
        state.queue.pop_front();
        stream = GetMusic(state.current);
    }

    MusicFade &fade = state.fade;
    if (fade.framesLeft < 0 || !stream) return;
    // With k frames left the volume covers 1/k of the remaining distance; on
    // the last one it lands on the target exactly rather than by rounding.
    if (fade.framesLeft <= 1)
        fade.volume = static_cast<float>(fade.target);
    else
        fade.volume -= (fade.volume - static_cast<float>(fade.target)) / static_cast<float>(fade.framesLeft);
    stream->setVolume(static_cast<int32_t>(fade.volume));
    fade.framesLeft--;
}

void SoundSystem::Release() {
    SoundState &state = State();
    if (!state.current.empty()) StopMusic(std::string(state.current));
    UnloadAllMusic();
    if (KManagedSampleList *samples = GetSampleList()) samples->releaseAll();
}

KSound *SoundSystem::GetFallbackSound() {
    return State().fallback;
}

bool SoundSystem::IsSuspended() {
    return State().suspended;
}

KSound *SoundSystem::GetMusic(const std::string &musicName) {
    SoundState &state = State();
    auto found = state.streams.find(musicName);
    return found != state.streams.end() ? found->second : nullptr;
}

const std::string &SoundSystem::GetCurrentMusic() {
    return State().current;
}

const std::deque<std::string> &SoundSystem::GetMusicQueue() {
    return State().queue;
}

bool SoundSystem::GetRepeat() {
    return State().repeat;
}

float SoundSystem::GetFadeVolume() {
    return State().fade.volume;
}

bool SoundSystem::IsFading() {
    return State().fade.framesLeft >= 0;
}

void SoundSystem::ResetState() {
    if (State().suspended) ResumeAll();
    Release();
    SoundState &state = State();
    delete state.fallback;
    state = SoundState();
}

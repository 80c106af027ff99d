// ViewBuilding's soundscape. Counts are frames of the screen's update, which
// runs only while the screen is the top view: a chat or popup above it pauses
// the queue and the incidentals, while the loop plays on.
#include "engine/platform/sound/KSound.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/SoundSystem.h"
#include "game/ui/screens/city/ViewBuilding.h"

namespace {

constexpr int32_t kAmbienceVolume = 100;
constexpr int32_t kAmbienceVoices = 1;
constexpr int32_t kQueueGapMin = 100;
constexpr int32_t kQueueGapMax = 300;
constexpr int32_t kFirstGapSpread = 200;

// Random below n, for n above 0.
int32_t RandomBelow(int32_t n) {
    return TessalyExtensions::Rand() % n;
}

int32_t IncidentalPeriod(const IncidentalSound &sound) {
    if (sound.minimum < sound.maximum) return sound.minimum + RandomBelow(sound.maximum - sound.minimum);
    return sound.minimum;
}

} // namespace

void ViewBuilding::ResetAmbience() {
    queueGapMin = kQueueGapMin;
    queueGapMax = kQueueGapMax;
    queueCountdown = kQueueGapMin + RandomBelow(kFirstGapSpread);
    ambienceLoop = nullptr;
    ambienceQueue.clear();
    ambienceBag.clear();
    incidentalSounds.clear();
}

void ViewBuilding::initAmbienceLoop(const std::string &file) {
    // A second loop replaces the first rather than leaving it playing with
    // no owner.
    if (ambienceLoop) {
        ambienceLoop->stopSample();
        SoundSystem::ReleaseSample(ambienceLoop);
    }
    ambienceLoop = SoundSystem::LoadSample(file, kAmbienceVolume, true, kAmbienceVoices);
    if (ambienceLoop) ambienceLoop->playSample();
}

void ViewBuilding::initAmbienceQueue(const std::string &file) {
    ambienceQueue.push_back(SoundSystem::LoadSample(file, kAmbienceVolume, false, kAmbienceVoices));
}

void ViewBuilding::initAmbienceIncidental(const std::string &key, const std::string &file, int32_t minimum,
                                          int32_t maximum) {
    IncidentalSound &sound = incidentalSounds[key];
    // The replaced record gives its reference back.
    if (sound.sample) {
        sound.sample->stopSample();
        SoundSystem::ReleaseSample(sound.sample);
    }
    sound.sample = SoundSystem::LoadSample(file, kAmbienceVolume, false, kAmbienceVoices);
    sound.minimum = minimum;
    sound.maximum = maximum;
    sound.countdown = IncidentalPeriod(sound);
}

void ViewBuilding::UpdateAmbience() {
    for (auto &entry : incidentalSounds) {
        IncidentalSound &sound = entry.second;
        if (!sound.sample || sound.maximum <= 0) continue;
        if (sound.countdown > 0) {
            --sound.countdown;
            continue;
        }
        sound.sample->playSample();
        sound.countdown = IncidentalPeriod(sound);
    }

    if (ambienceQueue.empty()) return;
    if (queueCountdown > 0) {
        --queueCountdown;
        return;
    }
    if (ambienceBag.empty()) ambienceBag = ambienceQueue;
    const auto index = static_cast<size_t>(RandomBelow(static_cast<int32_t>(ambienceBag.size())));
    if (KSound *sample = ambienceBag[index]) sample->playSample();
    ambienceBag.erase(ambienceBag.begin() + static_cast<std::ptrdiff_t>(index));
    queueCountdown = queueGapMin + RandomBelow(queueGapMax - queueGapMin);
}

void ViewBuilding::StopAmbience() {
    for (auto &entry : incidentalSounds) {
        IncidentalSound &sound = entry.second;
        if (!sound.sample) continue;
        sound.sample->stopSample();
        SoundSystem::ReleaseSample(sound.sample);
        sound.sample = nullptr;
    }
    if (ambienceLoop) {
        // Stopped here too: the fallback sample and samples outside the cache
        // are not freed by the release.
        ambienceLoop->stopSample();
        SoundSystem::ReleaseSample(ambienceLoop);
        ambienceLoop = nullptr;
    }
    for (KSound *sample : ambienceQueue) {
        if (!sample) continue;
        sample->stopSample();
        SoundSystem::ReleaseSample(sample);
    }
    ambienceQueue.clear();
    ambienceBag.clear();
}

// ViewBuilding's soundscape. Counts are frames of the screen's update, which
// runs only while the screen is the top view: a chat or popup above it pauses
// the queue and the incidentals, while the loop plays on. Which sounds a
// building plays is data: its "ambience" list beside its scene.
#include "engine/platform/sound/KSound.h"
#include "game/framework/Debug.h"
#include "game/framework/GameData.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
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

bool ViewBuilding::ReadAmbience(const std::string &id, std::vector<AmbienceEntry> &entries) {
    entries.clear();
    XMLData *scenes = g_gameData ? g_gameData->GetChild("scenes") : nullptr;
    XMLData *list = scenes ? scenes->GetChildWithProperty("ambience", "name", id.c_str()) : nullptr;
    if (!list) {
        DebugPrint(kChannelWarning, "ViewBuilding: no ambience list for '%s'", id.c_str());
        return false;
    }
    for (int i = 0; i < list->GetChildCount(); ++i) {
        XMLData *line = list->ChildAt(i);
        AmbienceEntry entry;
        const std::string tag = line->GetName();
        if (tag == "loop") {
            entry.kind = AmbienceEntry::Kind::Loop;
        } else if (tag == "queue") {
            entry.kind = AmbienceEntry::Kind::Queue;
        } else if (tag == "incidental") {
            entry.kind = AmbienceEntry::Kind::Incidental;
            entry.key = line->HasProperty("key") ? line->GetProperty("key") : std::string();
            entry.minimum = kIncidentalMin;
            entry.maximum = kIncidentalMax;
            if (line->HasProperty("minimum")) line->GetPropertyInt("minimum", entry.minimum);
            if (line->HasProperty("maximum")) line->GetPropertyInt("maximum", entry.maximum);
        } else {
            DebugPrint(kChannelWarning, "ViewBuilding: the ambience of '%s' has a <%s>, which plays nothing", id.c_str(),
                       tag.c_str());
            continue;
        }
        entry.file = line->HasProperty("file") ? line->GetProperty("file") : std::string();
        if (entry.file.empty() || (entry.kind == AmbienceEntry::Kind::Incidental && entry.key.empty())) {
            DebugPrint(kChannelWarning, "ViewBuilding: a <%s> of the ambience of '%s' lacks its file or key", tag.c_str(),
                       id.c_str());
            continue;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

void ViewBuilding::initAmbience(const std::string &id) {
    std::vector<AmbienceEntry> entries;
    ReadAmbience(id, entries);
    for (const AmbienceEntry &entry : entries) {
        switch (entry.kind) {
        case AmbienceEntry::Kind::Loop:
            initAmbienceLoop(entry.file);
            break;
        case AmbienceEntry::Kind::Queue:
            initAmbienceQueue(entry.file);
            break;
        case AmbienceEntry::Kind::Incidental:
            initAmbienceIncidental(entry.key, entry.file, entry.minimum, entry.maximum);
            break;
        }
    }
}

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

#include "engine/core/KManagedSampleList.h"

#include <cstring>

#include "engine/core/KGame.h"
#include "engine/platform/KSound.h"

KSound *(*KManagedSampleList::sampleFactory)() = nullptr;

namespace {

void destroy(KManagedSample *entry) {
    delete entry->sample;
    delete entry;
}

} // namespace

KSound *KManagedSampleList::getSample(const char *fileName, int32_t volume, bool looping, int32_t voices) {
    lock.lock();
    if (KManagedSample *found = findByName(fileName)) {
        found->refCount++;
        lock.unlock();
        return found->sample;
    }

    KSound *sample = sampleFactory ? sampleFactory() : nullptr;
    if (!sample) {
        lock.unlock();
        return nullptr;
    }
    auto *entry = new KManagedSample();
    std::memcpy(entry->nameBuffer, keyBuffer, sizeof entry->nameBuffer);
    entry->refCount = 1;
    entry->sample = sample;

    // The file is opened under the name as given; only the key is lower-cased.
    char path[kNameSize];
    KGame::makeAbsolutePath(path, fileName, baseFolder);
    if (!sample->loadSample(path, volume, looping, voices)) {
        const char *extension = std::strrchr(keyBuffer, '.');
        const char *twin = nullptr;
        if (extension && std::strcmp(extension, ".ogg") == 0) twin = ".wav";
        if (extension && std::strcmp(extension, ".wav") == 0) twin = ".ogg";
        char *dot = std::strrchr(path, '.');
        bool loaded = false;
        if (twin && dot && static_cast<size_t>(dot - path) + 4 < kNameSize) {
            std::memcpy(dot, twin, 5);
            loaded = sample->loadSample(path, volume, looping, voices);
        }
        if (!loaded) {
            destroy(entry);
            lock.unlock();
            return nullptr;
        }
    }

    fileEntry(entry);
    lock.unlock();
    return sample;
}

void KManagedSampleList::releaseSample(KSound *sample) {
    if (KManagedSample *gone = releaseFirst([sample](KManagedSample *entry) { return entry->sample == sample; }))
        destroy(gone);
}

void KManagedSampleList::releaseSampleByName(const char *fileName) {
    if (KManagedSample *gone = releaseNamed(fileName)) destroy(gone);
}

void KManagedSampleList::releaseAll() {
    for (;;) {
        lock.lock();
        KManagedSample *entry = head;
        if (!entry) {
            lock.unlock();
            return;
        }
        remove(entry);
        nameTable.remove(entry);
        lock.unlock();
        entry->refCount = 0;
        destroy(entry);
    }
}

#include "engine/platform/sound/KManagedSampleList.h"

#include <cstring>
#include <string>

#include "engine/core/KMiscTools.h"
#include "engine/platform/sound/KSound.h"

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
    // Sample names come from data: one that would leave the data folders
    // (absolute, "..", a drive letter) opens nothing.
    if (!KMiscTools::isSafeDataName(fileName)) {
        KMiscTools::logLine("Sound: refused sample name '%s'", fileName ? fileName : "");
        destroy(entry);
        lock.unlock();
        return nullptr;
    }
    std::string path;
    if (baseFolder[0]) {
        // Cut to a name buffer, as the game's own paths are.
        path = KMiscTools::makeAbsolutePath(fileName, baseFolder);
        if (path.size() > kNameSize - 1) path.resize(kNameSize - 1);
    } else {
        path = KMiscTools::resolveDataName(fileName);
    }
    if (!sample->loadSample(path.c_str(), volume, looping, voices)) {
        const char *extension = std::strrchr(keyBuffer, '.');
        const char *twin = nullptr;
        if (extension && std::strcmp(extension, ".ogg") == 0) twin = ".wav";
        if (extension && std::strcmp(extension, ".wav") == 0) twin = ".ogg";
        size_t dot = path.rfind('.');
        bool loaded = false;
        if (twin && dot != std::string::npos) {
            path.replace(dot, std::string::npos, twin);
            loaded = sample->loadSample(path.c_str(), volume, looping, voices);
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

#include "engine/platform/KSound.h"

#include "engine/core/KManagedSampleList.h"
#include "engine/core/KResource.h"

bool KSound::loadSample(const char *path, int32_t, bool, int32_t) {
    KResource file;
    return file.openResource(path) == K_RES_OK;
}

void KSound::playSample() {}

void KSound::registerSampleFactory() {
    KManagedSampleList::sampleFactory = createSampleObject;
}

KSound *KSound::createSampleObject() {
    return new KSound();
}

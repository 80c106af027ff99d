#include "game/gui/Draw.h"

#include <cstdlib>
#include <map>
#include <string>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "engine/core/KResource.h"
#include "game/framework/Debug.h"

namespace {
std::map<std::string, Draw::ImageData> mapName2Data;
}

KGraphic *Draw::GetImage(const char *fileName, bool useCopyName, const char *copyName, bool) {
    const char *name = useCopyName ? copyName : fileName;
    ImageData &data = mapName2Data[name ? name : ""];
    data.refCount++;
    return data.graphic;
}

Draw::ImageData *Draw::FindData(const char *name) {
    auto found = mapName2Data.find(name ? name : "");
    return found == mapName2Data.end() ? nullptr : &found->second;
}

void Draw::ReleaseImage(const char *name) {
    auto found = mapName2Data.find(name ? name : "");
    if (found == mapName2Data.end()) return;
    if (--found->second.refCount <= 0) mapName2Data.erase(found);
}

void Draw::ReleaseAll() {
    mapName2Data.clear();
}

void Draw::LoadImageData(KImage *image, const char *fileName) {
    if (!image || !fileName) return;
    // Names come from data: one that points outside the data folder resolves
    // to the empty text, which reads nothing.
    std::string path = KMiscTools::resolveDataName(fileName);
    unsigned char *bytes = nullptr;
    size_t size = 0;
    if (path.empty() || !KResource::loadResource(path.c_str(), &bytes, &size)) {
        DebugPrint(2, "Unable to load raw data for '%s'\n", fileName);
        return;
    }
    image->decodeImage(KImage::detectFormat(fileName), bytes, size);
    std::free(bytes);
}

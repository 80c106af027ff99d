#include "game/gui/Draw.h"

#include <map>
#include <string>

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

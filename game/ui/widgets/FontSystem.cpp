#include "game/ui/widgets/FontSystem.h"

#include <map>

#include "engine/core/KMiscTools.h"
#include "engine/platform/text/KTrueText.h"
#include "game/framework/Debug.h"

namespace {
// By "file_size", in key order. Plain pointers, deleted by Release only: a
// face deleted by the map's own destructor at exit would outlive FreeType.
std::map<std::string, KTrueText *> fonts;
} // namespace

void FontSystem::DEBUG_correctFontSize(int32_t &size) {
    int32_t corrected = size;
    if (size >= 28 && size <= 32)
        corrected = 27;
    else if (size == 40 || size == 41)
        corrected = 39;
    else if (size == 48)
        corrected = 47;
    if (corrected == size) return;
    DebugPrint(
        kChannelDebug, "***WARNING: DEBUG_correctFontSize has fixed a font size %i to %i... waiting for Tessaly fix!\n",
        size, corrected);
    size = corrected;
}

KTrueText *FontSystem::GetFontWithSize(const std::string &fileName, int32_t size) {
    KTrueText *&font = fonts[fileName + "_" + std::to_string(size)];
    if (!font) {
        DebugPrint(kChannelDebug, "FontSystem::GetFontWithSize()  Creating new font instance of %s with size %i\n",
                   fileName.c_str(), size);
        // A name from data that would leave the data folder resolves to the
        // empty text, which opens nothing.
        std::string path = KMiscTools::resolveDataName(fileName.c_str());
        font = new KTrueText(path.c_str());
    }
    font->setHeightPix(size);
    return font;
}

void FontSystem::Release() {
    DebugPrint(kChannelDebug, "FontSystem::Release()  Releasing memory for fonts\n");
    for (const auto &[key, font] : fonts) {
        DebugPrint(kChannelDebug, "   Releasing size %s\n", key.c_str());
        delete font;
    }
    fonts.clear();
}

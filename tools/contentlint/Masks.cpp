#include "tools/contentlint/Masks.h"

#include <vector>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KGraphicD3D9.h"
#include "game/framework/RGB.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/Draw.h"

namespace contentlint {

namespace {

const char kMaskFolder[] = "images/masks/";
const char kRoomWallFolder[] = "images/masks/rooms/";
const char kCacheName[] = "contentlint#mask";

int byteOf(uint32_t pixel, int i) {
    return static_cast<int>((pixel >> (8 * i)) & 0xFF);
}

uint32_t pixelOf(const RGB &colour, int alpha) {
    return KImage::packPixel(static_cast<uint8_t>(colour.r), static_cast<uint8_t>(colour.g),
                             static_cast<uint8_t>(colour.b), static_cast<uint8_t>(alpha));
}

// The colour sets of every palette: <assets><asset><palette><color rgb0..3>.
void paletteSets(const std::filesystem::path &folder, std::vector<RGB4> &sets) {
    XMLData document;
    if (!document.Load((folder / "assets.dat").string().c_str(), false)) return;
    for (XMLData *top = document.FirstChild(); top; top = document.NextChild())
        for (XMLData *asset = top->FirstChild(); asset; asset = top->NextChild()) {
            XMLData *palette = asset->GetChild("palette");
            if (!palette) continue;
            for (XMLData *colour = palette->FirstChild(); colour; colour = palette->NextChild()) {
                RGB4 set = RGB4::ReadFromXML(colour);
                bool known = false;
                for (const RGB4 &other : sets)
                    known = known || other == set;
                if (!known) sets.push_back(set);
            }
        }
}

// Recolours the cached mask with one set; false (and a finding) at the
// first pixel that comes out wrong.
bool recolours(const std::string &name, const KImage &raw, KGraphic *source, const RGB4 &set, bool seen[4],
               Report &report) {
    KGraphicD3D9 target;
    Draw::RecolorImage(&target, source, set, nullptr);
    if (!target.pixelCopy) {
        report.error(name, 1, "Draw::RecolorImage makes no picture of the mask");
        return false;
    }
    const size_t count = size_t(raw.width) * size_t(raw.height);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t pixel = raw.pixels[i];
        const int weights[4] = {byteOf(pixel, 0), byteOf(pixel, 1), byteOf(pixel, 2), 255 - byteOf(pixel, 3)};
        int used = 0, only = 0;
        for (int k = 0; k < 4; ++k)
            if (weights[k] > 0) {
                ++used;
                only = k;
            }
        const uint32_t result = target.pixelCopy[i];
        // Spelled out only for a finding: the check visits every pixel of
        // every mask once per colour set.
        const auto where = [&] {
            return " at (" + std::to_string(i % size_t(raw.width)) + ", " + std::to_string(i / size_t(raw.width)) +
                   ")";
        };
        if (used == 0 && byteOf(result, 3) != 0) {
            report.error(name, 1, "opaque black does not stay empty when recoloured" + where());
            return false;
        }
        if (used == 1) {
            if (result != pixelOf(set.rgb[only], weights[only])) {
                report.error(name, 1,
                             "a pixel weighing colour " + std::to_string(only) +
                                 " alone does not take that colour of the set" + where());
                return false;
            }
            seen[only] = true;
        }
    }
    return true;
}

} // namespace

void checkMasks(const std::filesystem::path &folder, const std::set<std::string> &files, Report &report) {
    std::vector<RGB4> sets = {RGB4(RGB(200, 40, 40), RGB(40, 160, 60), RGB(30, 60, 210), RGB(240, 200, 30))};
    bool palettesRead = false;
    const std::string savedPath = KMiscTools::getDataPath();
    std::error_code error;
    KMiscTools::setDataPath(std::filesystem::absolute(folder, error).lexically_normal().string().c_str());
    for (auto it = files.lower_bound(kMaskFolder); it != files.end() && it->rfind(kMaskFolder, 0) == 0;
         ++it) {
        const std::string &name = *it;
        if (KImage::detectFormat(name.c_str()) < 0) continue;
        if (!palettesRead) {
            paletteSets(folder, sets);
            palettesRead = true;
        }
        auto *raw = new KImage;
        Draw::LoadImageData(raw, name.c_str());
        if (!raw->pixels || raw->width <= 0 || raw->height <= 0) {
            delete raw;
            report.error(name, 1, "the game's image cache cannot read the mask");
            continue;
        }
        // The cache owns the source graphic and its kept pixels.
        KGraphic *source = Draw::CreateImage(new KGraphicD3D9, kCacheName);
        Draw::FindData(kCacheName)->rawImage = raw;
        bool seen[4] = {false, false, false, false};
        bool faithful = true;
        for (const RGB4 &set : sets)
            if (!recolours(name, *raw, source, set, seen, report)) {
                faithful = false;
                break;
            }
        // A home's walls are painted in two colours: the wall and the band
        // below it.
        const int colours = name.rfind(kRoomWallFolder, 0) == 0 ? 2 : 4;
        for (int k = 0; k < colours && faithful; ++k)
            if (!seen[k])
                report.error(name, 1,
                             "the mask never shows colour " + std::to_string(k) +
                                 " of its set (no pixel weighs it alone)");
        Draw::ReleaseImage(kCacheName);
    }
    Draw::ReleaseAll();
    KMiscTools::setDataPath(savedPath.c_str());
}

} // namespace contentlint

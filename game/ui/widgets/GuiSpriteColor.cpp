#include "game/ui/widgets/GuiSpriteColor.h"

#include <algorithm>

#include "engine/core/KImage.h"
#include "engine/platform/rendering/KGraphic.h"
#include "engine/platform/rendering/KRenderer.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/Draw.h"

GuiSpriteColor::GuiSpriteColor(KUIElement *parentElement, int32_t frameCycles, bool keepBright, XMLData *node)
    : GuiSprite(parentElement, frameCycles, false), brightSet(keepBright) {
    addClassTag("GuiSpriteColor");
    if (node) InitWithXML(node);
}

GuiSpriteColor::~GuiSpriteColor() {
    ReplaceFrameGraphics({});
    setGraphic(nullptr, 0, 0, 0, 0, nullptr);
    for (KGraphic *source : takenSources)
        Draw::ReleaseImage(source);
    for (KGraphic *graphic : ownedGraphics)
        delete graphic;
    takenSources.clear();
    ownedGraphics.clear();
    sources.clear();
    normals.clear();
    brights.clear();
}

void GuiSpriteColor::InitWithXML(XMLData *node) {
    GuiSprite::InitWithXML(node);
    if (!node || !node->HasProperty("rgb0")) return;
    RGB4 colours;
    const char *keys[4] = {"rgb0", "rgb1", "rgb2", "rgb3"};
    for (int i = 0; i < 4; ++i)
        if (node->HasProperty(keys[i])) colours.rgb[i] = RGB::FromHexString(node->GetProperty(keys[i]));
    SetColors(colours, 0);
}

void GuiSpriteColor::AddFrame(const char *fileName, int32_t count, bool, int32_t minAlpha) {
    if (!fileName) return;
    KGraphic *source = Draw::GetImage(fileName, false, nullptr, true);
    // Without a mask there is nothing to paint: no slot and no graphics.
    if (!source) return;
    takenSources.push_back(source);
    if (!HasHitMask() && minAlpha >= 1) {
        KImage pixels;
        Draw::LoadImageData(&pixels, fileName);
        SetHitMask(Draw::MakeAlphaMask(&pixels, minAlpha, 24));
    }
    const auto newGraphic = [this]() {
        KGraphic *graphic = KRenderer::newGraphicForRenderer();
        if (graphic) {
            graphic->setSmoothFilter(true);
            ownedGraphics.push_back(graphic);
        }
        return graphic;
    };
    KGraphic *normal = newGraphic();
    KGraphic *bright = brightSet ? newGraphic() : nullptr;
    if (!normal || (brightSet && !bright)) return;

    if (sources.empty()) {
        const auto w = TessalyExtensions::TruncateToInt32(source->getWidth());
        const auto h = TessalyExtensions::TruncateToInt32(source->getHeight());
        setSize(static_cast<float>(w), static_cast<float>(h));
        setGraphic(normal, 0, 0, static_cast<float>(w), static_cast<float>(h), GetHitMask());
    }
    for (int32_t i = 0; i < count; ++i) {
        sources.push_back(source);
        normals.push_back(normal);
        if (brightSet) brights.push_back(bright);
    }
    ShowCurrentSet();
}

void GuiSpriteColor::ShowCurrentSet() {
    ReplaceFrameGraphics(brightSet && brightShown ? brights : normals);
}

void GuiSpriteColor::SetColors(RGB4 colours, int32_t percent) {
    if (percent > 0)
        for (RGB &colour : colours.rgb)
            colour = ShadeColor(colour, percent, 0, 0);
    for (size_t i = 0; i < sources.size(); ++i)
        Draw::RecolorImage(normals[i], sources[i], colours, brightSet ? brights[i] : nullptr);
}

void GuiSpriteColor::SetColor(int32_t r, int32_t g, int32_t b, int32_t percent) {
    SetColor(RGB(r, g, b), percent);
}

void GuiSpriteColor::SetColor(RGB colour, int32_t percent) {
    SetColors(RGB4(colour, colour, colour, colour), percent);
}

void GuiSpriteColor::ShowBright(bool on) {
    if (!brightSet || on == brightShown) return;
    brightShown = on;
    ShowCurrentSet();
}

RGB GuiSpriteColor::ShadeColor(RGB colour, int32_t percent, int32_t floor, int32_t grey) {
    const int32_t m = std::max({colour.r, colour.g, colour.b});
    const int32_t d = percent * 255 / 100;
    if (m - d < floor) percent += m * 100 / 255;
    // m above 0 as well: a negative floor must not divide by zero.
    if (m > floor && m > 0)
        return RGB((colour.r * 255 / m) * percent / 100, (colour.g * 255 / m) * percent / 100,
                   (colour.b * 255 / m) * percent / 100);
    if (grey > 0) {
        const int32_t level = percent * 255 / 100 + grey;
        return RGB(level, level, level);
    }
    return RGB(0, 0, 0);
}

// GuiSpriteColor: a sprite painted at run time from colour masks. Each
// frame file is a mask whose red, green, blue and inverted alpha say how
// much of each of four colours goes into a pixel; the sprite shows its own
// graphics recoloured from the masks, and optionally keeps a lighter set
// it can switch to for a highlight.
//  - Masks are shared from the image cache with their raw pixels; the
//    painted graphics are the sprite's own.
//  - New frames stay blank until colours are given (by SetColors, SetColor
//    or "rgb0".."rgb3" in the node).
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "game/framework/RGB.h"
#include "game/ui/widgets/GuiSprite.h"

class GuiSpriteColor : public GuiSprite {
public:
    GuiSpriteColor(KUIElement *parentElement, int32_t frameCycles, bool keepBright, XMLData *node);
    ~GuiSpriteColor() override;

    void InitWithXML(XMLData *node) override;
    // The make-copy flag is ignored: masks are always shared. (The base's
    // AddFramesByPattern adds its frames through this.)
    void AddFrame(const char *fileName, int32_t count, bool makeCopy, int32_t minAlpha) override;

    // A percent above 0 first shades each colour to that brightness.
    void SetColors(RGB4 colours, int32_t percent);
    void SetColor(int32_t r, int32_t g, int32_t b, int32_t percent);
    void SetColor(RGB colour, int32_t percent);
    // Only with the bright set kept.
    void ShowBright(bool on);
    bool IsBrightShown() const { return brightShown; }

    // The colour with its hue kept and its largest component brought to
    // about 255 * percent / 100; dark colours get more.
    static RGB ShadeColor(RGB colour, int32_t percent, int32_t floor, int32_t grey);

    const std::vector<KGraphic *> &GetNormals() const { return normals; }
    const std::vector<KGraphic *> &GetBrights() const { return brights; }

private:
    void ShowCurrentSet();

    std::vector<KGraphic *> sources;
    std::vector<KGraphic *> normals;
    std::vector<KGraphic *> brights;
    bool brightShown = false;
    bool brightSet = false;
    // What the destructor gives back: one cache reference per mask taken,
    // and each painted graphic once however many slots it fills.
    std::vector<KGraphic *> takenSources;
    std::vector<KGraphic *> ownedGraphics;
};

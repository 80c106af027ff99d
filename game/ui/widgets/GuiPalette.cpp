#include "game/ui/widgets/GuiPalette.h"

#include <cmath>

#include "engine/core/KImage.h"
#include "engine/platform/rendering/KGraphic.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiSpriteColor.h"

GuiPalette::GuiPalette(KUIElement *parentElement, XMLData *node) : KUIElement(parentElement) {
    addClassTag("GuiPalette");
    if (node) InitWithXML(node);
}

KUIElement *GuiPalette::Construct(KUIElement *parent, XMLData *node) {
    return new GuiPalette(parent, node);
}

void GuiPalette::RegisterFactoryRow() {
    GuiFactory::Register("palette", Construct);
}

void GuiPalette::InitWithXML(XMLData *node) {
    if (!node) return;
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    const auto intOf = [node](const char *key) {
        return node->HasProperty(key) ? TessalyExtensions::ParseInt(node->GetProperty(key)) : 0;
    };
    setPosition(static_cast<float>(intOf("offsetX")), static_cast<float>(intOf("offsetY")));
    if (XMLData *child = node->GetChildWithProperty("sprite", "name", "colors")) {
        colors = new GuiSprite(this, child);
        setSize(colors->getWidth(), colors->getHeight());
    }
    colorChoiceFrame = nullptr;
    if (XMLData *child = node->GetChildWithProperty("sprite", "name", "colorChoiceFrame")) {
        colorChoiceFrame = new GuiSprite(this, child);
        colorChoiceFrame->setVisible(false, false);
    }
    frameColor = nullptr;
    if (XMLData *child = node->GetChildWithProperty("spritecolor", "name", "frameColor")) {
        frameColor = new GuiSpriteColor(this, 0, false, child);
        frameColor->setVisible(false, false);
    }
    setEnabled(true);
    setInteractive(true);
}

void GuiPalette::onDown() {
    KUIElement::onDown();
    onCurrentlyDown();
}

void GuiPalette::onCurrentlyDown() {
    if (!colors) return;
    float originX = 0.0f;
    float originY = 0.0f;
    colors->localToWindow(0.0f, 0.0f, &originX, &originY);
    const int32_t gameX = ScreenGeometry::ScreenToGameX(TessalyExtensions::TruncateToInt32(originX));
    const int32_t gameY = ScreenGeometry::ScreenToGameY(TessalyExtensions::TruncateToInt32(originY));
    int32_t pickX = ScreenGeometry::GetMouseX() - gameX;
    int32_t pickY = ScreenGeometry::GetMouseY() - gameY;
    const float w = colors->getWidth();
    const float h = colors->getHeight();
    if (pickX < 0) pickX = 0;
    if (static_cast<float>(pickX) >= w) pickX = TessalyExtensions::TruncateToInt32(w - 1.0f);
    if (pickY < 0) pickY = 0;
    if (static_cast<float>(pickY) >= h) pickY = TessalyExtensions::TruncateToInt32(h - 1.0f);
    PickColor(pickX, pickY);
}

void GuiPalette::PickColor(int32_t atX, int32_t atY) {
    if (!MarkColor(atX, atY)) return;
    // Last: a listener may delete the palette.
    EventHandler::TriggerEvents(new EEventRGB("EVENT_PALETTE_PICK", pickedColor));
}

bool GuiPalette::MarkColor(int32_t atX, int32_t atY) {
    KGraphic *graphic = colors ? colors->GetFrameGraphic(0) : nullptr;
    Draw::ImageData *data = graphic ? Draw::FindDataByImage(graphic) : nullptr;
    const KImage *raw = data ? data->rawImage : nullptr;
    if (!raw || !raw->pixels || raw->width <= 0 || raw->height <= 0 || !colorChoiceFrame || !frameColor) {
        DebugPrint(kChannelError, "No image data found for palette!\n");
        return false;
    }
    // A point outside the picture reads nothing rather than past the pixels.
    const double index = std::trunc(static_cast<double>(graphic->getWidth()) * atY + atX);
    const double count = static_cast<double>(raw->width) * static_cast<double>(raw->height);
    if (atX < 0 || atY < 0 || !(index >= 0.0 && index < count)) return false;

    colorChoiceFrame->setVisible(true, false);
    colorChoiceFrame->setPosition(static_cast<float>(atX),
                                  static_cast<float>(atY) - colorChoiceFrame->getHeight());
    frameColor->setVisible(true, false);
    frameColor->setPosition(static_cast<float>(atX), static_cast<float>(atY) - frameColor->getHeight());

    const uint32_t pixel = raw->pixels[static_cast<size_t>(index)];
    pickedColor = RGB(static_cast<int32_t>(pixel & 0xff), static_cast<int32_t>((pixel >> 8) & 0xff),
                      static_cast<int32_t>((pixel >> 16) & 0xff));
    frameColor->SetColor(pickedColor.r, pickedColor.g, pickedColor.b, 0);
    return true;
}

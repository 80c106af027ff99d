#include "game/ui/hud/GuiAnimatedInfoBackground.h"

#include <algorithm>

#include "engine/core/KMiscTools.h"
#include "engine/platform/rendering/KGraphic.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/Draw.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

int32_t slideCounter = 0;

// One reference on the image; null (logged) when it does not load.
KGraphic *TakeImage(const std::string &path) {
    KGraphic *image = Draw::GetImage(path.c_str());
    if (!image) KMiscTools::logLine("GuiAnimatedInfoBackground: image \"%s\" did not load", path.c_str());
    return image ? Draw::FindImage(path.c_str()) : nullptr;
}

// A picture element showing the image whole, sized to it (0 x 0 without).
KUIImage *MakePiece(KUIElement *parent, KGraphic *image) {
    auto *piece = new KUIImage(parent);
    if (!image) {
        piece->setSize(0.0f, 0.0f);
        return piece;
    }
    const float w = image->getWidth();
    const float h = image->getHeight();
    piece->setGraphic(image, 0.0f, 0.0f, w, h);
    piece->setSize(w, h);
    return piece;
}

} // namespace

GuiAnimatedInfoBackground::GuiAnimatedInfoBackground(KUIElement *parentElement, XMLData *node)
    : GuiSprite(parentElement, 0, false) {
    InitWithXML(node);
    BuildPieces();
}

GuiAnimatedInfoBackground::~GuiAnimatedInfoBackground() {
    BasicAnimation::StopAnimationsOfElement(topElement);
    EventHandler::RemoveEventsRelatedTo(topElement);
    EventHandler::RemoveEventsRelatedTo(this);
    if (maskImage) Draw::ReleaseImage(maskPath.c_str());
    if (topImage) Draw::ReleaseImage(topPath.c_str());
    if (bottomImage) Draw::ReleaseImage(bottomPath.c_str());
}

KUIElement *GuiAnimatedInfoBackground::Construct(KUIElement *parent, XMLData *node) {
    return new GuiAnimatedInfoBackground(parent, node);
}

void GuiAnimatedInfoBackground::RegisterFactoryRow() {
    GuiFactory::Register("animatedinfoboxbg", Construct);
}

int32_t GuiAnimatedInfoBackground::SlideCounter() {
    return slideCounter;
}

void GuiAnimatedInfoBackground::InitWithXML(XMLData *node) {
    if (!node) return;
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    setPosition(FloatProperty(node, "offsetX"), FloatProperty(node, "offsetY"));
    setSize(FloatProperty(node, "width"), FloatProperty(node, "height"));
    if (node->HasProperty("duration")) duration = TessalyExtensions::ParseInt(node->GetProperty("duration"));
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        if (!child->HasProperty("name")) continue;
        const std::string role = child->GetProperty("name");
        if (role == "mask") maskPath = child->GetValue();
        else if (role == "top") topPath = child->GetValue();
        else if (role == "bottom") bottomPath = child->GetValue();
    }
}

void GuiAnimatedInfoBackground::BuildPieces() {
    slideCounter = 0;
    maskImage = TakeImage(maskPath);
    topImage = TakeImage(topPath);
    bottomImage = TakeImage(bottomPath);

    maskElement = MakePiece(this, maskImage);
    maskElement->setClipping(true, 0.1f, false);
    topElement = MakePiece(maskElement, topImage);
    topElement->setName("TOP_IMAGE");
    bottomElement = MakePiece(this, bottomImage);

    const float maskHeight = maskElement->getHeight();
    const float topHeight = topElement->getHeight();
    const float bottomHeight = bottomElement->getHeight();
    bottomElement->setPosition(0.0f, -bottomHeight);
    maskElement->setPosition(0.0f, -(bottomHeight + maskHeight));
    topElement->setPosition(0.0f, topHeight - bottomHeight);
    // An element without an area places and draws none of its children: a
    // background the data gives no size spans its pieces' width, one unit
    // high.
    if (getWidth() <= 0.0f || getHeight() <= 0.0f)
        setSize(std::max(maskElement->getWidth(), bottomElement->getWidth()), 1.0f);
}

void GuiAnimatedInfoBackground::UnrollBehind(const KUIElement *topmost) {
    if (!topmost) return;
    // The paper unrolls upwards from its foot.
    constexpr float kMargin = 10.0f;
    const float foot = bottomElement ? bottomElement->getHeight() : 0.0f;
    const float reach = getY() - foot - (topmost->getY() - kMargin);
    SlideElement(static_cast<int32_t>(std::max(0.0f, reach)));
}

void GuiAnimatedInfoBackground::SlideElement(int32_t amount) {
    BasicAnimation::StopAnimationsOfElement(topElement);
    ++slideCounter;
    const auto targetY = static_cast<int32_t>(maskElement->getHeight() - static_cast<float>(amount));
    auto *slide = new AnimationPosition(topElement, duration, 0, targetY);
    slide->SetCompleteEvent(new EEventInt("EVENT_INFOBOX_ANIM_DONE", slideCounter));
    BasicAnimation::AddAnimation(slide);
}

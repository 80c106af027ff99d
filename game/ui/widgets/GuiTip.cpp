#include "game/ui/widgets/GuiTip.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "game/ui/widgets/LoadingIndicator.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTipContent.h"
#include "game/ui/widgets/GameUtilities.h"

GuiTip *GuiTip::s_shownTip = nullptr;

namespace {

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

GuiSprite *FramePiece(KUIElement *frame, const std::string &file) {
    auto *sprite = new GuiSprite(frame, 0, false);
    sprite->AddFrame(file.c_str(), 1, false, 0);
    return sprite;
}

// How far a floating tip stands from the pointer, across and down, and
// from the side of the element it explains.
constexpr float kPointerGap = 30.0f;
constexpr float kAnchorGap = 8.0f;

// The parent's origin in logical screen coordinates.
void ParentOrigin(KUIElement *parentElement, int32_t &originX, int32_t &originY) {
    float windowX = 0.0f, windowY = 0.0f;
    if (parentElement) parentElement->localToWindow(0.0f, 0.0f, &windowX, &windowY);
    originX = ScreenGeometry::ScreenToGameX(static_cast<int32_t>(windowX));
    originY = ScreenGeometry::ScreenToGameY(static_cast<int32_t>(windowY));
}

} // namespace

GuiTip::GuiTip(KUIElement *parentElement, XMLData *node) : KUIElement(parentElement) {
    addClassTag("GuiTip");
    // Over everything of its screen, whatever the screen draws after the
    // panel that holds it (the sidebar beside a panel's list).
    setDrawnOnTop(true);
    frame = new KUIElement(this);
    frame->setSize(1.0f, 1.0f);
    background = FramePiece(frame, "images/popup/ttBackground.png");
    for (int i = 0; i < 4; i++) {
        corners.push_back(FramePiece(frame, "images/popup/ttCorner" + std::to_string(i) + ".png"));
        sides.push_back(FramePiece(frame, "images/popup/ttSide" + std::to_string(i) + ".png"));
    }
    // Corners overlap the sides where the pictures meet.
    for (KUIElement *piece : {static_cast<KUIElement *>(sides[0]), static_cast<KUIElement *>(corners[1]),
                              static_cast<KUIElement *>(sides[3]), static_cast<KUIElement *>(background),
                              static_cast<KUIElement *>(sides[1]), static_cast<KUIElement *>(corners[3]),
                              static_cast<KUIElement *>(sides[2]), static_cast<KUIElement *>(corners[2])})
        piece->bringToFront();
    if (node) initFromXML(node);
    setVisible(false, false);
    EventHandler::appendMemberCallback("EVENT_TOOLTIP_SHOW", this, &GuiTip::OnTooltipShow);
    EventHandler::appendMemberCallback("EVENT_TOOLTIP_HIDE", this, &GuiTip::OnTooltipHide);
}

GuiTip::~GuiTip() {
    EventHandler::RemoveEventsRelatedTo(this);
    if (s_shownTip == this) s_shownTip = nullptr;
}

KUIElement *GuiTip::CreateTip(XMLData *node, KUIElement *parentElement) {
    if (!node) return nullptr;
    // Building the frame loads pictures; the loading sprite must not step
    // in between.
    const bool wasEnabled = LoadingIndicator::IsEnabled();
    LoadingIndicator::SetEnabled(false);
    const std::string type = node->HasProperty("type") ? node->GetProperty("type") : "";
    GuiTip *tip = nullptr;
    if (type == "item")
        tip = new GuiTipItem(parentElement, node);
    else if (type == "course")
        tip = new GuiTipCourse(parentElement, node);
    else if (type == "job")
        tip = new GuiTipJob(parentElement, node);
    else if (type == "upgrade")
        tip = new GuiTipUpgrade(parentElement, node);
    else
        tip = new GuiTip(parentElement, node);
    LoadingIndicator::SetEnabled(wasEnabled);
    return tip;
}

void GuiTip::RegisterFactoryRow() {
    GuiFactory::Register("tooltip", [](KUIElement *parentElement, XMLData *node) -> KUIElement * {
        return CreateTip(node, parentElement);
    });
}

void GuiTip::initFromXML(XMLData *node) {
    if (!node) return;
    using TessalyExtensions::ParseInt;
    if (node->HasProperty("name")) setName(node->GetProperty("name").c_str());
    fixed = node->HasProperty("fixed") && Lowered(node->GetProperty("fixed")) == "true";
    const int32_t offsetX = node->HasProperty("offsetX") ? ParseInt(node->GetProperty("offsetX")) : 0;
    const int32_t offsetY = node->HasProperty("offsetY") ? ParseInt(node->GetProperty("offsetY")) : 0;
    if (fixed) {
        setPosition(static_cast<float>(offsetX), static_cast<float>(offsetY));
    } else {
        // Offsets of a floating tooltip are screen positions, turned into the
        // parent's space once.
        int32_t originX = 0, originY = 0;
        ParentOrigin(getParent(), originX, originY);
        setPosition(static_cast<float>(offsetX - originX), static_cast<float>(offsetY - originY));
    }
    const std::string mode = node->HasProperty("floatmode") ? Lowered(node->GetProperty("floatmode")) : "";
    if (mode == "left")
        floatMode = kFloatLeft;
    else if (mode == "right")
        floatMode = kFloatRight;
    else if (mode == "above")
        floatMode = kFloatAbove;
    else if (mode == "below")
        floatMode = kFloatBelow;
    else
        floatMode = kFloatNone;
    baseY = static_cast<int32_t>(getY());
    vAlign = node->HasProperty("valign") && Lowered(node->GetProperty("valign")) == "bottom" ? 1 : 0;
    if (node->HasProperty("tipID")) initWithTip(node->GetProperty("tipID"));
}

void GuiTip::initWithTip(const std::string &tipName) {
    delete content;
    content = new KUIElement(this);
    content->setSize(1.0f, 1.0f);
    contentBuilds++;
    texts.clear();
    elements.clear();
    templates.clear();
    text.titleId = tipName;

    XMLData *definitions = g_gameData ? g_gameData->GetChild("tooltips") : nullptr;
    XMLData *definition = nullptr;
    for (int i = 0; definitions && i < definitions->GetChildCount() && !definition; i++) {
        XMLData *child = definitions->ChildAt(i);
        if (child && child->GetName() == "tooltip" && child->HasProperty("name") &&
            child->GetProperty("name") == tipName)
            definition = child;
    }
    if (!definition) return;

    const int32_t tipHeight = IntProperty(definition, "height");
    setSize(static_cast<float>(IntProperty(definition, "width")), static_cast<float>(tipHeight));
    autoHeight = tipHeight <= 0;
    autoHeightExtra = IntProperty(definition, "autoheightPadding");

    GuiOrderTable order;
    for (int i = 0; i < definition->GetChildCount(); i++) {
        XMLData *child = definition->ChildAt(i);
        if (!child) continue;
        const std::string childName = child->HasProperty("name") ? child->GetProperty("name") : "";
        KUIElement *made = GuiFactory::Create(child, content, &order);
        if (made) {
            if (!childName.empty()) elements[childName] = made;
            if (child->GetName() == "text")
                if (auto *label = dynamic_cast<GuiText *>(made)) texts.push_back(label);
        } else if (child->GetName() == "template") {
            templates[childName] = child;
        }
    }
    GuiGenericFactory::ApplyOrder(&order);
}

KUIElement *GuiTip::GetElement(const std::string &key) const {
    auto found = elements.find(key);
    return found == elements.end() ? nullptr : found->second;
}

XMLData *GuiTip::GetTemplate(const std::string &templateName) const {
    auto found = templates.find(templateName);
    return found == templates.end() ? nullptr : found->second;
}

void GuiTip::Show(EEventTip *event) {
    if (!event || event->target != this) return;
    SetText(event->GetText());
    SetAnchor(event->source);
    Show();
}

void GuiTip::SetText(NotificationText newText) {
    if (newText.titleId != text.titleId) initWithTip(newText.titleId);
    text = std::move(newText);
    // The texts keep their own string ids; only the values change.
    int32_t lowest = 0;
    for (GuiText *label : texts) {
        label->SetStringValues(text.values);
        lowest = std::max(lowest, static_cast<int32_t>(label->getY() + label->getTextHeight()));
    }
    if (autoHeight) setSize(getWidth(), static_cast<float>(lowest + autoHeightExtra));
    bringToFront();
}

void GuiTip::AddTooltip(GuiButton *button, NotificationText newText) {
    if (!button) return;
    button->SetRolloverEvent(new EEventTip("EVENT_TOOLTIP_SHOW", this, newText, button));
    button->SetRolloutEvent(new EEventTip("EVENT_TOOLTIP_HIDE", this, newText));
    if (s_shownTip && s_shownTip->text.bodyId == newText.bodyId) SetText(std::move(newText));
}

NotificationText GuiTip::GetShownText() {
    return s_shownTip ? s_shownTip->text : NotificationText("", "");
}

void GuiTip::OnTooltipShow(EEvent *event) {
    Show(dynamic_cast<EEventTip *>(event));
}

void GuiTip::OnTooltipHide(EEvent *event) {
    auto *tipEvent = dynamic_cast<EEventTip *>(event);
    if (!tipEvent || tipEvent->target != this) return;
    setVisible(false, false);
    if (s_shownTip == this) s_shownTip = nullptr;
}

void GuiTip::Show() {
    if (s_shownTip && s_shownTip != this) s_shownTip->setVisible(false, false);
    s_shownTip = this;
    setVisible(true, false);
    setAlpha(0.0f);
    animateAlphaTo(1.0f, 500.0, 270.0, 0);
    bringToFront();
}

void GuiTip::Hide() {
    setVisible(false, false);
}

void GuiTip::setSize(float newWidth, float newHeight) {
    const float w = newWidth;
    const float h = newHeight;
    if (!background) {
        KUIElement::setSize(w, h);
        return;
    }
    // Margins: 18 left, 20 right, 16 top, 17 bottom.
    background->setPosition(18.0f, 16.0f);
    background->setSize(w - 38.0f, h - 33.0f);
    corners[1]->setPosition(w - 20.0f, 0.0f);
    corners[2]->setPosition(w - 20.0f, h - 17.0f);
    corners[3]->setPosition(0.0f, h - 17.0f);
    sides[0]->setPosition(18.0f, 0.0f);
    sides[0]->setSize(w - 38.0f, sides[0]->getHeight());
    sides[1]->setPosition(w - 20.0f, 16.0f);
    sides[1]->setSize(sides[1]->getWidth(), h - 33.0f);
    sides[2]->setPosition(18.0f, h - 17.0f);
    sides[2]->setSize(w - 38.0f, sides[2]->getHeight());
    sides[3]->setPosition(0.0f, 16.0f);
    sides[3]->setSize(sides[3]->getWidth(), h - 33.0f);
    KUIElement::setSize(w, h);
    if (vAlign == 1) setPosition(getX(), static_cast<float>(baseY) - h);
}

void GuiTip::update() {
    if (fixed || floatMode == kFloatNone || !visible) return;
    int32_t originX = 0, originY = 0;
    ParentOrigin(getParent(), originX, originY);
    FollowPointer(ScreenGeometry::GetMouseX() - originX, ScreenGeometry::GetMouseY() - originY,
                  ScreenGeometry::LogicalWidth() - originX, ScreenGeometry::kLogicalHeight - originY);
}

void GuiTip::SetAnchor(KUIElement *item) {
    anchored = false;
    if (!item) return;
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    item->localToWindow(0.0f, 0.0f, &x0, &y0);
    item->localToWindow(item->getWidth(), item->getHeight(), &x1, &y1);
    int32_t originX = 0, originY = 0;
    ParentOrigin(getParent(), originX, originY);
    const auto gameX = [originX](float windowX) {
        return static_cast<float>(ScreenGeometry::ScreenToGameX(static_cast<int32_t>(windowX)) - originX);
    };
    const auto gameY = [originY](float windowY) {
        return static_cast<float>(ScreenGeometry::ScreenToGameY(static_cast<int32_t>(windowY)) - originY);
    };
    anchorLeft = gameX(std::min(x0, x1));
    anchorRight = gameX(std::max(x0, x1));
    anchorTop = gameY(std::min(y0, y1));
    anchorBottom = gameY(std::max(y0, y1));
    anchored = true;
}

void GuiTip::FollowPointer(int32_t mx, int32_t my, int32_t screenRight, int32_t screenBottom) {
    if (fixed) return;
    const float fx = static_cast<float>(mx);
    const float fy = static_cast<float>(my);
    const float w = getWidth();
    const float h = getHeight();
    // What the tip keeps clear of on its side: the explained element's box,
    // else the pointer itself, by a smaller gap beside a box.
    const float gap = anchored ? kAnchorGap : kPointerGap;
    const float clearLeft = anchored ? anchorLeft : fx;
    const float clearRight = anchored ? anchorRight : fx;
    const float clearTop = anchored ? anchorTop : fy;
    const float clearBottom = anchored ? anchorBottom : fy;
    float tipX = 0.0f, tipY = 0.0f;
    switch (floatMode) {
    case kFloatRight:
        tipX = clearRight + gap;
        tipY = fy + kPointerGap;
        break;
    case kFloatLeft:
        tipX = clearLeft - w - gap;
        tipY = fy + kPointerGap;
        break;
    case kFloatBelow:
        tipX = fx - w / 2.0f;
        tipY = clearBottom + gap;
        break;
    case kFloatAbove:
        tipX = fx - w / 2.0f;
        tipY = clearTop - h - gap;
        break;
    default:
        return;
    }
    // A tip cut by the screen's edge cannot be read: it goes to the other
    // side, and is pushed inside when that side is short too.
    if (screenRight > 0 && screenBottom > 0) {
        const float right = static_cast<float>(screenRight);
        const float bottom = static_cast<float>(screenBottom);
        const float left = right - static_cast<float>(ScreenGeometry::LogicalWidth());
        const float top = bottom - static_cast<float>(ScreenGeometry::kLogicalHeight);
        const bool beside = floatMode == kFloatRight || floatMode == kFloatLeft;
        if (floatMode == kFloatRight && tipX + w > right) tipX = clearLeft - w - gap;
        if (floatMode == kFloatLeft && tipX < left) tipX = clearRight + gap;
        if (beside && tipY + h > bottom) tipY = fy - h - kPointerGap;
        if (floatMode == kFloatBelow && tipY + h > bottom) tipY = clearTop - h - gap;
        if (floatMode == kFloatAbove && tipY < top) tipY = clearBottom + gap;
        // No room on either side of a wide element: under it, or over it.
        if (beside && anchored && (tipX < left || tipX + w > right)) {
            tipX = fx - w / 2.0f;
            tipY = clearBottom + gap;
            if (tipY + h > bottom) tipY = clearTop - h - gap;
        }
        tipX = std::max(left, std::min(tipX, right - w));
        tipY = std::max(top, std::min(tipY, bottom - h));
    }
    setPosition(tipX, tipY);
}

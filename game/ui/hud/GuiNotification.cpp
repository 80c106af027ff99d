#include "game/ui/hud/GuiNotification.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/Settings.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/widgets/ScreenStack.h"
#include "game/ui/hud/GuiStars.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/widgets/GameUtilities.h"

namespace {

constexpr float kLabelY = 250.0f;
// The most an item's picture is shown across at rest.
constexpr float kRestingIconSize = 96.0f;
// Between the icon's foot and the text's top.
constexpr float kIconGap = 6.0f;
constexpr int32_t kHoldFrames = 70;
constexpr int32_t kGapFrames = 15;
constexpr int32_t kStarBurstType = 9;
constexpr int32_t kIconGarbageTag = 500;
constexpr int32_t kEaseInOut = 3;

} // namespace

// [SECTION] Widget

GuiNotification::~GuiNotification() {
    delete label;
    delete icon;
    EventHandler::RemoveEventsRelatedTo(this);
}

void GuiNotification::Init() {
    setSize(1.0f, 1.0f);
    bobDirection = kBobUp;
    phase = kWaiting;
    countdown = 0;

    label = new GuiText(this);
    label->setSize(0.0f, 500.0f);
    // The text pops about the middle of its top line, so that it never
    // rises into the icon above it.
    label->setCenterRelative(0.5f, 0.0f);
    label->SetStringID("NOTIFY_TEMPLATE");

    icon = nullptr;
    XMLData *stars = GuiFactory::GetTemplate("STARS_LARGE");
    starSprite = stars ? stars->GetChild("sprite") : nullptr;

    AddListener("EVENT_SET_NOTIFICATION", &GuiNotification::OnNotificationEvent);
    AddListener("EVENT_SET_ONLY_NOTIFICATION", &GuiNotification::OnNotificationEvent);
}

void GuiNotification::AddListener(const std::string &eventName, void (GuiNotification::*handler)(EEvent *)) {
    EventHandler::appendMemberCallback(eventName, this, handler);
}

void GuiNotification::OnNotificationEvent(EEvent *event) {
    NotificationEntry record = static_cast<EEventNotification *>(event)->GetText();
    phase = kWaiting;
    countdown = 0;
    if (event->GetName() == "EVENT_SET_ONLY_NOTIFICATION") queue.clear();
    queue.insert(queue.begin(), std::move(record));
}

void GuiNotification::update() {
    if (queue.empty() || !label) return;
    switch (phase) {
    case kWaiting:
        if (countdown > 0) {
            countdown--;
            break;
        }
        // A tip being read keeps the next record, and its stars, from
        // covering its text.
        if (ScreenStack::IsTutorialPopupShown()) break;
        ShowFront();
        phase = kPoppingIn;
        onDoneAnimating();
        break;
    case kPoppingIn:
        if (label->isAnimating()) break;
        label->animateScaleTo(1.0f, 0.0, 200.0, kEaseOut);
        if (icon) icon->animateScaleTo(iconBase, 0.0, 200.0, kEaseOut);
        phase = kHolding;
        countdown = kHoldFrames;
        break;
    case kHolding:
        if (countdown > 0) {
            countdown--;
            break;
        }
        label->animateAlpha(1.0f, 0.0f, 0.0, 400.0, 0);
        if (icon) icon->animateAlpha(1.0f, 0.0f, 0.0, 400.0, 0);
        phase = kFadingOut;
        break;
    case kFadingOut:
        if (label->isAnimating()) break;
        queue.erase(queue.begin());
        phase = kWaiting;
        countdown = kGapFrames;
        break;
    default:
        break;
    }
}

void GuiNotification::ShowFront() {
    const NotificationEntry &record = queue.front();
    const float screenWidth = static_cast<float>(ScreenGeometry::LogicalWidth());

    const std::string text = FontSystem::GetString(record.bodyId, record.values);
    label->setText(text.c_str());
    label->setSize(0.0f, label->getHeight());
    const float labelWidth = label->measureTextWidth(text.c_str()) + 10.0f;
    label->setSize(labelWidth, label->getHeight());
    label->setPosition((screenWidth - labelWidth) * 0.5f, kLabelY);

    label->setAlpha(1.0f);
    label->setScale(0.0f);
    label->animateScale(0.0f, 1.2f, 0.0, 300.0, kEaseOut);

    if (record.flag && EffectsOn()) {
        GuiStars::Burst(kStarBurstType, starSprite,
                        static_cast<int32_t>(std::trunc(label->getX() + label->getWidth() * 0.5f)),
                        static_cast<int32_t>(std::trunc(label->getY())), 0, true);
    }

    if (icon) {
        PendingGarbage::Add(kIconGarbageTag, icon);
        icon = nullptr;
    }
    if (!record.titleId.empty()) {
        icon = new GuiItem(this, nullptr);
        icon->SetItemSprite(record.titleId);
        // Shown at most kRestingIconSize across: a picture made larger (at the size
        // the pop reaches) rests at its base scale, and the pop is times it.
        const float largest = std::max(icon->getWidth(), icon->getHeight());
        iconBase = largest > kRestingIconSize ? kRestingIconSize / largest : 1.0f;
        // It grows and shrinks about the middle of its foot, which stands
        // a little above the text: at the top of its pop it still stands
        // clear of the text, which pops about its top.
        icon->setCenterRelative(0.5f, 1.0f);
        icon->setPosition((screenWidth - icon->getWidth()) * 0.5f, kLabelY - kIconGap - icon->getHeight());
        icon->setScale(0.0f);
        icon->animateScale(0.0f, 1.5f * iconBase, 0.0, 300.0, kEaseOut);
    }
}

void GuiNotification::onDoneAnimating() {
    if (phase == kWaiting) return;
    if (bobDirection == kBobUp) {
        animatePositionTo(0.0f, -3.0f, 0.0, 700.0, kEaseInOut);
        bobDirection = kBobDown;
    } else {
        animatePositionTo(0.0f, 3.0f, 0.0, 700.0, kEaseInOut);
        bobDirection = kBobUp;
    }
}

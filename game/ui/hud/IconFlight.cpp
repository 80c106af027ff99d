#include "game/ui/hud/IconFlight.h"

#include "engine/ui/KUIElement.h"
#include "game/framework/EEvents.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/Settings.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/hud/GuiStars.h"

namespace IconFlight {

namespace {

constexpr float kScreenHeight = 900.0f;
constexpr float kRaise = 50.0f;
constexpr float kOtherFlightDrop = 140.0f;
constexpr int32_t kLargeStars = 9;

} // namespace

void Home(KUIElement *button, float &homeX, float &homeY, float &halfWidth, float &halfHeight) {
    if (!button) {
        homeX = static_cast<float>(ScreenGeometry::LogicalWidth()) * 0.5f;
        homeY = kScreenHeight * 0.5f;
        halfWidth = halfHeight = 0.0f;
        return;
    }
    KUIElement *parent = button->getParent();
    homeX = button->getX() + (parent ? parent->getX() : 0.0f);
    homeY = button->getY() + (parent ? parent->getY() : 0.0f);
    halfWidth = button->getWidth() * 0.5f;
    halfHeight = button->getHeight() * 0.5f;
}

void Centre(const GuiSprite *icon, bool otherInFlight, float &centreX, float &centreY) {
    centreX = (static_cast<float>(ScreenGeometry::LogicalWidth()) - icon->getWidth()) * 0.5f;
    centreY = (kScreenHeight - icon->getHeight()) * 0.5f - kRaise;
    if (otherInFlight) centreY += kOtherFlightDrop;
}

void Splash(float x, float y) {
    if (!Settings::current || !Settings::current->effects) return;
    XMLData *stars = GuiFactory::GetTemplate("STARS_LARGE");
    GuiStars::Burst(kLargeStars, stars ? stars->GetChild("sprite") : nullptr,
                    TessalyExtensions::TruncateToInt32(x), TessalyExtensions::TruncateToInt32(y), 0, false);
}

float LoadPicture(GuiSprite *icon, const char *flightFile, const char *homeFile) {
    icon->AddFrame(flightFile, 1, false, 0);
    if (icon->GetFrameCount() > 0) return 1.0f / kLargest;
    icon->AddFrame(homeFile, 1, false, 0);
    return 1.0f;
}

float Inset(float size, float base) { return size * (1.0f - base) * 0.5f; }

void Start(GuiSprite *icon, float base, float centreX, float centreY, float homeX, float homeY,
           KUIElement *owner, const char *zoomedEvent, const char *splashEvent) {
    BasicBias *easeIn = BasicAnimation::s_biasIn;
    homeX -= Inset(icon->getWidth(), base);
    homeY -= Inset(icon->getHeight(), base);
    icon->setScale(base);
    icon->setPosition(homeX, homeY);
    auto *rise = new AnimationPosition(icon, kNineFrames, static_cast<int32_t>(centreX),
                                       static_cast<int32_t>(centreY), easeIn);
    auto *grow = new AnimationScale(icon, kNineFrames, kLargest * base, kLargest * base, easeIn);
    auto *settle = new AnimationScale(icon, kSixFrames, 2.0f * base, 2.0f * base, easeIn);
    grow->nextAnimations.push_back(settle);

    auto *hold = new BasicAnimation(icon, kHoldFrames, nullptr, false);
    hold->SetCompleteEvent(new EEventElement(zoomedEvent, owner));
    settle->nextAnimations.push_back(hold);

    auto *home =
        new AnimationPosition(icon, kNineFrames, static_cast<int32_t>(homeX), static_cast<int32_t>(homeY));
    if (splashEvent) home->SetCompleteEvent(new EEventElement(splashEvent, owner));
    hold->nextAnimations.push_back(home);
    hold->nextAnimations.push_back(new AnimationScale(icon, kNineFrames, base, base));
    hold->nextAnimations.push_back(new AnimationRotation(icon, kNineFrames, 359.0f, easeIn));
    home->nextAnimations.push_back(new AnimationAlpha(icon, kFourFrames, 0.0f));

    BasicAnimation::AddAnimation(rise);
    BasicAnimation::AddAnimation(grow);
}

} // namespace IconFlight

#include "game/ui/hud/GuiTimeAnimation.h"

#include <cmath>

#include "game/ui/widgets/ScreenStack.h"
#include "game/sim/characters/Player.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/Settings.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiSprite.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/hud/GuiAttentionPuller.h"
#include "game/ui/hud/GuiFireworks.h"
#include "game/ui/hud/GuiTrail.h"

namespace {

constexpr float kTopShare = 0.98f;
// Milliseconds that make frame counts (30 frames a second).
constexpr int32_t kFourFrames = 134;
constexpr int32_t kNineFrames = 300;
constexpr int32_t kFifteenFrames = 500;
constexpr int32_t kThirtyFrames = 1000;

// The time meter of the map's sidebar in the data: the meter of the
// template "TIME_METER_LARGE" where there is one (made at the size it pops
// up to, its own scale the base the pop multiplies), else the sidebar's.
XMLData *TimeMeterNode() {
    if (XMLData *large = GuiFactory::GetTemplate("TIME_METER_LARGE"))
        if (XMLData *node = large->GetChild("meter")) return node;
    if (!g_gameData) return nullptr;
    XMLData *views = g_gameData->GetChild("views");
    XMLData *map = views ? views->GetChildWithProperty("view", "name", "MAP") : nullptr;
    XMLData *sidebar = map ? map->GetChild("sidebar") : nullptr;
    return sidebar ? sidebar->GetChildWithProperty("meter", "name", "METER_TIME") : nullptr;
}

BasicAnimation *Wait(int32_t ms, const char *eventName, KUIElement *owner) {
    auto *wait = new BasicAnimation(owner, ms, nullptr, false);
    wait->SetCompleteEvent(new EEventElement(eventName, owner));
    return wait;
}

} // namespace

GuiTimeAnimation::GuiTimeAnimation(KUIElement *parentElement, float oldMaximum, float newMaximum)
    : KUIElement(parentElement) {
    addClassTag("GuiTimeAnimation");
    meter = new GuiMeter(this, TimeMeterNode());
    // The meter's pictures may be made larger than the sidebar's and drawn
    // at a base scale: every scale of the show is times that base, and the
    // meter stands up and left by the margin its picture has around what it
    // shows, so that it shows where the sidebar-sized meter would.
    const float base = meter->scaleX > 0.0f ? meter->scaleX : 1.0f;
    insetX = meter->getWidth() * (1.0f - base) * 0.5f;
    insetY = meter->getHeight() * (1.0f - base) * 0.5f;
    meter->setCenter(std::trunc(meter->getWidth() * 0.5f), std::trunc(meter->getHeight() * 0.5f));
    if (g_player) {
        const int32_t most = Character::GetTraitMax("energy");
        meter->SetValue(most > 0 ? g_player->GetTrait("energy") / static_cast<float>(most) : 0.0f, true,
                        true);
    }
    meter->setPosition(static_cast<float>(ScreenGeometry::GetMouseX()) - insetX,
                       static_cast<float>(ScreenGeometry::GetMouseY()) - insetY);
    meter->setScaleXY(0.0f, 0.0f);
    meter->setRotation(180.0f);

    lineHolder = new KUIElement(meter);
    lineHolder->setSize(meter->getWidth(), meter->getHeight());
    auto *line = new GuiSprite(lineHolder, 0, false);
    XMLData *large = GuiFactory::GetTemplate("TIME_METER_LARGE");
    XMLData *lineNode = large ? large->GetChildWithProperty("sprite", "name", "line") : nullptr;
    XMLData *lineFile = lineNode ? lineNode->GetChild("file") : nullptr;
    line->AddFrame(lineFile ? lineFile->GetValue().c_str() : "images/sidebar/time_meter_line.png", 1, false, 0);
    auto *maxText = new GuiText(lineHolder);
    maxText->SetStringID("SIDEBAR_MAX_TEXT");
    // A text has no pixels to stretch: it keeps its size on the screen.
    maxText->setSize(meter->getWidth() * base, 20.0f);
    maxText->setCenter(0.0f, 0.0f);
    maxText->setScale(1.0f / base);

    XMLData *energyPuller = GuiFactory::GetTemplate("ATTENTION_ENERGY");
    XMLData *sparkle =
        energyPuller ? energyPuller->GetChildWithProperty("sprite", "name", "SPR_SPARKLE") : nullptr;
    trail = new GuiTrail(lineHolder, sparkle, 0, 0, 0, 4, 7, 2, true, false, false);
    // The sparkles' spread and speed are on the screen's scale.
    trail->setPosition(0.0f, 5.0f / base);
    trail->spawnLeft = trail->spawnRight = trail->spawnUp = trail->spawnDown = 15.0f / base;
    trail->vxMin = trail->vyMin = -5.0f / base;
    trail->vxMax = trail->vyMax = 5.0f / base;
    trail->countdown = -1;
    trail->Stop();

    lineHolder->setPosition(0.0f, LineLevel(oldMaximum));

    BasicBias *easeIn = BasicAnimation::s_biasIn;
    const auto across = [this](float toX) { return static_cast<int32_t>(toX - insetX); };
    const auto down = [this](float toY) { return static_cast<int32_t>(toY - insetY); };
    BasicAnimation::AddAnimation(new AnimationPosition(meter, 700, across(570), down(60), easeIn));
    BasicAnimation::AddAnimation(new AnimationRotation(meter, 900, 320.0f, easeIn));
    auto *popUp = new AnimationScale(meter, 700, 2.0f * base, 2.0f * base, easeIn);
    auto *settle = new AnimationScale(meter, kFourFrames, 1.5f * base, 1.5f * base);
    BasicAnimation *pause = Wait(kFifteenFrames, "EVENT_TIMEANIM_TRAIL", this);
    auto *climb =
        new AnimationPosition(lineHolder, kThirtyFrames, 0, static_cast<int32_t>(LineLevel(newMaximum)));
    climb->SetCompleteEvent(new EEventElement("EVENT_TIMEANIM_FIREWORKS", this));
    BasicAnimation *show = Wait(kThirtyFrames, "EVENT_TIMEANIM_PULLER", this);
    auto *flyOff = new AnimationPosition(
        meter, kNineFrames, across(static_cast<float>(ScreenGeometry::LogicalWidth() - 250)), down(-40));
    flyOff->nextAnimations.push_back(new AnimationAlpha(meter, kFourFrames, 0.0f));
    show->nextAnimations.push_back(flyOff);
    show->nextAnimations.push_back(new AnimationScale(meter, kNineFrames, 0.5f * base, 0.5f * base));
    show->nextAnimations.push_back(new AnimationRotation(meter, 300, 65.0f, easeIn));
    climb->nextAnimations.push_back(show);
    pause->nextAnimations.push_back(climb);
    settle->nextAnimations.push_back(pause);
    popUp->nextAnimations.push_back(settle);
    BasicAnimation::AddAnimation(popUp);

    AddListener("EVENT_TIMEANIM_TRAIL", &GuiTimeAnimation::OnTrail);
    AddListener("EVENT_TIMEANIM_FIREWORKS", &GuiTimeAnimation::OnFireworks);
    AddListener("EVENT_TIMEANIM_PULLER", &GuiTimeAnimation::OnPuller);
    setSize(meter->getWidth(), meter->getHeight());
}

GuiTimeAnimation::~GuiTimeAnimation() {
    BasicAnimation::StopAnimationsOfElement(lineHolder);
    BasicAnimation::StopAnimationsOfElement(meter);
    BasicAnimation::StopAnimationsOfElement(this);
    EventHandler::RemoveEventsRelatedTo(this);
    delete puller;
    delete fireworks;
    delete trail;
    delete lineHolder;
    delete meter;
}

float GuiTimeAnimation::LineLevel(float maximum) const {
    const int32_t most = Character::GetTraitMax("energy");
    float share = most > 0 ? maximum / static_cast<float>(most) : 0.0f;
    if (!(share < kTopShare)) share = kTopShare;
    return (1.0f - share) * meter->getHeight();
}

bool GuiTimeAnimation::IsFlying() const {
    return meter && meter->visible && meter->alpha > 0.0f;
}

void GuiTimeAnimation::AddListener(const char *eventName, void (GuiTimeAnimation::*handler)(EEvent *)) {
    EventHandler::appendCallback(eventName, new TCallback<GuiTimeAnimation>(this, handler));
}

bool GuiTimeAnimation::IsMine(EEvent *event) const {
    auto *carried = dynamic_cast<EEventElement *>(event);
    return carried && carried->element == this;
}

void GuiTimeAnimation::OnTrail(EEvent *event) {
    if (!IsMine(event)) return;
    if (trail->countdown < 0) trail->countdown = 0;
    trail->stopped = false;
}

void GuiTimeAnimation::OnFireworks(EEvent *event) {
    if (!IsMine(event)) return;
    trail->countdown = -1;
    trail->Stop();
    if (Settings::current && Settings::current->effects && !fireworks)
        fireworks = new GuiFireworks(this, FireworksSize::Large, 3, 300, 200,
                                     ScreenGeometry::LogicalWidth() - 300, 400, 20, FireworksStart::AtOnce);
}

void GuiTimeAnimation::OnPuller(EEvent *event) {
    if (!IsMine(event) || puller) return;
    puller = new GuiAttentionPuller(GuiFactory::GetTemplate("ATTENTION_ENERGY"), ScreenStack::GameLayer(),
                                    TessalyExtensions::TruncateToInt32(meter->getX() + insetX),
                                    TessalyExtensions::TruncateToInt32(meter->getY() + insetY + 100.0f),
                                    ScreenGeometry::LogicalWidth() - 300, 100, 0, 300);
}

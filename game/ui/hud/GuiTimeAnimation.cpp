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

// The time meter of the map's sidebar in the data.
XMLData *TimeMeterNode() {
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
    meter->setCenter(std::trunc(meter->getWidth() * 0.5f), std::trunc(meter->getHeight() * 0.5f));
    if (g_player) {
        const int32_t most = Character::GetTraitMax("energy");
        meter->SetValue(most > 0 ? g_player->GetTrait("energy") / static_cast<float>(most) : 0.0f, true,
                        true);
    }
    meter->setPosition(static_cast<float>(ScreenGeometry::GetMouseX()),
                       static_cast<float>(ScreenGeometry::GetMouseY()));
    meter->setScaleXY(0.0f, 0.0f);
    meter->setRotation(180.0f);

    lineHolder = new KUIElement(meter);
    lineHolder->setSize(meter->getWidth(), meter->getHeight());
    auto *line = new GuiSprite(lineHolder, 0, false);
    line->AddFrame("images/sidebar/time_meter_line.png", 1, false, 0);
    auto *maxText = new GuiText(lineHolder);
    maxText->SetStringID("SIDEBAR_MAX_TEXT");
    maxText->setSize(meter->getWidth(), 20.0f);

    XMLData *energyPuller = GuiFactory::GetTemplate("ATTENTION_ENERGY");
    XMLData *sparkle =
        energyPuller ? energyPuller->GetChildWithProperty("sprite", "name", "SPR_SPARKLE") : nullptr;
    trail = new GuiTrail(lineHolder, sparkle, 0, 0, 0, 4, 7, 2, true, false, false);
    trail->setPosition(0.0f, 5.0f);
    trail->spawnLeft = trail->spawnRight = trail->spawnUp = trail->spawnDown = 15.0f;
    trail->vxMin = trail->vyMin = -5.0f;
    trail->vxMax = trail->vyMax = 5.0f;
    trail->countdown = -1;
    trail->Stop();

    lineHolder->setPosition(0.0f, LineLevel(oldMaximum));

    BasicBias *easeIn = BasicAnimation::s_biasIn;
    BasicAnimation::AddAnimation(new AnimationPosition(meter, 700, 570, 60, easeIn));
    BasicAnimation::AddAnimation(new AnimationRotation(meter, 900, 320.0f, easeIn));
    auto *popUp = new AnimationScale(meter, 700, 2.0f, 2.0f, easeIn);
    auto *settle = new AnimationScale(meter, kFourFrames, 1.5f, 1.5f);
    BasicAnimation *pause = Wait(kFifteenFrames, "EVENT_TIMEANIM_TRAIL", this);
    auto *climb =
        new AnimationPosition(lineHolder, kThirtyFrames, 0, static_cast<int32_t>(LineLevel(newMaximum)));
    climb->SetCompleteEvent(new EEventElement("EVENT_TIMEANIM_FIREWORKS", this));
    BasicAnimation *show = Wait(kThirtyFrames, "EVENT_TIMEANIM_PULLER", this);
    auto *flyOff = new AnimationPosition(meter, kNineFrames, ScreenGeometry::LogicalWidth() - 250, -40);
    flyOff->nextAnimations.push_back(new AnimationAlpha(meter, kFourFrames, 0.0f));
    show->nextAnimations.push_back(flyOff);
    show->nextAnimations.push_back(new AnimationScale(meter, kNineFrames, 0.5f, 0.5f));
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
                                    TessalyExtensions::TruncateToInt32(meter->getX()),
                                    TessalyExtensions::TruncateToInt32(meter->getY() + 100.0f),
                                    ScreenGeometry::LogicalWidth() - 300, 100, 0, 300);
}

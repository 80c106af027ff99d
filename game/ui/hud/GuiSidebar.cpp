#include "game/ui/hud/GuiSidebar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/KMiscTools.h"
#include "game/ui/widgets/ScreenStack.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/CityWorld.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/framework/ScreenGeometry.h"
#include "game/framework/Settings.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/UtilsFormat.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiCounter.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiSpriteColor.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "game/ui/hud/GuiAttentionPuller.h"
#include "game/ui/hud/GuiAvatar.h"
#include "game/ui/hud/GuiChallengeUpdateAnimation.h"
#include "game/ui/hud/GuiFlyaway.h"
#include "game/ui/hud/GuiFlyingAnimation.h"
#include "game/ui/hud/GuiICPAnimation.h"
#include "game/ui/hud/GuiMenuBar.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/hud/GuiTimeAnimation.h"
#include "game/ui/hud/GuiTrail.h"
#include "game/ui/hud/GuiTrophyAnimation.h"
#include "game/ui/widgets/GuiItem.h"
#include "game/ui/widgets/GameUtilities.h"

GuiSidebar *g_sidebar = nullptr;

namespace {

constexpr int32_t kGarbageRentPicture = 300;
constexpr int32_t kGarbagePuller = 301;
// A rent check not served within this time after its request is dropped.
constexpr uint32_t kRentCheckWindowMs = 2000;
// The rent alert of the alert bar.
constexpr int32_t kRentAlert = 900;
// The rent period starts on this day and counts down.
constexpr int32_t kRentDueDay = 7;
// Frames of the rent button's background past the day counter.
constexpr int32_t kRentFramePaid = 7;
constexpr int32_t kRentFrameDue = 8;
// The hunger alert's frame while the player has not eaten.
constexpr int32_t kHungryFrame = 10;
// The highest the maximum-energy line goes, as a share of the meter.
constexpr float kTopLine = 0.98f;
// The happiness line's height, as a share of the meter.
constexpr float kHappyLine = 0.75f;
// The height of a mark's text (the room between it and its line is the
// class's kMarkGap).
constexpr float kMarkTextHeight = 20.0f;
// The text layout's code for lines set against the box's right side.
constexpr int32_t kAlignRight = 1;

KUIElement *ConstructSidebar(KUIElement *parent, XMLData *node) {
    return new GuiSidebar(parent, node);
}

// The trait as a whole number, cut towards zero; NaN reads as 0 and values
// past the 32-bit range stop at its ends.
int32_t WholeNumber(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return INT32_MAX;
    if (value <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The share of the trait's maximum; 0 for a trait without one.
float ShareOfMax(Character &character, const char *trait, const char *maxTrait) {
    const int32_t most = Character::GetTraitMax(maxTrait);
    return most > 0 ? character.GetTrait(trait) / static_cast<float>(most) : 0.0f;
}

// The share of the character's own maximum energy: the meter's tube is a
// full day's energy, whatever that maximum is now.
float EnergyShare(Character &character) {
    const float most = character.GetTrait("energymax");
    return most > 0.0f ? std::min(character.GetTrait("energy") / most, 1.0f) : 0.0f;
}

// A mark's text of the sidebar's own: a box from the meter's left edge to a
// gap before its bar, the text set against the box's right side, so that
// it stands beside the bar and never on it; turned back so that it stands
// upright on a turned meter.
GuiText *MakeMeterText(KUIElement *parent, const GuiMeter *meter, const char *stringID) {
    auto *text = new GuiText(parent);
    text->SetStringID(stringID);
    text->setAlignment(kAlignRight);
    text->setSize(std::max(0.0f, GuiSidebar::MarkRoomWidth(*meter) + GuiSidebar::kMarkTextLead), kMarkTextHeight);
    text->setRotation(-meter->rotation);
    return text;
}

GuiSprite *MakeLine(KUIElement *parent, const char *fileName) {
    auto *line = new GuiSprite(parent, 0, false);
    line->AddFrame(fileName, 1, false, 0);
    return line;
}

// Pullers older than this leave the sidebar's list, one per frame.
constexpr uint32_t kPullerLifeMs = 10000;
// Frames a trail runs after a drop.
constexpr int32_t kTrailFrames = 40;
constexpr int32_t kStatPullerMs = 800;
constexpr int32_t kTraitPullerMs = 1900;
constexpr const char *kPullerName = "GuiAttentionPuller";

// The attention pullers: template and target relative to the sidebar.
struct PullerPlace {
    const char *templateName;
    int32_t dx;
    int32_t dy;
};
constexpr PullerPlace kPullers[] = {
    {"ATTENTION_HAPPY", 240, 132}, {"ATTENTION_ENERGY", 280, 100},       {"ATTENTION_MONEY", 212, 8},
    {"ATTENTION_CHARM", 245, 725}, {"ATTENTION_PRACTICALITY", 335, 725}, {"ATTENTION_INTELLIGENCE", 155, 725},
};

// The change of a flyaway event; 0 for another payload.
float ChangeOf(EEvent *event) {
    auto *change = dynamic_cast<EEventFloat *>(event);
    return change ? change->value : 0.0f;
}

struct TrailPlace {
    const char *templateName;
    int32_t x;
    int32_t y;
};

} // namespace

GuiSidebar::GuiSidebar(KUIElement *parentElement, XMLData *node) : KUIElement(parentElement) {
    addClassTag("GuiSidebar");
    if (!node) return;
    GuiMenuBar::InitWithXML(this, elements, node);
    player = g_player;
    if (!player) DebugError(false, "GuiSidebar()  No player to show");

    avatar = RequireAs<GuiAvatar>("AVATAR", "GuiAvatar");
    if (avatar && player) avatar->SetFromCharacter(*player, true);

    happyMeter = RequireAs<GuiMeter>("METER_HAPPY", "GuiMeter");
    if (happyMeter && player)
        happyMeter->SetValue(ShareOfMax(*player, "happiness", "happiness"), true, false);
    timeMeter = RequireAs<GuiMeter>("METER_TIME", "GuiMeter");
    if (timeMeter && player) timeMeter->SetValue(EnergyShare(*player), true, false);

    if (happyMeter) DressHappyMeter(this, happyMeter);
    if (timeMeter) DressTimeMeter(this, timeMeter);

    AddListener("EVENT_CHARACTER_TRAIT_CHANGED", &GuiSidebar::OnTraitChanged);

    intelligenceButton = RequireAs<GuiButton>("BTN_ICP_I", "GuiButton");
    charmButton = RequireAs<GuiButton>("BTN_ICP_C", "GuiButton");
    practicalityButton = RequireAs<GuiButton>("BTN_ICP_P", "GuiButton");
    intelligenceLabel = LabelOf(intelligenceButton, "BTN_ICP_I");
    charmLabel = LabelOf(charmButton, "BTN_ICP_C");
    practicalityLabel = LabelOf(practicalityButton, "BTN_ICP_P");
    ShowTraitValue(intelligenceLabel, "intelligence");
    ShowTraitValue(charmLabel, "charisma");
    ShowTraitValue(practicalityLabel, "practicality");

    moneyCounter = RequireAs<GuiCounter>("COUNTER_MONEY", "GuiCounter");
    if (moneyCounter && player) moneyCounter->SetValue(player->GetMoney("onhand"), false);
    AddListener("EVENT_CHARACTER_MONEY_CHANGED", &GuiSidebar::OnMoneyChanged);

    hungerButton = RequireAs<GuiButton>("BTN_HUNGER", "GuiButton");
    if (hungerButton) {
        hungerButton->SetClickEvent(new EEvent("EVENT_HUNGER_BUTTON_SIDEBAR"));
        hungerButton->SetStopSpritesWhenInactive(false);
    }
    AddListener("EVENT_HUNGER_BUTTON_SIDEBAR", &GuiSidebar::OnHungerButton);
    AddListener("EVENT_CHARACTER_UPDATE_FOOD_ICON", &GuiSidebar::OnUpdateFoodIcon);
    AddListener("EVENT_RENT_DAY_UPDATE", &GuiSidebar::OnRentDayUpdate);
    AddListener("EVENT_RENT_DUE", &GuiSidebar::OnRentDue);

    rentButton = RequireAs<GuiButton>("BTN_RENT", "GuiButton");
    if (rentButton) rentButton->SetClickEvent(new EEvent("EVENT_RENT_DUE"));

    AddListener("EVENT_UPDATE_SIDEBAR_HOME", &GuiSidebar::OnUpdateSidebarHome);
    AddListener("EVENT_START_HUNGER_ANIMATION", &GuiSidebar::OnStartHungerAnimation);
    AddListener("EVENT_END_HUNGER_ANIMATION", &GuiSidebar::OnEndHungerAnimation);
    AddListener("EVENT_START_RENT_ANIMATION", &GuiSidebar::OnStartRentAnimation);
    AddListener("EVENT_END_RENT_ANIMATION", &GuiSidebar::OnEndRentAnimation);

    for (GuiButton *button : {hungerButton, rentButton}) {
        if (!button) continue;
        KUIElement *alert = button->GetElement("alert");
        if (alert)
            alert->setVisible(false, false);
        else
            DebugError(false, "GuiSidebar()  Button '%s' has no child 'alert'", button->getName());
    }
    if (hungerButton) hungerButton->SetAnimateSprites(false);

    // Rollover and rollout events; the widgets own them.
    KUIElement *timeIcon = Require("interface_Meters_icon_Time", "GuiButton");
    KUIElement *happyFace = Require("happyFace", "GuiButton");
    KUIElement *sickFace = Require("sickFace", "GuiButton");
    std::map<std::string, GuiTip *> tips;
    for (const char *tipName : {"TIP_HAPPINESS", "TIP_TIME", "TIP_RENT", "TIP_EAT", "TIP_ICP"})
        tips[tipName] = RequireAs<GuiTip>(tipName, "GuiTip");
    struct Hover {
        KUIElement *widget;
        const char *rollover;
        const char *tip;
    };
    const Hover hovers[] = {
        {happyMeter, "EVENT_TOOLTIP_HAPPINESS", "TIP_HAPPINESS"},
        {timeMeter, "EVENT_TOOLTIP_TIME", "TIP_TIME"},
        {rentButton, "EVENT_TOOLTIP_RENT", "TIP_RENT"},
        {hungerButton, "EVENT_TOOLTIP_HUNGER", "TIP_EAT"},
        {timeIcon, "EVENT_TOOLTIP_TIME", "TIP_TIME"},
        {happyFace, "EVENT_TOOLTIP_HAPPINESS", "TIP_HAPPINESS"},
        {sickFace, "EVENT_TOOLTIP_HAPPINESS", "TIP_HAPPINESS"},
        {intelligenceButton, "EVENT_TOOLTIP_INTELLIGENCE", "TIP_ICP"},
        {charmButton, "EVENT_TOOLTIP_CHARM", "TIP_ICP"},
        {practicalityButton, "EVENT_TOOLTIP_PRACTICALITY", "TIP_ICP"},
    };
    for (const Hover &hover : hovers) {
        if (!hover.widget) continue;
        GuiTip *tip = tips[hover.tip];
        EEvent *rollover = new EEvent(hover.rollover);
        // A missing tooltip has nothing to hide: no rollout event.
        EEvent *rollout = tip ? new EEventTip("EVENT_TOOLTIP_HIDE", tip, NotificationText("", "")) : nullptr;
        if (hover.widget->hasClassTag("GuiMeter")) {
            auto *meter = static_cast<GuiMeter *>(hover.widget);
            meter->SetRolloverEvent(rollover);
            meter->SetRolloutEvent(rollout);
        } else {
            auto *button = static_cast<GuiButton *>(hover.widget);
            button->SetRolloverEvent(rollover);
            button->SetRolloutEvent(rollout);
        }
    }

    for (KUIElement *widget :
         {static_cast<KUIElement *>(intelligenceButton), static_cast<KUIElement *>(charmButton),
          static_cast<KUIElement *>(practicalityButton), timeIcon, happyFace, sickFace}) {
        if (!widget) continue;
        auto *button = static_cast<GuiButton *>(widget);
        button->SetPressOffset(false);
        button->SetClickSound("");
        button->SetRolloverSound("");
    }

    AddListener("EVENT_TOOLTIP_HAPPINESS", &GuiSidebar::OnTooltipEvent);
    AddListener("EVENT_TOOLTIP_TIME", &GuiSidebar::OnTooltipEvent);
    AddListener("EVENT_TOOLTIP_RENT", &GuiSidebar::OnTooltipEvent);
    AddListener("EVENT_TOOLTIP_HUNGER", &GuiSidebar::OnTooltipEvent);
    AddListener("EVENT_TOOLTIP_INTELLIGENCE", &GuiSidebar::OnTooltipEvent);
    AddListener("EVENT_TOOLTIP_CHARM", &GuiSidebar::OnTooltipEvent);
    AddListener("EVENT_TOOLTIP_PRACTICALITY", &GuiSidebar::OnTooltipEvent);
    AddListener("EVENT_HAPPINESS_CHANGED_FLYAWAY", &GuiSidebar::OnHappinessFlyaway);
    AddListener("EVENT_ENERGY_CHANGED_FLYAWAY", &GuiSidebar::OnEnergyFlyaway);
    AddListener("EVENT_ENERGYMAX_CHANGED_FLYAWAY", &GuiSidebar::OnEnergyMaxFlyaway);
    AddListener("EVENT_MONEY_CHANGED_FLYAWAY", &GuiSidebar::OnMoneyFlyaway);
    AddListener("EVENT_CHARM_CHANGED_FLYAWAY", &GuiSidebar::OnCharmFlyaway);
    AddListener("EVENT_PRACTICALITY_CHANGED_FLYAWAY", &GuiSidebar::OnPracticalityFlyaway);
    AddListener("EVENT_INTELLIGENCE_CHANGED_FLYAWAY", &GuiSidebar::OnIntelligenceFlyaway);
    AddListener("EVENT_CHALLENGE_UPDATE_FLYAWAY", &GuiSidebar::OnChallengeUpdateFlyaway);
    AddListener("EVENT_TROPHY_FLYAWAY", &GuiSidebar::OnTrophyFlyaway);

    SetTrailsUp();

    AddListener("EVENT_SIDEBAR_SICK_UPDATE", &GuiSidebar::OnSickUpdate);
    AddListener("EVENT_CHECK_RENT_STATUS", &GuiSidebar::OnCheckRentStatus);

    UpdateHungerIcon();
    OnSickUpdate(nullptr);
}

GuiSidebar::~GuiSidebar() {
    Cleanup();
    elements.clear();
    if (g_sidebar == this) g_sidebar = nullptr;
}

void GuiSidebar::RegisterFactoryRow() {
    GuiFactory::Register("sidebar", ConstructSidebar);
}

void GuiSidebar::AddListener(const char *eventName, void (GuiSidebar::*handler)(EEvent *)) {
    EventHandler::appendCallback(eventName, new TCallback<GuiSidebar>(this, handler));
}

KUIElement *GuiSidebar::Find(const std::string &childName) const {
    auto found = elements.find(childName);
    return found == elements.end() ? nullptr : found->second;
}

KUIElement *GuiSidebar::Require(const char *childName, const char *classTag) {
    KUIElement *found = Find(childName);
    if (found && found->hasClassTag(classTag)) return found;
    DebugError(false, "GuiSidebar()  No %s child '%s'", classTag, childName);
    return nullptr;
}

GuiText *GuiSidebar::LabelOf(GuiButton *button, const char *buttonName) {
    if (!button) return nullptr;
    KUIElement *label = button->GetElement("label");
    if (label && label->hasClassTag("GuiText")) return static_cast<GuiText *>(label);
    DebugError(false, "GuiSidebar()  Button '%s' has no text 'label'", buttonName);
    return nullptr;
}

void GuiSidebar::ShowTraitValue(GuiText *label, const char *trait) {
    if (!label || !player) return;
    label->SetStringValues(FormatWithThousandsSeparator(WholeNumber(player->GetTrait(trait))), "", "");
}

void GuiSidebar::SetTrailsUp() {
    const TrailPlace places[] = {
        {"TRAIL_HAPPY", 214, 136}, {"TRAIL_ENERGY", 264, 106}, {"TRAIL_MONEY", 190, 10}};
    GuiTrail **trails[] = {&happyTrail, &energyTrail, &moneyTrail};
    for (size_t i = 0; i < 3; ++i) {
        XMLData *particle = GuiFactory::GetTemplate(places[i].templateName);
        if (!particle) DebugError(false, "GuiSidebar()  No template '%s'", places[i].templateName);
        auto *trail = new GuiTrail(this, particle, places[i].x, places[i].y, 1, 1, 2, 2, true, false, false);
        trail->bringToFront();
        trail->spawnLeft = -20.0f;
        trail->spawnRight = 20.0f;
        trail->spawnUp = 3.0f;
        trail->spawnDown = 3.0f;
        trail->countdown = -1;
        trail->Stop();
        *trails[i] = trail;
    }
    happyTrailFrames = energyTrailFrames = moneyTrailFrames = -1;
}

void GuiSidebar::Cleanup() {
    EventHandler::RemoveEventsRelatedTo(this);
    if (rentAnimation) PendingGarbage::Add(kGarbageRentPicture, rentAnimation);
    rentAnimation = nullptr;
    delete icpAnimation;
    icpAnimation = nullptr;
    delete challengeAnimation;
    challengeAnimation = nullptr;
    delete trophyAnimation;
    trophyAnimation = nullptr;
    delete timeAnimation;
    timeAnimation = nullptr;
    for (KUIElement *puller : attentionPullers)
        PendingGarbage::Add(kGarbagePuller, puller);
    attentionPullers.clear();
    attentionPullers.shrink_to_fit();
}

void GuiSidebar::EnableControls() {
    for (const char *childName : {"BTN_ICP_I", "BTN_ICP_C", "BTN_ICP_P"}) {
        KUIElement *found = Find(childName);
        if (found && found->hasClassTag("GuiButton")) static_cast<GuiButton *>(found)->SetActive(true);
    }
    for (const char *childName : {"METER_HAPPY", "METER_TIME"})
        if (KUIElement *found = Find(childName)) found->setEnabled(true);
}

void GuiSidebar::SetICPButtonsState(bool shown) {
    for (const char *childName : {"BTN_ICP_I", "BTN_ICP_C", "BTN_ICP_P"})
        if (KUIElement *found = Find(childName)) found->setVisible(shown, false);
}

GuiAvatar *GuiSidebar::GetPortrait() {
    if (!g_sidebar) return nullptr;
    auto found = g_sidebar->elements.find("AVATAR");
    if (found == g_sidebar->elements.end() || !found->second || !found->second->hasClassTag("GuiAvatar"))
        return nullptr;
    return static_cast<GuiAvatar *>(found->second);
}

bool GuiSidebar::PortraitArea(KUIElement *into, float &x0, float &y0, float &x1, float &y1) {
    GuiAvatar *portrait = GetPortrait();
    KUIElement *top = ScreenStack::TopView();
    if (!portrait || !into || !top) return false;
    bool onTop = false;
    for (KUIElement *up = g_sidebar; up; up = up->getParent()) {
        if (!up->visible) return false;
        onTop = onTop || up == top;
    }
    if (!onTop) return false;
    float windowX0 = 0.0f, windowY0 = 0.0f, windowX1 = 0.0f, windowY1 = 0.0f;
    g_sidebar->localToWindow(0.0f, 0.0f, &windowX0, &windowY0);
    g_sidebar->localToWindow(g_sidebar->getWidth(), portrait->getY(), &windowX1, &windowY1);
    into->windowToLocal(windowX0, windowY0, &x0, &y0);
    into->windowToLocal(windowX1, windowY1, &x1, &y1);
    return x1 > x0 && y1 > y0;
}

void GuiSidebar::SetRandomAvatarFrame() {
    if (!g_sidebar || !g_sidebar->avatar) return;
    GuiAvatar *shown = g_sidebar->avatar;
    GuiItem *arm = shown->GetPart(GuiAvatar::ARMLEFT);
    GuiSprite *base = arm ? arm->GetBase() : nullptr;
    if (!base) return;
    const int32_t count = base->GetFrameCount();
    if (count < 2) return;
    const int32_t current = base->GetFrame();
    int32_t pose = current;
    while (pose == current)
        pose = std::rand() % count;
    shown->SetFrame(pose);
}

void GuiSidebar::DressHappyMeter(KUIElement *owner, GuiMeter *meter) {
    GuiSprite *happyLine = MakeLine(owner, "images/sidebar/happy_meter_line.png");
    GuiText *sadText = MakeMeterText(owner, meter, "SIDEBAR_SAD_TEXT");
    GuiText *happyText = MakeMeterText(owner, meter, "SIDEBAR_HAPPY_TEXT");
    meter->SetIndicator(kHappyLine, happyLine);
    meter->AddMarker(sadText, -kMarkTextLead, 0.02f);
    // The word above its line, never on it, as the maximum's is.
    const float tube = meter->GetMeterHeight();
    const float above = tube > 0.0f ? (kMarkTextHeight * 0.5f + kMarkGap) / tube : 0.1f;
    meter->AddMarker(happyText, -kMarkTextLead, std::min(kHappyLine + above, 1.0f));
}

void GuiSidebar::DressTimeMeter(KUIElement *owner, GuiMeter *meter) {
    GuiSprite *timeLine = MakeLine(owner, "images/sidebar/time_meter_line.png");
    GuiText *maxText = MakeMeterText(owner, meter, "SIDEBAR_MAX_TEXT");
    meter->SetIndicator(0.0f, timeLine);
    meter->AddMarker(maxText, -kMarkTextLead, 0.0f);
}

void GuiSidebar::PlaceMaxEnergyLine(GuiMeter *meter, Character &character) {
    // The tube is the day's whole energy: its maximum tops it.
    const float line = character.GetTrait("energymax") > 0.0f ? kTopLine : 0.0f;
    meter->SetIndicator(line, nullptr);
    // The text beside the line, never on it.
    const float tube = meter->GetMeterHeight();
    const float gap = tube > 0.0f ? (kMarkTextHeight * 0.5f + kMarkGap) / tube : 0.0f;
    meter->SetMarkerPosition(-kMarkTextLead, line <= 0.85f ? line + gap : line - gap);
}

void GuiSidebar::Update() {
    if (timeMeter && player) PlaceMaxEnergyLine(timeMeter, *player);
    UpdateTrails();
    UpdateRentCheck();
    StartWaitingTrophyFlight();
}

void GuiSidebar::UpdateTrails() {
    const std::pair<GuiTrail *, int32_t *> timers[] = {
        {happyTrail, &happyTrailFrames}, {energyTrail, &energyTrailFrames}, {moneyTrail, &moneyTrailFrames}};
    for (const auto &[trail, frames] : timers) {
        if (*frames <= -1) continue;
        --*frames;
        if (*frames == 0 && trail) {
            trail->countdown = -1;
            trail->Stop();
        }
    }
    if (attentionPullers.empty()) return;
    GuiAttentionPuller *oldest = attentionPullers.front();
    const uint32_t age = static_cast<uint32_t>(KMiscTools::readClockMs()) - oldest->GetCreationTime();
    if (age <= kPullerLifeMs) return;
    PendingGarbage::Add(kGarbagePuller, oldest);
    attentionPullers.erase(attentionPullers.begin());
}

// [SECTION] Stat changes

GuiAttentionPuller *GuiSidebar::MakePuller(Puller kind, int32_t startX, int32_t startY, int32_t duration,
                                           bool named) {
    const PullerPlace &place = kPullers[kind];
    const int32_t targetX = TessalyExtensions::TruncateToInt32(getX() + static_cast<float>(place.dx));
    const int32_t targetY = TessalyExtensions::TruncateToInt32(getY() + static_cast<float>(place.dy));
    auto *puller = new GuiAttentionPuller(GuiFactory::GetTemplate(place.templateName), ScreenStack::GameLayer(),
                                          startX, startY, targetX, targetY, 0, duration);
    if (named) puller->setName(kPullerName);
    attentionPullers.push_back(puller);
    return puller;
}

void GuiSidebar::StatChanged(float change, FlyawayType gainKind, FlyawayType lossKind, Puller kind,
                             GuiTrail *trail, int32_t &trailFrames) {
    const int32_t amount = TessalyExtensions::TruncateToInt32(change);
    const int32_t pointerX = ScreenGeometry::GetMouseX();
    const int32_t pointerY = ScreenGeometry::GetMouseY();
    if (change > 0.0f) {
        GuiFlyaway::Create(gainKind, amount);
        // The energy and money pullers start as far above the pointer as the
        // sidebar is below the screen's top.
        const int32_t startY =
            kind == kHappyPuller ? pointerY : pointerY - TessalyExtensions::TruncateToInt32(getY());
        MakePuller(kind, pointerX, startY, kStatPullerMs, kind == kHappyPuller);
    } else if (change < 0.0f) {
        GuiFlyaway::Create(lossKind, amount);
        if (EffectsOn() && trail) {
            if (trail->countdown < 0) trail->countdown = 0;
            trail->stopped = false;
        }
        trailFrames = kTrailFrames;
    }
}

void GuiSidebar::TraitChanged(float change, FlyawayType kind, Puller puller, const char *trait) {
    GuiFlyaway::Create(kind, TessalyExtensions::TruncateToInt32(change));
    MakePuller(puller, ScreenGeometry::GetMouseX(), ScreenGeometry::GetMouseY(), kTraitPullerMs, true);
    delete icpAnimation;
    icpAnimation = new GuiICPAnimation(ScreenStack::GameLayer(), trait);
}

void GuiSidebar::ShowAttentionPuller(int32_t kind, float amount, int32_t startX, int32_t startY) {
    GuiFlyaway::Create(kind, TessalyExtensions::TruncateToInt32(amount));
    if (kind == 0)
        MakePuller(kHappyPuller, startX, startY, kStatPullerMs, false);
    else if (kind == 4)
        MakePuller(kEnergyPuller, startX, startY, kStatPullerMs, false);
}

void GuiSidebar::OnHappinessFlyaway(EEvent *event) {
    StatChanged(ChangeOf(event), 0, 1, kHappyPuller, happyTrail, happyTrailFrames);
}

void GuiSidebar::OnEnergyFlyaway(EEvent *event) {
    StatChanged(ChangeOf(event), 4, 5, kEnergyPuller, energyTrail, energyTrailFrames);
}

void GuiSidebar::OnMoneyFlyaway(EEvent *event) {
    StatChanged(ChangeOf(event), 12, 13, kMoneyPuller, moneyTrail, moneyTrailFrames);
}

void GuiSidebar::OnCharmFlyaway(EEvent *event) {
    TraitChanged(ChangeOf(event), 2, kCharmPuller, "charisma");
}

void GuiSidebar::OnPracticalityFlyaway(EEvent *event) {
    TraitChanged(ChangeOf(event), 10, kPracticalityPuller, "practicality");
}

void GuiSidebar::OnIntelligenceFlyaway(EEvent *event) {
    TraitChanged(ChangeOf(event), 8, kIntelligencePuller, "intelligence");
}

// [SECTION] Rent

// Summed in 64 bits: the amounts come from the saved game.
int32_t GuiSidebar::RentOwed() const {
    const int64_t rent = -static_cast<int64_t>(player->GetRent());
    if (player->overdueRentAmount <= 0) return TessalyExtensions::ClampToInt32(rent);
    if (player->rentDay == kRentDueDay)
        return TessalyExtensions::ClampToInt32(player->overdueRentAmount + rent);
    return player->overdueRentAmount;
}

bool GuiSidebar::CanAfford(int32_t owed) const {
    return static_cast<float>(owed) <= player->GetMoney("onhand");
}

const char *GuiSidebar::HomeKind() const {
    const std::string home = player->GetHome();
    if (home == "bldg_condo") return "CONDO";
    if (home == "bldg_house") return "HOUSE";
    return "APARTMENT";
}

void GuiSidebar::RaiseRentPopup(const char *situation, bool affordable, int32_t amount) const {
    std::string popupID = std::string("ALERT_RENT_") + situation + "_";
    if (!affordable) popupID += "NOMONEY_";
    popupID += HomeKind();
    RaisePopup(popupID, amount);
}

void GuiSidebar::RaisePopup(const std::string &popupID, int32_t amount) {
    std::vector<std::string> values;
    TessalyExtensions::AddValueInt(amount, values);
    EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", popupID, "", "", values, ""));
}

void GuiSidebar::ShowRentPicture(const char *templateName, int32_t toX, int32_t toY) {
    if (rentAnimation) PendingGarbage::Add(kGarbageRentPicture, rentAnimation);
    rentAnimation = new GuiFlyingAnimation(ScreenStack::GameLayer(), GuiFactory::GetTemplate(templateName), 750, 400,
                                           toX, toY, 2000, 5000, 0.5f, 2.5f);
    rentAnimation->Start();
}

void GuiSidebar::UpdateRentCheck() {
    if (rentCheckTime == 0) return;
    const uint32_t elapsed = static_cast<uint32_t>(KMiscTools::readClockMs()) - rentCheckTime;
    if (elapsed >= kRentCheckWindowMs) return;
    if (!player) {
        rentCheckTime = 0;
        return;
    }
    const int32_t owed = RentOwed();
    const bool affordable = CanAfford(owed);
    const std::string amount = std::to_string(owed);
    if (player->overdueRentAmount > 0) {
        ShowRentPicture("RENT_OVERDUE_IMAGE", 20, 750);
        GuiNotification::Notify("NOTIFY_RENT_OVERDUE", false);
        AlertRecord alert(kRentAlert, amount);
        alert.expiration = 1;
        EventHandler::TriggerEvents(new EEventAlert("EVENT_ALERT_ADDED", alert));
    } else if (player->renting && player->rentDay == kRentDueDay) {
        if (rentButton) rentButton->setVisible(true, false);
        if (!ScreenStack::TriggerTutorial("RENT_DUE_1")) {
            RaiseRentPopup("DUE", affordable, owed);
            ShowRentPicture("RENT_DUE_IMAGE", 1500, 70);
            GuiNotification::Notify("NOTIFY_RENT_DUE", false);
        }
    }
    rentCheckTime = 0;
}

void GuiSidebar::UpdateRentButton(int32_t day) {
    if (!rentButton || !player) return;
    KUIElement *found = rentButton->GetElement("background");
    GuiSprite *background =
        found && found->hasClassTag("GuiSprite") ? static_cast<GuiSprite *>(found) : nullptr;
    KUIElement *alert = rentButton->GetElement("alert");
    if (!background) {
        DebugError(false, "GuiSidebar  Button 'BTN_RENT' has no sprite 'background'");
        return;
    }
    background->setVisible(true, false);
    if (player->overdueRentAmount > 0) {
        background->GotoFrame(kRentFrameDue);
    } else if (!player->renting) {
        background->setVisible(false, false);
        if (alert) alert->setVisible(false, false);
    } else if (day == kRentDueDay) {
        background->GotoFrame(player->rentPaidThisMonth ? kRentFramePaid : kRentFrameDue);
    } else {
        background->GotoFrame(day);
    }
}

// [SECTION] Listeners

bool GuiSidebar::IsAboutPlayer(EEvent *event) const {
    auto *about = dynamic_cast<EEventCharacter *>(event);
    return player && about && about->character && about->character->GetID() == "PLAYER";
}

void GuiSidebar::OnTraitChanged(EEvent *event) {
    if (!IsAboutPlayer(event)) return;
    const std::string &trait = static_cast<EEventCharacterDetails *>(event)->detail;
    if (trait == "happiness") {
        if (happyMeter) happyMeter->SetValue(ShareOfMax(*player, "happiness", "happiness"), true, false);
    } else if (trait == "energy" || trait == "energymax") {
        if (timeMeter) timeMeter->SetValue(EnergyShare(*player), true, false);
    } else if (trait == "intelligence") {
        ShowTraitValue(intelligenceLabel, "intelligence");
    } else if (trait == "charisma") {
        ShowTraitValue(charmLabel, "charisma");
    } else if (trait == "practicality") {
        ShowTraitValue(practicalityLabel, "practicality");
    }
}

void GuiSidebar::OnMoneyChanged(EEvent *event) {
    if (!IsAboutPlayer(event) || !moneyCounter) return;
    auto *details = dynamic_cast<EEventCharacterDetails *>(event);
    if (details && details->detail == "onhand") moneyCounter->SetValue(player->GetMoney("onhand"), true);
}

GuiSprite *GuiSidebar::HungerAlert() const {
    if (!hungerButton) return nullptr;
    KUIElement *alert = hungerButton->GetElement("alert");
    return alert && alert->hasClassTag("GuiSprite") ? static_cast<GuiSprite *>(alert) : nullptr;
}

void GuiSidebar::UpdateHungerIcon() {
    GuiSprite *alert = HungerAlert();
    if (!player || !alert) return;
    if (player->hasEaten) {
        hungerButton->setVisible(true, false);
        alert->GotoFrame(0);
        alert->setVisible(false, false);
    } else {
        alert->GotoFrame(kHungryFrame);
        alert->setVisible(true, false);
    }
}

void GuiSidebar::OnUpdateFoodIcon(EEvent *event) {
    if (IsAboutPlayer(event)) UpdateHungerIcon();
}

void GuiSidebar::OnHungerButton(EEvent *) {
    if (!player) return;
    if (player->hasEaten)
        GuiNotification::Notify("NOTIFY_FOOD_NOTHUNGRY", false);
    // Out of energy no meal can be had: the walk to one would end the day
    // at its first step, and the food counters serve nobody so tired. The
    // player is told instead of being sent off into the night.
    else if (player->GetTrait("energy") < Player::kOutOfEnergyBelow)
        GuiNotification::Notify("NOTIFY_TOO_TIRED_TO_EAT", false);
    else
        EventHandler::TriggerEvents(new EEvent("EVENT_POPUP_RESOLVE_HUNGER"));
}

void GuiSidebar::OnRentDayUpdate(EEvent *event) {
    if (auto *day = dynamic_cast<EEventInt *>(event)) UpdateRentButton(day->value);
}

void GuiSidebar::OnRentDue(EEvent *) {
    if (!player) return;
    if ((player->overdueRentAmount > 0 || !player->rentPaidThisMonth) && !player->hasHadFreeRent) {
        player->hasHadFreeRent = true;
        player->rentPaidThisMonth = true;
        player->ClearOverdueRent();
        EventHandler::TriggerEvents(new EEventInt("EVENT_RENT_DAY_UPDATE", player->rentDay));
        // The tick alone would say it was paid: the player is told that
        // nothing was taken, and why.
        EventHandler::TriggerEvents(
            new EEventPopup("EVENT_POPUP", "STANDARD", "FIRST_RENT_FREE_TITLE", "FIRST_RENT_FREE_BODY", ""));
        return;
    }
    const int32_t owed = RentOwed();
    const bool affordable = CanAfford(owed);
    if (player->overdueRentAmount > 0) {
        RaiseRentPopup("OVERDUE", affordable, owed);
        ScreenStack::TriggerTutorial("RENT_DUE_2");
    } else if (!player->renting) {
        EventHandler::TriggerEvents(
            new EEventPopup("EVENT_POPUP", "STANDARD", "NEVER_PAY_RENT_TITLE", "NEVER_PAY_RENT_BODY", ""));
    } else if (!player->rentPaidThisMonth) {
        RaiseRentPopup("DUE", affordable, owed);
        ScreenStack::TriggerTutorial("RENT_DUE_2");
    } else {
        RaisePopup("ALERT_RENT_NOT_DUE", owed);
    }
}

void GuiSidebar::OnUpdateSidebarHome(EEvent *) {
    if (player) UpdateRentButton(player->rentDay);
}

void GuiSidebar::OnStartHungerAnimation(EEvent *) {
    GuiSprite *alert = HungerAlert();
    if (!alert) return;
    hungerButton->setVisible(true, false);
    alert->setVisible(true, false);
    alert->SetLoop(true);
    alert->Rewind();
    alert->Play();
}

void GuiSidebar::OnEndHungerAnimation(EEvent *) {
    if (GuiSprite *alert = HungerAlert()) {
        alert->setVisible(false, false);
        alert->SetLoop(false);
        alert->Stop();
    }
    UpdateHungerIcon();
}

void GuiSidebar::OnStartRentAnimation(EEvent *) {
    if (!rentButton) return;
    if (KUIElement *alert = rentButton->GetElement("alert")) alert->setVisible(true, false);
}

void GuiSidebar::OnEndRentAnimation(EEvent *event) {
    if (rentButton)
        if (KUIElement *alert = rentButton->GetElement("alert")) alert->setVisible(false, false);
    if (auto *day = dynamic_cast<EEventInt *>(event)) UpdateRentButton(day->value);
}

void GuiSidebar::OnTooltipEvent(EEvent *event) {
    if (!player || !event) return;
    const std::string eventName = event->GetName();
    const char *tipName = nullptr;
    NotificationText record("", "");
    auto whole = [this](const char *trait) {
        return TessalyExtensions::TruncateToInt32(player->GetTrait(trait));
    };
    if (eventName == "EVENT_TOOLTIP_HAPPINESS") {
        tipName = "TIP_HAPPINESS";
        record.titleId = "TIP_HAPPINESS";
        TessalyExtensions::AddValueInt(whole("happiness"), record.values);
    } else if (eventName == "EVENT_TOOLTIP_TIME") {
        tipName = "TIP_TIME";
        record.titleId = "TIP_TIME";
        TessalyExtensions::AddValueInt(whole("energy"), record.values);
        TessalyExtensions::AddValueInt(whole("energymax"), record.values);
    } else if (eventName == "EVENT_TOOLTIP_RENT") {
        tipName = "TIP_RENT";
        // What the icon shows, in words: owed, due today, or paid and the
        // days to the next (the week counts rentDay down to below 0).
        const int32_t owed = RentOwed();
        const int32_t daysToNext = player->rentDay + 1;
        std::string rentState;
        std::vector<std::string> values;
        if (player->overdueRentAmount > 0) {
            rentState = "TIP_RENT_OVERDUE";
            TessalyExtensions::AddValueInt(owed, values);
        } else if (!player->rentPaidThisMonth) {
            // The first rent day's click lets the rent go.
            rentState = player->hasHadFreeRent ? "TIP_RENT_DUE" : "TIP_RENT_FREE_DUE";
            TessalyExtensions::AddValueInt(owed, values);
        } else {
            // The next week's amount and the day it falls due, by the
            // number the screens give the days. Before the first rent the
            // week came with moving in: nothing was settled, and the first
            // rent the player pays is let go.
            if (!player->hasHadFreeRent)
                rentState = "TIP_RENT_FIRST";
            else
                rentState = daysToNext == 1 ? "TIP_RENT_TOMORROW" : "TIP_RENT_PAID";
            TessalyExtensions::AddValueInt(daysToNext, values);
            TessalyExtensions::AddValueInt(owed, values);
            TessalyExtensions::AddValueInt(DayNumber(g_currentDay + daysToNext), values);
        }
        if (!player->renting) {
            record.titleId = "TIP_OWN";
        } else {
            // The layout has one rent tooltip: the rentState's title and text
            // fill it.
            record.titleId = "TIP_RENT";
            record.values = {FontSystem::GetString(rentState + "_TITLE"), FontSystem::GetString(rentState + "_BODY", values)};
        }
    } else if (eventName == "EVENT_TOOLTIP_HUNGER") {
        tipName = "TIP_EAT";
        record.titleId = "TIP_HUNGER";
        const char *status = "TIP_HUNGER_STATUS1";
        if (player->hasEaten)
            status = "TIP_HUNGER_STATUS0";
        else if (auto *asPlayer = dynamic_cast<Player *>(player); asPlayer && asPlayer->IsLowOnEnergy())
            status = "TIP_HUNGER_STATUS2";
        TessalyExtensions::AddValueString(FontSystem::GetString(status), record.values);
    } else if (eventName == "EVENT_TOOLTIP_INTELLIGENCE") {
        tipName = "TIP_ICP";
        record.titleId = "TIP_INTELLIGENCE";
    } else if (eventName == "EVENT_TOOLTIP_CHARM") {
        tipName = "TIP_ICP";
        record.titleId = "TIP_CHARM";
    } else if (eventName == "EVENT_TOOLTIP_PRACTICALITY") {
        tipName = "TIP_ICP";
        record.titleId = "TIP_PRACTICALITY";
    } else {
        return;
    }
    KUIElement *tip = Find(tipName);
    if (!tip || !tip->hasClassTag("GuiTip")) return;
    EventHandler::TriggerEvents(new EEventTip("EVENT_TOOLTIP_SHOW", static_cast<GuiTip *>(tip), record));
}

void GuiSidebar::OnEnergyMaxFlyaway(EEvent *event) {
    if (!player) return;
    const float newMaximum = player->GetTrait("energymax");
    delete timeAnimation;
    timeAnimation = new GuiTimeAnimation(ScreenStack::GameLayer(), newMaximum - ChangeOf(event), newMaximum);
}

bool GuiSidebar::MeterInFlight() const {
    return timeAnimation && timeAnimation->IsFlying();
}

void GuiSidebar::OnChallengeUpdateFlyaway(EEvent *) {
    delete challengeAnimation;
    challengeAnimation = new GuiChallengeUpdateAnimation(ScreenStack::GameLayer());
    GuiNotification::Notify("NOTIFY_CHALLENGE_UPDATE", true);
}

void GuiSidebar::OnTrophyFlyaway(EEvent *) {
    trophyFlightWaiting = true;
    StartWaitingTrophyFlight();
}

// The flight crosses the middle of the screen in the layer above every
// view: while another screen (a popup, the last day's ending) stands over
// the one holding the sidebar, it would cover that screen's text, so it
// waits until the sidebar's screen is on top again.
void GuiSidebar::StartWaitingTrophyFlight() {
    if (!trophyFlightWaiting) return;
    if (KUIElement *top = ScreenStack::TopView()) {
        bool ours = false;
        for (KUIElement *at = getParent(); at && !ours; at = at->getParent())
            ours = at == top;
        if (!ours) return;
    }
    trophyFlightWaiting = false;
    delete trophyAnimation;
    trophyAnimation = new GuiTrophyAnimation(ScreenStack::GameLayer());
}

void GuiSidebar::OnSickUpdate(EEvent *) {
    if (!player) return;
    const bool sick = player->IsSick();
    if (KUIElement *happyFace = Find("happyFace")) happyFace->setVisible(!sick, false);
    if (KUIElement *sickFace = Find("sickFace")) sickFace->setVisible(sick, false);
    if (!happyMeter) return;
    happyMeter->SetMeterFrames(sick ? "images/sidebar/Meter_Happiness_SickValue_"
                                    : "images/sidebar/Meter_Happiness_vValue_",
                               0, 0, ".png");
    happyMeter->SetValue(happyMeter->GetValue(true), true, true);
}

void GuiSidebar::OnCheckRentStatus(EEvent *) {
    rentCheckTime = static_cast<uint32_t>(KMiscTools::readClockMs());
}

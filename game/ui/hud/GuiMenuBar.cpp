#include "game/ui/hud/GuiMenuBar.h"

#include "game/ui/widgets/ScreenStack.h"

#include <vector>

#include "game/sim/characters/Player.h"
#include "game/sim/city/Challenge.h"
#include "game/sim/city/ChallengeDetail.h"
#include "game/sim/city/OrvantaManager.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GameUtilities.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiText.h"
#include "game/ui/widgets/GuiTip.h"

GuiMenuBar *g_menuBar = nullptr;

namespace {

KUIElement *ConstructMenuBar(KUIElement *parent, XMLData *node) {
    return new GuiMenuBar(parent, node);
}

struct ButtonTip {
    const char *button;
    const char *title;
    const char *description;
};

constexpr ButtonTip kButtonTips[] = {
    {"BTN_STATS", "TIP_MENUBAR_STATS", "TIP_MENUBAR_STATS_DESC"},
    {"BTN_PROGRESS", "TIP_MENUBAR_PROGRESS", "TIP_MENUBAR_PROGRESS_DESC"},
    {"BTN_TROPHIES", "TIP_MENUBAR_TROPHIES", "TIP_MENUBAR_TROPHIES_DESC"},
    {"BTN_FRIENDS", "TIP_MENUBAR_PHONE", "TIP_MENUBAR_PHONE_DESC"},
    {"BTN_POLITICS", "TIP_MENUBAR_POLITICS", "TIP_MENUBAR_POLITICS_DESC"},
    {"BTN_MENU", "TIP_MENUBAR_SETTINGS", "TIP_MENUBAR_SETTINGS_DESC"},
};

constexpr const char *kButtons[] = {"BTN_STATS",    "BTN_PROGRESS", "BTN_FRIENDS",
                                    "BTN_TROPHIES", "BTN_POLITICS", "BTN_MENU"};

constexpr int32_t kHintTurn = 200;
constexpr int32_t kHintEnd = 320;

} // namespace

GuiMenuBar::GuiMenuBar(KUIElement *parentElement, XMLData *node) : KUIElement(parentElement) {
    addClassTag("GuiMenuBar");
    InitWithXML(this, elements, node);
    InitButtons();
}

GuiMenuBar::~GuiMenuBar() {
    EventHandler::RemoveEventsRelatedTo(this);
    if (g_menuBar == this) g_menuBar = nullptr;
}

void GuiMenuBar::RegisterFactoryRow() {
    GuiFactory::Register("menubar", ConstructMenuBar);
}

void GuiMenuBar::InitWithXML(KUIElement *element, std::map<std::string, KUIElement *> &table, XMLData *node) {
    if (!node) return;
    if (node->HasProperty("name")) element->setName(node->GetProperty("name").c_str());
    element->setPosition(static_cast<float>(IntProperty(node, "offsetX", 0)),
                         static_cast<float>(IntProperty(node, "offsetY", 0)));
    GuiOrderTable order;
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        KUIElement *made = GuiFactory::Create(child, element, &order);
        if (!made) continue;
        if (!child->HasProperty("name")) {
            table[""] = made;
            continue;
        }
        const std::string name = child->GetProperty("name");
        if (!name.empty()) table[name] = made;
    }
    FitSizeToChildren(element);
    if (GuiFactory::s_applyOrder) GuiFactory::s_applyOrder(&order);
}

KUIElement *GuiMenuBar::Find(const std::string &key) const {
    auto found = elements.find(key);
    return found == elements.end() ? nullptr : found->second;
}

void GuiMenuBar::InitButtons() {
    KUIElement *tipElement = Find("TIP_MENUBAR");
    GuiTip *tip =
        tipElement && tipElement->hasClassTag("GuiTip") ? static_cast<GuiTip *>(tipElement) : nullptr;
    if (!tip) DebugError(false, "GuiMenuBar()  No tooltip child 'TIP_MENUBAR'");
    auto button = [this](const char *buttonName) -> GuiButton * {
        KUIElement *found = Find(buttonName);
        if (found && found->hasClassTag("GuiButton")) return static_cast<GuiButton *>(found);
        DebugError(false, "GuiMenuBar()  No button child '%s'", buttonName);
        return nullptr;
    };
    for (const ButtonTip &row : kButtonTips) {
        GuiButton *target = button(row.button);
        if (tip && target) {
            NotificationText text("TIP_MENUBAR", "");
            text.values = {FontSystem::GetString(row.title), FontSystem::GetString(row.description)};
            tip->AddTooltip(target, text);
        }
        if (target && row.button == kButtonTips[0].button) // stats: its click event right after its tip
            target->SetClickEvent(new EEventCharacter("EVENT_SHOW_STATS", g_player));
    }
    KUIElement *info = Find("TXT_INFO");
    hintText = info && info->hasClassTag("GuiText") ? static_cast<GuiText *>(info) : nullptr;
    if (!hintText) DebugError(false, "GuiMenuBar()  No text child 'TXT_INFO'");
    if (GuiButton *progress = button("BTN_PROGRESS"))
        progress->SetClickEvent(new EEventBool("EVENT_SHOW_MORNING_SCREEN", false));
    for (const char *eventName : {"EVENT_SET_ACTIVE_CHALLENGE_TO", "EVENT_CHALLENGE_UPDATE_SPLASH", "EVENT_CHALLENGE_COMPLETE",
                                  "EVENT_START_HUNGER_ANIMATION", "EVENT_CHARACTER_UPDATE_FOOD_ICON"})
        EventHandler::appendMemberCallback(eventName, this, &GuiMenuBar::RefreshHint);
    hintCounter = 0;
    showExtraHint = false;
    RefreshHint(nullptr);
}

void GuiMenuBar::SetButtonsEnabled(bool on) {
    for (const char *buttonName : kButtons)
        if (KUIElement *found = Find(buttonName)) found->setEnabled(on);
}

bool GuiMenuBar::PlayerIsHungry() {
    return g_player && g_player->IsLowOnEnergy() && !g_player->hasEaten;
}

ChallengeDetail *GuiMenuBar::HintSubject() {
    if (!g_orvantaManager || !g_orvantaManager->activeChallenge) return nullptr;
    for (auto &detail : g_orvantaManager->activeChallenge->details)
        if (detail && !detail->complete) return detail.get();
    return nullptr;
}

std::string GuiMenuBar::HintKey(const ChallengeDetail &subject) {
    // A hint that starts by sending the player to find a job has a wording
    // for a player who already has one: the bar never asks for what is done.
    const std::string working = subject.hint + "_WORKING";
    if (g_player && g_player->HasJob() && FontSystem::GetStringNode(working)) return working;
    return subject.hint;
}

void GuiMenuBar::FadeHint() {
    if (!hintText) return;
    hintText->setAlpha(0.0f);
    hintText->animateAlpha(0.0f, 1.0f, 150.0, 150.0, 0); // linear
}

void GuiMenuBar::RefreshHint(EEvent *) {
    hintCounter = 0;
    showExtraHint = false;
    if (!hintText) return;
    if (PlayerIsHungry()) {
        hintText->SetStringID("MAP_MENUBAR_HUNGRY");
        FadeHint();
        return;
    }
    ChallengeDetail *subject = HintSubject();
    if (!subject) {
        // Between challenges the bar names the next one to take.
        Challenge *nextOne = g_orvantaManager ? g_orvantaManager->getChallengeToShow() : nullptr;
        shownNext = nextOne;
        if (nextOne && nextOne != g_orvantaManager->activeChallenge)
            hintText->SetStringID("MAP_MENUBAR_NEXT", std::vector<std::string>{FontSystem::GetString(nextOne->getName())});
        else
            hintText->SetStringID("MAP_MENUBAR_NONE");
        return;
    }
    shownNext = nullptr;
    hintText->SetStringID("MAP_MENUBAR_HINT", std::vector<std::string>{FontSystem::GetString(
                                                  subject->description, subject->getDescriptionValues())});
    FadeHint();
}

void GuiMenuBar::UpdateHint() {
    // While the guide's tip is up it is the one instruction on the screen:
    // the bar's own words wait until it is answered.
    if (hintText) {
        const bool tipUp = ScreenStack::IsTutorialPopupShown();
        if (hintText->visible == tipUp) hintText->setVisible(!tipUp, false);
    }
    if (PlayerIsHungry()) return;
    // A completion opens the next challenges after its own event: the next
    // one named between challenges is looked up again each frame.
    if (!HintSubject() && g_orvantaManager && g_orvantaManager->getChallengeToShow() != shownNext) {
        RefreshHint(nullptr);
        return;
    }
    ++hintCounter;
    if (hintCounter % kHintTurn != 0 && hintCounter < kHintEnd) return;
    if (hintCounter > kHintEnd) hintCounter = 0;
    showExtraHint = hintCounter >= kHintTurn;
    ChallengeDetail *subject = HintSubject();
    if (!subject || !hintText) return;
    FadeHint();
    const std::vector<std::string> values = subject->getDescriptionValues();
    if (showExtraHint)
        hintText->SetStringID("MAP_MENUBAR_HINT_EXTRA",
                              std::vector<std::string>{FontSystem::GetString(HintKey(*subject), values)});
    else
        hintText->SetStringID("MAP_MENUBAR_HINT",
                              std::vector<std::string>{FontSystem::GetString(subject->description, values)});
}

#include "game/ui/panels/InterfaceUpgrades.h"

#include <cstdio>

#include "game/ui/widgets/ScreenStack.h"
#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/EventRecords.h"
#include "game/framework/TessalyExtensions.h"
#include "game/ui/widgets/BasicAnimation.h"
#include "game/ui/widgets/GuiButton.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiMeter.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/GuiUpgradeInfo.h"
#include "game/ui/hud/GuiNotification.h"
#include "game/ui/panels/PanelOwner.h"

namespace {

constexpr const char *kUpgradeCardTemplate = "TEMPLATE_UPGRADE_INFO";
constexpr const char *kLivingRoom = "UPGRADE_LIVINGROOM";
constexpr int32_t kResultDone = 1;
constexpr int32_t kResultShortOfCash = 2;
constexpr int32_t kResultAlreadyComplete = 5;

// The share of the first threshold that the progress has reached.
float ProgressFraction(const Progress &progress) {
    if (progress.thresholds.empty() || progress.thresholds.front() < 1) return 0.0f;
    const int32_t threshold = progress.thresholds.front();
    if (progress.current > threshold) return 1.0f;
    return static_cast<float>(progress.current) / static_cast<float>(threshold);
}

void Popup(const char *title, const char *body) {
    EventHandler::TriggerEvents(new EEventPopup("EVENT_POPUP", "STANDARD", title, body, ""));
}

} // namespace

InterfaceUpgrades::InterfaceUpgrades(KUIElement *parentElement)
    : Interface(parentElement, "bldg_house", "upgrades") {
    Init();
}

InterfaceUpgrades::~InterfaceUpgrades() {
    // A card's fade holds its overlays; the cards go with the panel.
    for (auto &entry : cards) {
        GuiUpgradeInfo *card = entry.second;
        for (KUIElement *part : {card->lockedSprite, card->toUnlockText, card->completeSprite})
            if (part) BasicAnimation::StopAnimationsOfElement(part);
    }
    cards.clear();
    grid = nullptr;
}

void InterfaceUpgrades::Init() {
    grid = dynamic_cast<GuiGridArea *>(element("main", "GRID_UPGRADES"));
    auto found = templates.find(kUpgradeCardTemplate);
    XMLData *cardTemplate = found != templates.end() ? found->second : nullptr;
    if (database) {
        const auto records = database->recordsByType.find(DATUM_TYPE_UPGRADE);
        if (records != database->recordsByType.end()) {
            for (Datum *record : records->second) {
                if (!record) continue;
                auto *card = new GuiUpgradeInfo(this, cardTemplate);
                card->SetUpgradeName(record->GetName());
                if (card->diyButton)
                    card->diyButton->SetStringValues("TXT_COST", TessalyExtensions::ClampToInt32(
                                                                     -static_cast<int64_t>(record->money)),
                                                     0, 0);
                card->SetDIYEvent(record->id);
                if (card->progressMeter && player)
                    card->progressMeter->SetValue(ProgressFraction(player->GetUpgradeProgress(record->id)), true,
                                                  true);
                SetCardState(card, player && player->HasUpgrade(record->id) ? kComplete : kAvailable);
                if (grid) {
                    grid->AddItem(card);
                    grid->UpdateLayout();
                }
                cards[record->id] = card;
                AttachTooltip(card, record->id);
            }
        }
    }
    Refresh();
    EventHandler::appendMemberCallback("EVENT_UPGRADE_DIY", this, &InterfaceUpgrades::OnUpgradeDIY);
}

void InterfaceUpgrades::AttachTooltip(GuiUpgradeInfo *card, const std::string &upgradeId) {
    auto *tip = dynamic_cast<GuiTip *>(element("main", "TIP_ITEM"));
    if (!tip || !card->diyButton) return;
    tip->AddTooltip(card->diyButton, NotificationText("TIP_HOUSE_UPGRADE", upgradeId));
}

void InterfaceUpgrades::SetCardState(GuiUpgradeInfo *card, int32_t newState) {
    if (!card || card->state == newState) return;
    if (card->state == 0)
        card->SetState(newState);
    else
        card->FadeIn(newState);
    card->state = newState;
}

void InterfaceUpgrades::Refresh() {
    for (auto &entry : cards) {
        SetCardState(entry.second, player && player->HasUpgrade(entry.first) ? kComplete : kAvailable);
        AttachTooltip(entry.second, entry.first);
    }
    const struct {
        const char *before;
        const char *locked;
    } order[] = {{"UPGRADE_BEDROOM1", "UPGRADE_BEDROOM2"},
                 {"UPGRADE_BEDROOM2", "UPGRADE_BEDROOM3"},
                 {"UPGRADE_BEDROOM3", kLivingRoom}};
    for (const auto &rule : order) {
        if (player && player->HasUpgrade(rule.before)) continue;
        auto card = cards.find(rule.locked);
        if (card != cards.end()) SetCardState(card->second, kLocked);
    }
}

void InterfaceUpgrades::OnUpgradeDIY(EEvent *event) {
    auto *step = dynamic_cast<EEventElementString *>(event);
    if (!step || !player) return;
    if (player->IsOutOfEnergy()) {
        GuiNotification::Notify("NOTIFY_TIME_TO_SLEEP", false);
        return;
    }
    if (player->CanUpgradeHome(player->GetHome()) != Player::Gate::Open) return;
    const std::string id = step->GetString();
    auto card = cards.find(id);
    if (card != cards.end() && card->second->state == kLocked) return;

    const int32_t result = player->WorkOnUpgrades(id);
    if (result == kResultDone) {
        if (auto *meter = dynamic_cast<GuiMeter *>(step->GetElement()))
            meter->SetValue(player->GetUpgradeProgress(id).GetFraction(), true, true);
        if (player->HasUpgrade(id)) {
            GuiNotification::Notify("NOTIFY_HOME_UPGRADE_COMPLETE", true);
            if (id == kLivingRoom && owner && owner->IsTopView()) owner->ShowMansionScene();
        }
    } else if (result == kResultShortOfCash) {
        Datum *record = database ? database->GetDatum(id) : nullptr;
        const float cost = record ? static_cast<float>(record->money) : 0.0f;
        Popup("COST_TOO_HIGH_TITLE",
              player->CanAfford(cost) ? "COST_TOO_HIGH_BUT_IN_BANK_BODY" : "COST_TOO_HIGH_BODY");
    } else if (result == kResultAlreadyComplete) {
        Popup("UPGRADE_ALREADY_COMPLETED_TITLE", "UPGRADE_ALREADY_COMPLETED_BODY");
    }
    Refresh();
}

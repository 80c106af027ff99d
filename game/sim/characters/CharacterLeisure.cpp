// Character leisure: eating at a food building (cash only), watching a game
// at the stadium, relaxing at home with the room's bonus and the slow end of
// an illness, and that bonus itself.
#include <algorithm>

#include "game/sim/characters/Character.h"
#include "game/sim/characters/CityServices.h"
#include "game/sim/characters/Player.h"
#include "game/sim/characters/ScreenListener.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/Debug.h"
#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/Notification.h"
#include "game/framework/SharedConstants.h"
#include "game/framework/TessalyExtensions.h"

namespace {
constexpr int32_t kSicknessPerRest = 100;
constexpr float kRelaxBonusMax = 750.0f;
constexpr float kRelaxBonusMin = 20.0f;

void Play(KSound *sample) {
    ScreenListener::PlaySample(sample);
}
} // namespace

void Character::WatchGame(bool won, bool championship) {
    const char *recordID = championship ? "GAME_CHAMPIONSHIP" : won ? "GAME_WON" : "GAME_LOST";
    Datum *record = database ? database->GetDatum(recordID) : nullptr;
    if (!record) return;
    ApplyDatum(record, true);
    if (!isPlayer && g_player) g_player->visitScore += record->happiness;
}

bool Character::Eat(Datum *food) {
    if (!food) return false;
    if (hasEaten) {
        if (isPlayer) Notification::Notify("NOTIFY_FOOD_NOTHUNGRY", false);
        return false;
    }
    const int32_t price = CityServices::Get().SalePrice(food);
    if (!CanAffordWithCash(static_cast<float>(price))) {
        if (isPlayer) {
            const char *bodyID = CanAfford(static_cast<float>(price)) ? "COST_TOO_HIGH_BUT_IN_BANK_BODY"
                                                                      : "COST_TOO_HIGH_BODY";
            EventHandler::TriggerEvents(
                new EEventPopup("EVENT_POPUP", "STANDARD", "COST_TOO_HIGH_TITLE", bodyID, ""));
        }
        return false;
    }

    ApplyDatum(food, true);
    hasEaten = true;
    EventHandler::TriggerEvents(new EEventCharacter("EVENT_CHARACTER_UPDATE_FOOD_ICON", this));
    DebugPrint(kChannelCharacter, "Character::Eat()  '%s' ate '%s'\n", name.c_str(), food->id.c_str());
    if (isPlayer) Notification::Notify("NOTIFY_FOOD_EAT0", true);
    Play(eatSample);
    if (isPlayer) {
        ScreenListener::TriggerTutorial("EAT_REMINDER");
        CheckAlmostFreeTrophy(food);
    }
    EventHandler::TriggerEvents(new EEventDatum("EVENT_INVEST_ADJUST_BY_DATUM", food));
    return true;
}

void Character::Relax() {
    ApplyDatumByID("RELAX_AT_HOME", false);
    const int32_t bonus = GetExpectedRelaxBonus();
    if (isPlayer) Notification::Notify("NOTIFY_RELAX", bonus, 0, 0, true);
    AdjustTrait("happiness", static_cast<float>(bonus), true);

    if (sickness > 0) {
        sickness -= kSicknessPerRest;
        if (sickness <= 0) {
            if (isPlayer) Notification::Notify("NOTIFY_HOSPITAL_NOFLU", true);
            sickness = 0;
            EventHandler::TriggerEvents(new EEvent("EVENT_SIDEBAR_SICK_UPDATE"));
            Play(relaxSample);
        } else if (!sicknessSamples.empty()) {
            // Only the player has sickness sounds; nobody else draws one.
            const size_t pick = static_cast<size_t>(TessalyExtensions::Rand()) % sicknessSamples.size();
            Play(sicknessSamples[pick]);
        }
    } else {
        Play(relaxSample);
    }
    EventHandler::TriggerEvents(new EEventCharacterDetails("EVENT_RELAXED", this, "", 1));
}

int32_t Character::GetExpectedRelaxBonus() {
    std::vector<Item> items;
    GetRoomItems(items);
    float sum = 0.0f;
    for (const Item &item : items)
        if (Datum *record = database ? database->GetDatum(item.id) : nullptr)
            sum += static_cast<float>(record->happiness);
    sum = std::max(std::min(sum, kRelaxBonusMax), kRelaxBonusMin);
    return TessalyExtensions::TruncateToInt32(sum);
}

#include "game/ui/screens/milestones/ViewStats.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "game/sim/characters/Character.h"
#include "game/sim/characters/HistoryEntry.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/CityWorld.h"
#include "game/ui/screens/milestones/LeastScreen.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiGridArea.h"
#include "game/ui/widgets/GuiText.h"

namespace {

// The history rows the column has room for; older entries are left out.
constexpr size_t kStatsHistoryRows = 14;

std::string StatsNumber(float value) {
    return TessalyExtensions::FormatNumber(TessalyExtensions::TruncateToInt32(std::floor(value)), true);
}

std::string StatsNumber(int32_t value) {
    return TessalyExtensions::FormatNumber(value, true);
}

// A saved number, read without entering the property when it is absent:
// the stored entry is outside input and may lack anything.
float StatsFloat(XMLData *node, const char *key) {
    float value = 0.0f;
    if (node && node->HasProperty(key)) node->GetPropertyFloat(key, value);
    return std::isfinite(value) ? value : 0.0f;
}

int32_t StatsInt(XMLData *node, const char *key) {
    int32_t value = 0;
    if (node && node->HasProperty(key)) node->GetPropertyInt(key, value);
    return value;
}

std::string StatsText(XMLData *node, const char *key) {
    return node && node->HasProperty(key) ? node->GetProperty(key) : std::string();
}

// The display name of a record id, or empty when no record has it.
std::string StatsRecordName(const std::string &recordID) {
    Datum *record = g_database && !recordID.empty() ? g_database->GetDatum(recordID) : nullptr;
    return record ? record->GetName() : std::string();
}

// A person's name by id; the id names nobody in a city that has gone.
std::string StatsPersonName(const std::string &personID) {
    Character *person = personID.empty() ? nullptr : Character::Find(personID);
    return person ? person->GetName() : FontSystem::GetString("STATS_SOMEONE");
}

} // namespace

ViewStats::ViewStats(Character *shownCharacter, XMLData *storedPlayer)
    : MilestoneScreen("ViewStats", "STATS", "EVENT_STATS_CONTINUE"), character(shownCharacter),
      stored(storedPlayer) {
    AddListener("EVENT_STATS_CONTINUE", static_cast<MilestoneScreen *>(this), &MilestoneScreen::OnContinue);
    historyGrid = ElementAs<GuiGridArea>("GRID_HISTORY", "GuiGridArea");
    if (XMLData *player = SavedElement()) {
        ShowFigures(player);
        ShowHistory(player);
    }
}

ViewStats::~ViewStats() {
    // With a stored entry the character is that entry's snapshot, made for
    // this screen alone.
    if (stored) delete character;
    delete stored;
}

void ViewStats::OnMouseButton(int32_t, bool released) {
    if (released) LeastScreen::Close(this);
}

XMLData *ViewStats::SavedElement() {
    if (stored) return stored;
    if (!character) return nullptr;
    snapshot = std::make_unique<XMLData>();
    if (auto *player = dynamic_cast<Player *>(character)) {
        player->save(snapshot.get());
        return snapshot->GetChild("player");
    }
    XMLData *element = snapshot->AddChild("player");
    character->SaveProfileXML(element);
    return element;
}

void ViewStats::ShowFigures(XMLData *player) {
    SetText("TXT_TITLE", "STATS_TITLE", {StatsText(player, "name")});

    XMLData *city = player->GetChild("city");
    XMLData *score = player->GetChild("score");
    SetText("TXT_DAY", "STATS_DAY",
            {StatsNumber(DayNumber(StatsInt(city, "currentDay"))), StatsNumber(StatsInt(score, "current"))});

    std::map<std::string, float> money = XMLData::GetFloatMap(player->GetChild("money"));
    SetText("TXT_MONEY", "STATS_MONEY", {StatsNumber(money["onhand"]), StatsNumber(money["inbank"])});

    XMLData *jobs = player->GetChild("jobs");
    const std::string job = StatsRecordName(StatsText(jobs, "current"));
    const std::string jobID = StatsText(jobs, "current");
    if (job.empty() || jobID == "JOB_NONE")
        SetText("TXT_JOB", "STATS_NO_JOB", {});
    else
        SetText("TXT_JOB", "STATS_JOB", {job});

    XMLData *home = player->GetChild("home");
    bool renting = false;
    if (home && home->HasProperty("renting")) home->GetPropertyBool("renting", renting);
    const std::string homeName = StatsRecordName(StatsText(home, "current"));
    if (homeName.empty())
        SetText("TXT_HOME", "STATS_NO_HOME", {});
    else
        SetText("TXT_HOME", renting ? "STATS_HOME_RENTED" : "STATS_HOME_OWNED", {homeName});

    // Family: the partner (a friend marked as such), married or dating, and
    // the children by name.
    XMLData *friends = player->GetChild("friends");
    int32_t friendCount = 0;
    std::string partnerID;
    bool married = false;
    if (friends) {
        if (friends->HasProperty("married")) friends->GetPropertyBool("married", married);
        for (XMLData *entry = friends->FirstChild(); entry; entry = friends->NextChild()) {
            ++friendCount;
            if (entry->HasProperty("isPartner")) partnerID = entry->GetProperty("id");
        }
    }
    if (partnerID.empty())
        SetText("TXT_PARTNER", "STATS_SINGLE", {StatsNumber(friendCount)});
    else
        SetText("TXT_PARTNER", married ? "STATS_MARRIED" : "STATS_DATING",
                {StatsPersonName(partnerID), StatsNumber(friendCount)});
    std::vector<std::string> kidNames;
    if (XMLData *kids = player->GetChild("kids"))
        for (XMLData *kid = kids->FirstChild(); kid; kid = kids->NextChild()) {
            const std::string kidName = StatsText(kid, "name");
            if (!kidName.empty() && kidName != "DEBUG_CHILD") kidNames.push_back(kidName);
        }
    const int32_t kidCount = player->GetChild("kids") ? player->GetChild("kids")->GetChildCount() : 0;
    if (kidCount == 0) {
        SetText("TXT_KIDS", "STATS_NO_KIDS", {});
    } else {
        std::string names;
        for (const std::string &kidName : kidNames) names += (names.empty() ? "" : ", ") + kidName;
        SetText("TXT_KIDS", names.empty() ? "STATS_KIDS_UNNAMED" : "STATS_KIDS", {StatsNumber(kidCount), names});
    }

    std::map<std::string, float> traits = XMLData::GetFloatMap(player->GetChild("traits"));
    SetText("TXT_WELLBEING", "STATS_WELLBEING",
            {StatsNumber(traits["happiness"]), StatsNumber(traits["energy"]), StatsNumber(traits["energymax"])});
    SetText("TXT_SKILLS", "STATS_SKILLS",
            {StatsNumber(traits["intelligence"]), StatsNumber(traits["charisma"]), StatsNumber(traits["practicality"])});

    XMLData *stats = player->GetChild("stats");
    // A new player's counters hold the words "Nothing" and "No One": the
    // screen says so in its own texts.
    const std::string eaten = StatsText(stats, "lastThingEaten");
    SetText("TXT_LAST_EATEN", "STATS_LAST_EATEN",
            {eaten.empty() || eaten == "Nothing" ? FontSystem::GetString("STATS_NOTHING") : eaten});
    const std::string talked = StatsText(stats, "lastPersonTalkedTo");
    SetText("TXT_LAST_TALKED", "STATS_LAST_TALKED",
            {talked.empty() || talked == "No One" ? FontSystem::GetString("STATS_NOBODY") : talked});
    SetText("TXT_DISTANCE", "STATS_DISTANCE",
            {StatsNumber(StatsFloat(stats, "distanceTravelledToday")), StatsNumber(StatsFloat(stats, "distanceTravelledYesterday"))});
    SetText("TXT_EARNED", "STATS_EARNED",
            {StatsNumber(StatsInt(stats, "moneyEarnedToday")), StatsNumber(StatsInt(stats, "moneyEarnedYesterday")),
             StatsNumber(StatsInt(stats, "moneyEarnedTotal"))});
    SetText("TXT_SPENT", "STATS_SPENT",
            {StatsNumber(StatsInt(stats, "moneySpentToday")), StatsNumber(StatsInt(stats, "moneySpentYesterday")),
             StatsNumber(StatsInt(stats, "moneySpentTotal"))});
}

void ViewStats::ShowHistory(XMLData *player) {
    std::vector<HistoryEntry> entries;
    if (XMLData *history = player->GetChild("history"))
        for (XMLData *node = history->FirstChild(); node; node = history->NextChild()) {
            HistoryEntry entry;
            entry.InitWithXML(node);
            // A stored entry may name a text this game does not have.
            if (FontSystem::GetStringNode(entry.stringID)) entries.push_back(entry);
        }
    for (auto entry = entries.rbegin(); entry != entries.rend() && historyLines.size() < kStatsHistoryRows; ++entry) {
        // A value that names a string of the table (a goal's name) reads as
        // that string; names of people, jobs and places are shown as kept.
        std::vector<std::string> values = entry->values;
        for (std::string &value : values)
            if (!value.empty() && FontSystem::GetStringNode(value)) value = FontSystem::GetString(value);
        historyLines.push_back(FontSystem::GetString("STATS_HISTORY_LINE",
                                                     {StatsNumber(DayNumber(entry->date)),
                                                      FontSystem::GetString(entry->stringID, values)}));
    }
    SetShown("TXT_HISTORY_EMPTY", historyLines.empty());
    if (!historyGrid) return;
    auto row = localTemplates.find("TEMPLATE_TXT_HISTORY");
    if (row == localTemplates.end()) return;
    for (const std::string &line : historyLines) {
        auto *text = new GuiText(historyGrid, row->second);
        text->SetStringID("STATS_HISTORY_ENTRY", {line});
        historyGrid->AddItem(text);
    }
    historyGrid->UpdateLayout();
}

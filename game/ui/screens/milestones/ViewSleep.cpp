#include "game/ui/screens/milestones/ViewSleep.h"

#include <algorithm>

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/UtilsFormat.h"
#include "game/sim/characters/Player.h"
#include "game/sim/city/BankManager.h"
#include "game/sim/city/CityWorld.h"
#include "game/ui/hud/GuiSidebar.h"
#include "game/ui/hud/GuiSleepInfo.h"
#include "game/ui/screens/milestones/LeastScreen.h"
#include "game/ui/widgets/GuiText.h"

namespace {

// A gain with its sign, a loss with the minus sign the number brings.
std::string Signed(int32_t amount) {
    return (amount > 0 ? "+" : "") + FormatWithThousandsSeparator(amount);
}

// The element's position in the screen's coordinates: the sum of its own
// and its parents' positions.
void ScreenPosition(KUIElement *element, int32_t &x, int32_t &y) {
    float sumX = 0.0f;
    float sumY = 0.0f;
    for (KUIElement *at = element; at; at = at->getParent()) {
        sumX += at->getX();
        sumY += at->getY();
    }
    x = TessalyExtensions::TruncateToInt32(sumX);
    y = TessalyExtensions::TruncateToInt32(sumY);
}

} // namespace

ViewSleep::ViewSleep() : MilestoneScreen("ViewSleep", "SLEEP", "EVENT_SLEEP_CONTINUE") {
    AddListener("EVENT_SLEEP_CONTINUE", static_cast<MilestoneScreen *>(this), &MilestoneScreen::OnContinue);
    // A day the energy ended on the way somewhere says so: the notice of it
    // on the map may have gone by during a quick ride home.
    const std::string day = std::to_string(DayNumber(g_currentDay));
    if (g_player && !g_player->energyRanOutOnTheWayTo.empty())
        SetText("TXT_BODY", "SLEEP_BODY_DAY_OUT_OF_ENERGY", {day, g_player->energyRanOutOnTheWayTo});
    else
        SetText("TXT_BODY", "SLEEP_BODY_DAY", {day});
    TallyTheNight();
    // Every line starts hidden; the night reveals them one by one. The
    // panels of the changes left out stay hidden whole.
    for (const Line &line : lines) {
        if (GuiSleepInfo *panel = Panel(line.panel)) {
            for (const char *child : {"TXT_INFO", "TXT_AMOUNT"})
                if (KUIElement *element = panel->GetElement(child)) element->setVisible(false, false);
        }
    }
    for (const std::string &hidden : hiddenPanels)
        if (GuiSleepInfo *panel = Panel(hidden)) panel->setVisible(false, false);
    PlaceLines();
    EventHandler::TriggerEvents(new EEvent("EVENT_MAP_SHOW_NIGHT"));
    EventHandler::TriggerEvents(new EEventBool("EVENT_TOGGLE_ALERTS_MENU_STATS", false));
}

void ViewSleep::TallyTheNight() {
    Player *player = g_player;
    const Character::SleepTally tally = Character::TallySleep(player);
    petBonus = tally.pet;
    familyBonus = tally.family;
    newInTownBonus = tally.newInTown;
    sleepEnergy = tally.sleep;
    earlyBonus = tally.early;
    unhappinessPenalty = tally.unhappy;
    hungerChange = tally.hungerEnergy;
    hungerHappiness = tally.hungerHappiness;
    happinessTotal = tally.happinessTotal;
    energyTotal = tally.energyTotal;
    if (player) {
        // The city's advance pays it after the night: the same sum, from
        // the same savings, since nothing else touches them overnight.
        // The line is what the shown balance gains: savings keep their
        // cents, so a night's share of them can tip the dollar over.
        if (g_bankManager) {
            const float saved = player->GetMoney("inbank");
            interest = TessalyExtensions::TruncateToInt32(saved + g_bankManager->nightsInterest(*player)) -
                       TessalyExtensions::TruncateToInt32(saved);
        }
        pointsTotal = player->score;
        pointsToday = player->score - player->scoreAtStartOfDay;
        // The day's change of happiness since the morning, the night's
        // own change included, held within the scale as the trait is: the
        // shifts, meals and visits of the day count as much as the night.
        const float most = static_cast<float>(Character::GetTraitMax("happiness"));
        const float atBedtime = player->GetTrait("happiness");
        const float after = std::clamp(atBedtime + static_cast<float>(happinessTotal), 0.0f, most);
        happinessToday = TessalyExtensions::TruncateToInt32(after) - player->happinessAtStartOfDay;
        happinessOfTheDay = TessalyExtensions::TruncateToInt32(atBedtime) - player->happinessAtStartOfDay;
    }

    const auto energyMeter = [](int32_t amount) {
        return amount > 0 ? Meter::kEnergyGain : amount < 0 ? Meter::kEnergyLoss : Meter::kNone;
    };
    const auto happyMeter = [](int32_t amount) { return amount > 0 ? Meter::kHappiness : Meter::kNone; };
    // Happiness lost reads in the colour of the night's other losses, not
    // in the gold of happiness gained.
    const auto happyAmount = [](int32_t amount) {
        return amount < 0 ? "SLEEP_AMOUNT_HAPPINESS_LOSS" : "SLEEP_AMOUNT_HAPPINESS";
    };
    // The causes of the change in happiness each have their line, as the
    // energy's do: the day's, then the night's (pets, family, hunger).
    std::vector<Line> changes = {
        {"INFO_DAY", "SLEEP_LINE_DAY", happyAmount(happinessOfTheDay), happinessOfTheDay, Meter::kNone},
        {"INFO_PET", "SLEEP_LINE_PET", happyAmount(petBonus), petBonus, happyMeter(petBonus)},
        {"INFO_FAMILY", "SLEEP_LINE_FAMILY", happyAmount(familyBonus), familyBonus, happyMeter(familyBonus)},
        {"INFO_NEW_IN_TOWN", "SLEEP_LINE_NEW_IN_TOWN", "SLEEP_AMOUNT_ENERGY", newInTownBonus,
         energyMeter(newInTownBonus)},
        {"INFO_SLEEP_TIME", "SLEEP_LINE_SLEEP_TIME", "SLEEP_AMOUNT_ENERGY", sleepEnergy, energyMeter(sleepEnergy)},
        {"INFO_EARLY", "SLEEP_LINE_EARLY", "SLEEP_AMOUNT_ENERGY", earlyBonus, energyMeter(earlyBonus)},
        {"INFO_UNHAPPY", "SLEEP_LINE_UNHAPPY", "SLEEP_AMOUNT_ENERGY", unhappinessPenalty,
         energyMeter(unhappinessPenalty)},
        {"INFO_HUNGER", "SLEEP_LINE_HUNGRY", "SLEEP_AMOUNT_HUNGER", hungerChange, energyMeter(hungerChange)},
    };
    changes.back().secondAmount = hungerHappiness;
    // The dollar sign stands between the plus and the number.
    changes.push_back({"INFO_INTEREST", "SLEEP_LINE_INTEREST", "SLEEP_AMOUNT_MONEY", interest, Meter::kNone, false,
                       false});
    // A change that is nothing tonight (no pets, no family, a day with a
    // meal) is left out, and the lines below it move up into its place.
    std::vector<std::string> slots;
    for (const Line &line : changes)
        slots.push_back(line.panel);
    size_t slot = 0;
    for (Line &line : changes) {
        if (line.amount == 0) {
            hiddenPanels.push_back(line.panel);
            continue;
        }
        line.slot = slots[slot++];
        lines.push_back(line);
    }
    const std::vector<Line> totals = {
        // The day's change of happiness, signed, and "no change" for none:
        // a bare 0 reads as a player's happiness gone.
        {"INFO_TOTAL_HAPPINESS", "SLEEP_LINE_TOTAL_HAPPINESS",
         happinessToday != 0 ? happyAmount(happinessToday) : "SLEEP_AMOUNT_NO_CHANGE", happinessToday, Meter::kNone,
         true},
        {"INFO_TOTAL_ENERGY", "SLEEP_LINE_TOTAL_ENERGY", "SLEEP_AMOUNT_ENERGY", energyTotal, Meter::kNone, false,
         false},
        {"INFO_POINTS_DAY", "SLEEP_LINE_POINTS_DAY", "SLEEP_AMOUNT_POINTS", pointsToday, Meter::kNone, true, false},
        {"INFO_POINTS_TOTAL", "SLEEP_LINE_POINTS_TOTAL", "SLEEP_AMOUNT_POINTS", pointsTotal, Meter::kNone, false,
         false},
    };
    lines.insert(lines.end(), totals.begin(), totals.end());
}

void ViewSleep::PlaceLines() {
    // Each kept change takes the place of the panel its slot names.
    std::vector<std::pair<GuiSleepInfo *, float>> moves;
    for (const Line &line : lines) {
        if (line.slot.empty() || line.slot == line.panel) continue;
        GuiSleepInfo *panel = Panel(line.panel);
        GuiSleepInfo *place = Panel(line.slot);
        if (panel && place) moves.emplace_back(panel, place->getY());
    }
    for (auto &[panel, top] : moves)
        panel->setPosition(panel->getX(), top);
}

GuiSleepInfo *ViewSleep::Panel(const std::string &panelName) const {
    return ElementAs<GuiSleepInfo>(panelName, "GuiSleepInfo");
}

const ViewSleep::Line *ViewSleep::FindLine(const std::string &panel) const {
    for (const Line &line : lines)
        if (line.panel == panel) return &line;
    return nullptr;
}

void ViewSleep::ShowLine(Line &line) {
    line.shown = true;
    GuiSleepInfo *panel = Panel(line.panel);
    if (!panel) return;
    if (line.divided) panel->UpdateLine();
    if (auto *info = dynamic_cast<GuiText *>(panel->GetElement("TXT_INFO"))) {
        info->SetStringID(line.infoID);
        info->setVisible(true, false);
    }
    auto *amount = dynamic_cast<GuiText *>(panel->GetElement("TXT_AMOUNT"));
    if (amount) {
        std::vector<std::string> values = {line.withSign ? Signed(line.amount)
                                                         : FormatWithThousandsSeparator(line.amount)};
        values.push_back(Signed(line.secondAmount));
        amount->SetStringID(line.amountID, values);
        amount->setVisible(true, false);
    }
    if (line.meter == Meter::kNone || !g_sidebar) return;
    int32_t startX = 0;
    int32_t startY = 0;
    ScreenPosition(amount ? static_cast<KUIElement *>(amount) : panel, startX, startY);
    g_sidebar->ShowAttentionPuller(static_cast<int32_t>(line.meter), static_cast<float>(line.amount), startX, startY);
}

void ViewSleep::Update() {
    View::Update();
    if (nightOver) return;
    ++frames;
    if (linesShown < static_cast<int32_t>(lines.size()) && frames >= (linesShown + 1) * kLineFrames)
        ShowLine(lines[static_cast<size_t>(linesShown++)]);
    if (frames >= kNightFrames) EndNight();
}

void ViewSleep::OnKey(int32_t keyCode, bool released) {
    if (LeastScreen::IsDismissKey(keyCode, released)) EndNight();
}

void ViewSleep::OnContinue(EEvent *) {
    EndNight();
}

void ViewSleep::EndNight() {
    if (nightOver || !active) return;
    nightOver = true;
    // The tally is applied whole, whether the player read it to the end or
    // not: the happiness of the evening, then the day's energy for
    // tomorrow, which the city's own advance does not give the player.
    if (g_player) {
        // The next night's points of the day count from the total shown
        // tonight: whatever comes after it (a challenge that the night's
        // happiness, the morning or the city's daily steps complete, the
        // interest) shows in tomorrow's row, and the rows add up to the
        // total.
        g_player->scoreAtStartOfDay = pointsTotal;
        if (happinessTotal != 0) g_player->AdjustTrait("happiness", static_cast<float>(happinessTotal), false);
        // Energy never reads above its maximum: the tally makes sure of it.
        g_player->SetTrait("energy", static_cast<float>(energyTotal));
    }
    EventHandler::TriggerEvents(new EEventBool("EVENT_SHOW_MORNING_SCREEN", true));
    LeastScreen::Close(this);
}

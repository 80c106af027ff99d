// ViewSleep: the night screen over the map. Made, it turns the map to night,
// hides the heads-up display's menus and works out the night from the
// player as bedtime left it: the happiness of pets and family, the energy of
// tomorrow (a night's sleep, the newcomer's and the early sleeper's bonus,
// less the unhappiness penalty and, after a day without food, the hunger
// cut), the interest the bank pays on the savings overnight and the points
// of the day. One line of the tally appears every
// kLineFrames frames, each a "sleep_info" panel of the layout, and sends its
// amount to the sidebar's meters as an attention puller. Its continue
// button, Escape or Return, or kNightFrames frames end the night once: the happiness
// and tomorrow's energy are applied, "EVENT_SHOW_MORNING_SCREEN" (true) is
// raised and the screen closes. The map sets its popup-deferral flag, so the
// map hears the morning when the night screen has gone.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/screens/milestones/MilestoneScreen.h"

class EEvent;
class GuiSleepInfo;

class ViewSleep : public MilestoneScreen {
public:
    // What a line sends to the sidebar (the sidebar's flyaway kinds).
    enum class Meter { kNone = -1, kHappiness = 0, kEnergyGain = 4, kEnergyLoss = 5 };

    struct Line {
        // The "sleep_info" panel of the layout, its texts' string ids and
        // the amount shown.
        std::string panel;
        std::string infoID;
        std::string amountID;
        int32_t amount = 0;
        Meter meter = Meter::kNone;
        // A divider above this line.
        bool divided = false;
        // The amount with its sign: the changes; the totals stand plain.
        bool withSign = true;
        bool shown = false;
        // A second amount the line's text names (the happiness of hunger).
        int32_t secondAmount = 0;
        // The panel whose place the line takes once empty lines are left out.
        std::string slot{};
    };

    static constexpr int32_t kLineFrames = 20;
    // Every line shown, then ten seconds to read them.
    static constexpr int32_t kLineCount = 13;
    static constexpr int32_t kNightFrames = kLineFrames * (kLineCount + 1) + 600;

    ViewSleep();

    // Reveals the next line when its time has come; ends the night after
    // kNightFrames.
    void Update() override;
    void OnKey(int32_t keyCode, bool released) override;
    // "EVENT_SLEEP_CONTINUE", raised by the continue button.
    void OnContinue(EEvent *event) override;
    // The night's values applied and the morning asked for, once; then the
    // screen closes.
    void EndNight();

    // The line of that panel, or null.
    const Line *FindLine(const std::string &panel) const;

    // The night as bedtime left it.
    int32_t petBonus = 0;
    int32_t familyBonus = 0;
    int32_t newInTownBonus = 0;
    int32_t sleepEnergy = 0;
    int32_t earlyBonus = 0;
    int32_t unhappinessPenalty = 0;
    int32_t hungerChange = 0;
    int32_t hungerHappiness = 0;
    // Dollars the bank adds to the savings overnight, whole.
    int32_t interest = 0;
    // Happiness gained tonight and tomorrow's energy (never below 0).
    int32_t happinessTotal = 0;
    int32_t energyTotal = 0;
    // Happiness since the morning, tonight's change included: the total
    // line shows it. The day's own part (the shifts, meals and visits
    // before bed) has a line of its own beside the night's causes.
    int32_t happinessToday = 0;
    int32_t happinessOfTheDay = 0;
    int32_t pointsToday = 0;
    int32_t pointsTotal = 0;

    std::vector<Line> lines;
    // The panels of the changes that are nothing tonight.
    std::vector<std::string> hiddenPanels;
    int32_t linesShown = 0;
    int32_t frames = 0;

private:
    void TallyTheNight();
    void PlaceLines();
    // The panel's texts filled and shown, its divider shown, its amount
    // sent to the sidebar.
    void ShowLine(Line &line);
    GuiSleepInfo *Panel(const std::string &panelName) const;

    bool nightOver = false;
};

// The mayor manager tests' city: four buildings, three NPCs with their
// "mayorality", an edict table, and a fixture that builds the city, runs the
// manager's day and reloads the whole game. The base is the city fixture, or
// its form with screens.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "game/framework/EEvents.h"
#include "game/sim/city/MayorManager.h"
#include "tests/game/sim/city/CityTestSupport.h"

namespace mayortest {

using namespace citytest;

// Standalone: the bank, the hall, the mall and a spa that stands alone;
// the clothes shop has a waypoint and is no district of its own.
inline const std::string kTable =
    kJobNone + Record("building", "BLDG_BANK", {}, "0\t0") + Record("building", "BLDG_HALL", {}, "0\t0") +
    Record("building", "BLDG_MALL", {}, "0\t0") + Record("building", "BLDG_SPA", {}, "0\t0") +
    Record("building", "BLDG_CLOTHES", {}, "0\t0\t\tbldg_mall");

inline std::string Npc(const std::string &npcID, int mayorality) {
    return "<npc id=\"" + npcID + "\" name=\"" + npcID +
           " name\"><parameters><parameter type=\"mayorality\" value=\"" + std::to_string(mayorality) +
           "\"/></parameters></npc>";
}

inline const std::string kNpcs = "<npcs>" + Npc("alice", 3) + Npc("bob", 1) + Npc("carl", -1) + "</npcs>";

inline const std::string kEdicts = R"(<mayor>
    <edict id="E_ALL" nameID="EDICT_ALL_NAME" detailID="EDICT_ALL_DETAIL" bonus="5" fixed="false">
      <popularity building="ALL" effect="4"/><popularity building="BLDG_BANK" effect="100"/>
    </edict>
    <edict id="E_SHOPS" bonus="-10">
      <popularity building="bldg_clothes" effect="1"/><popularity building="BLDG_BANK" effect="2"/>
      <popularity building="BLDG_BANK" effect="3"/><effect building="BLDG_HALL" effect="9"/>
    </edict>
    <row id="E_NOT_A_ROW"/>
    <edict id="E_ALL" nameID="EDICT_ALL_NAME" bonus="7"><popularity building="ALL" effect="4"/></edict>
  </mayor>)";

inline std::string Data(const std::string &npcs = kNpcs, const std::string &mayor = kEdicts) {
    return "<data>" + npcs + mayor + "</data>";
}

// An edict table of n rows "E00".."E<n-1>", the first `fixed` of them fixed.
inline std::string EdictTable(int rows, int fixed) {
    std::string text = "<mayor>";
    for (int i = 0; i < rows; ++i) {
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        text += "<edict id=\"E" + number + "\" fixed=\"" + (i < fixed ? "true" : "false") + "\"/>";
    }
    return text + "</mayor>";
}

template <class Base = CityFixture> class MayorFixture : public Base {
protected:
    MayorManager &Build(const std::string &data = Data(), XMLData *root = nullptr) {
        this->BuildCity(root, kTable, data);
        return *g_mayorManager;
    }
    // The manager's step on the day (the day counter already advanced).
    static void Step(int32_t day) {
        g_currentDay = day;
        g_mayorManager->advanceDay();
    }
    // The player, first in two districts, wins the elections of days 8 and
    // 18: the history, the trophy, the phone call, the newspaper, the pay and
    // a fresh set of edicts come at once, the new mayor's popup when the
    // screens' wait ends. framesUntilPopup runs the screens until the popup
    // shows and gives the frames it took (-1 for never); timersLeft counts
    // the waits and animations still running after it.
    void ExpectPlayerElectedTwice(const std::function<int(EventLog &)> &framesUntilPopup,
                                  const std::function<size_t()> &timersLeft) {
        MayorManager &mayor = Build(Data(kNpcs, EdictTable(3, 1)));
        EventLog log({"EVENT_TROPHY_ADD", "EVENT_PHONE_ADDED", "EVENT_SHOW_NEWSPAPER", "EVENT_POPUP"});
        mayor.adjustPopularity("PLAYER", "BLDG_BANK", 10);
        mayor.adjustPopularity("PLAYER", "BLDG_HALL", 10);

        for (int32_t day : {8, 18}) {
            SCOPED_TRACE(day);
            log.Clear();
            g_player->history.clear();
            g_player->score = 0;
            mayor.currentEdictID = "E_OLD";
            mayor.availEdicts.clear();
            Step(day);
            ASSERT_TRUE(mayor.isPlayerMayor());
            ASSERT_EQ(g_player->history.size(), 1u);
            EXPECT_EQ(g_player->history[0].type, 33);
            EXPECT_EQ(g_player->history[0].stringID, "HISTORY_MAYOR");
            std::vector<std::string> names;
            for (const auto &event : log.events)
                names.push_back(event->GetName());
            EXPECT_EQ(names, (std::vector<std::string>{"EVENT_TROPHY_ADD", "EVENT_PHONE_ADDED",
                                                       "EVENT_SHOW_NEWSPAPER"}));
            auto *trophy = log.Last<EEventTrophy>("EVENT_TROPHY_ADD");
            ASSERT_NE(trophy, nullptr);
            EXPECT_EQ(trophy->GetString(), "TROPHY_BABYKISSER");
            EXPECT_EQ(trophy->GetInt(), 1);
            EXPECT_EQ(log.Last<EEventAlert>("EVENT_PHONE_ADDED")->GetAlert().type, 204);
            EXPECT_EQ(log.Last<EEventStringAndVariables>("EVENT_SHOW_NEWSPAPER")->GetValues(),
                      std::vector<std::string>{g_player->GetName()});
            EXPECT_EQ(g_player->score, 2 * 1000 + 15000);
            EXPECT_EQ(mayor.availEdicts.size(), 3u);
            EXPECT_EQ(mayor.availEdicts.front(), "E00");
            EXPECT_EQ(mayor.currentEdictID, "E00");

            ASSERT_NE(mayor.newMayorWait, 0u);
            const int frames = framesUntilPopup(log);
            EXPECT_GE(frames, 1);
            EXPECT_LE(frames, 10);
            auto *popup = log.Last<EEventPopup>("EVENT_POPUP");
            EXPECT_EQ(popup->GetTitle(), "");
            EXPECT_EQ(popup->GetBody(), "NEW_MAYOR");
            EXPECT_EQ(popup->GetSound(), "");
            EXPECT_EQ(mayor.newMayorWait, 0u);
            EXPECT_EQ(timersLeft(), 0u);
            EXPECT_EQ(log.Count("EVENT_POPUP"), 1u);
        }
    }

    // A city whose player, first in two districts, has just won the
    // election of day 8; the new mayor's popup waits on its timer.
    MayorManager &BuildWithPlayerJustElected() {
        MayorManager &mayor = Build();
        mayor.adjustPopularity("PLAYER", "BLDG_BANK", 10);
        mayor.adjustPopularity("PLAYER", "BLDG_HALL", 10);
        Step(8);
        EXPECT_NE(mayor.newMayorWait, 0u);
        return mayor;
    }
    // Saves the whole game and builds the city again from it.
    MayorManager &Reload(const std::string &data = Data()) {
        saved = std::make_unique<XMLData>();
        saved->SetName("GAME");
        for (ISaveable *saveable : ISaveable::GetRegistered())
            saveable->save(saved.get());
        return Build(data, saved.get());
    }

    std::unique_ptr<XMLData> saved;
};


} // namespace mayortest

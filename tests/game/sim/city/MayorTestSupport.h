// The mayor manager tests' city: four buildings, three NPCs with their
// "mayorality", an edict table, and a fixture that builds the city, runs the
// manager's day and reloads the whole game. The base is the city fixture, or
// its form with screens.
#pragma once

#include <memory>
#include <string>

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

// The learning tests' fixture: the courses' record table, a tutorial and
// the strings of the bonus notices, and the raised events described in
// order. The base is the characters' fixture, or its form with screens.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "game/framework/StringTable.h"
#include "tests/game/sim/characters/CharacterTestSupport.h"

namespace chartest {

// Course columns: money, happiness, energy, intelligence, charisma,
// practicality; extra: prerequisites, amount, energymax bonus.
inline const std::string kLearningTable =
    kJobNone + Record("category", "CATEGORY_SCHOOLS", {}, "college,univ,gym\tbldg_college") +
    Record("building", "BLDG_COLLEGE", {}) +
    Record("college", "COLLEGE_CHEM", {-30, 25, -40, 10, 0, 5}, "\t500") +
    Record("college", "COLLEGE_CHARM", {-30, 25, -40, 0, 25, 0}, "\t100\t50") +
    Record("univ", "UNIV_ARTS_DEGREE", {-30, 25, -40, 30}, "\t100") +
    Record("univ", "UNIV_PH.D", {-30, 25, -40, 30}, "\t100") +
    Record("gym", "GYM_LIFT", {0, 0, -40}, "\t100") + Record("item", "LAMP_A", {});

template <class Base = CharacterFixture> class LearningFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        this->LoadDatabase(kLearningTable);
        g_tutorial = new Tutorial();
        const char *strings = R"(<strings>
            <string name="NOTIFY_BONUS_INTELLIGENCE">+{0} brains</string>
            <string name="NOTIFY_BONUS_CHARM">+{0} charm</string>
            <string name="NOTIFY_BONUS_PRACTICALITY">+{0} skill</string>
            <string name="NOTIFY_BONUS_ENERGYMAX">+{0} stamina</string>
        </strings>)";
        stringsDoc.LoadFromMemory(strings, std::strlen(strings), false, "strings");
        FontSystem::Init(&stringsDoc);
    }
    void TearDown() override {
        FontSystem::Init(nullptr);
        Base::TearDown();
    }
    XMLData stringsDoc;
};

inline std::vector<std::string> Described(const EventLog &log) {
    std::vector<std::string> names;
    for (const auto &event : log.events) {
        std::string text = event->GetName();
        if (auto *details = dynamic_cast<EEventCharacterDetails *>(event.get()))
            text += " " + details->detail;
        if (auto *progress = dynamic_cast<EEventStringFloat *>(event.get()))
            text += " " + progress->text + " " + std::to_string(progress->value);
        if (auto *note = dynamic_cast<EEventNotification *>(event.get())) {
            text += " " + note->GetText().bodyId;
            for (const std::string &value : note->GetText().values)
                text += "|" + value;
        }
        if (auto *trophy = dynamic_cast<EEventTrophy *>(event.get())) text += " " + trophy->GetString();
        names.push_back(text);
    }
    return names;
}

} // namespace chartest

// Shared pieces of the character tests: a concrete character, a recorder of
// raised events, and a fixture that gives every test a clean set of
// process-wide objects (registries, listeners, generator, database, router,
// tutorial and city managers) with its record table in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KMiscTools.h"
#include "game/characters/Character.h"
#include "game/characters/Player.h"
#include "game/city/CityWorld.h"
#include "game/city/Router.h"
#include "game/city/SaleManager.h"
#include "game/city/TrophyManager.h"
#include "game/city/Tutorial.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/ISaveable.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/XMLData.h"
#include "tests/support/TestSupport.h"

namespace chartest {

// Character is abstract; this one saves nothing and can report jobs as
// locked and note the order of daily steps.
class TestCharacter : public Character {
public:
    explicit TestCharacter(std::string characterID = "", bool registered = false) {
        id = std::move(characterID);
        if (registered) AddToRegistry();
    }
    void save(XMLData *) override {}
    bool IsItemLocked(const std::string &) override { return jobsLocked; }
    void AdvanceDay() override {
        if (dayLog) dayLog->push_back(id);
        if (onAdvance) onAdvance();
    }

    bool jobsLocked = false;
    std::vector<std::string> *dayLog = nullptr;
    std::function<void()> onAdvance;
};

// Keeps a clone of every event raised under the names it listens to.
class EventLog {
public:
    explicit EventLog(std::initializer_list<const char *> names) {
        for (const char *name : names)
            EventHandler::appendMemberCallback(name, this, &EventLog::Keep);
    }
    ~EventLog() { EventHandler::RemoveEventsRelatedTo(this); }
    EventLog(const EventLog &) = delete;
    EventLog &operator=(const EventLog &) = delete;

    void Keep(EEvent *event) { events.emplace_back(event->Clone()); }
    void Clear() { events.clear(); }
    size_t Count(const std::string &name) const {
        size_t count = 0;
        for (const auto &event : events)
            count += event->GetName() == name ? 1 : 0;
        return count;
    }
    template <class T> T *Last(const std::string &name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if ((*it)->GetName() == name) return dynamic_cast<T *>(it->get());
        return nullptr;
    }

    std::vector<std::unique_ptr<EEvent>> events;
};

// One line of the record table: keyword, id, flag, name, description, the
// six integers (money, happiness, energy, intelligence, charisma,
// practicality), the pawn flag, then the extra columns.
inline std::string Record(const std::string &keyword, const std::string &id,
                          std::initializer_list<int> numbers, const std::string &extra = "") {
    std::string line = keyword + "\t" + id + "\t1\t" + id + " name\t";
    int values[6] = {0, 0, 0, 0, 0, 0};
    int i = 0;
    for (int number : numbers)
        if (i < 6) values[i++] = number;
    for (int value : values)
        line += "\t" + std::to_string(value);
    line += "\t0\t" + extra + "\n";
    return line;
}

inline const std::string kJobNone = Record("job", "JOB_NONE", {});

class CharacterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedDataPath = KMiscTools::getDataPath();
        KMiscTools::setDataPath(dir.path().c_str());
        Reset();
    }
    void TearDown() override {
        Reset();
        KMiscTools::setDataPath(savedDataPath.c_str());
    }
    void Reset() {
        delete g_database;
        g_database = nullptr;
        delete g_tutorial;
        g_tutorial = nullptr;
        delete g_trophyManager;
        g_trophyManager = nullptr;
        delete g_saleManager;
        g_saleManager = nullptr;
        ResetRouter();
        g_player = nullptr;
        g_currentDay = 0;
        Datum::ResetGlobals();
        Character::ResetRegistry();
        ISaveable::ResetRegistry();
        EventHandler::reset();
        TessalyExtensions::ResetState();
    }
    Database &LoadDatabase(const std::string &table) {
        delete g_database;
        EXPECT_TRUE(testsupport::writeFile(dir.file("database.txt"), table));
        g_database = new Database();
        return *g_database;
    }
    Router &MakeRouter(const std::string &text = "<router/>") {
        ResetRouter();
        XMLData element;
        element.LoadFromMemory(text.data(), text.size(), false, "router");
        g_router = new Router(&element);
        return *g_router;
    }

    testsupport::TempDir dir;
    std::string savedDataPath;
};

} // namespace chartest

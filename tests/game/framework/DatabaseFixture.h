// A record table in a temporary data folder, loaded into g_database, with
// every process-wide value the records touch put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/KMiscTools.h"
#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EventHandler.h"
#include "game/framework/StringTable.h"
#include "game/framework/TessalyExtensions.h"
#include "tests/support/TestSupport.h"

class DatabaseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        savedDataPath = KMiscTools::getDataPath();
        KMiscTools::setDataPath(dir.path().c_str());
        Datum::ResetGlobals();
    }
    void TearDown() override {
        delete g_database;
        g_database = nullptr;
        delete g_player;
        g_player = nullptr;
        // The player's listeners are only flagged when it goes; this frees them.
        EventHandler::reset();
        TessalyExtensions::ResetState();
        FontSystem::Init(nullptr);
        KMiscTools::setDataPath(savedDataPath.c_str());
        Datum::ResetGlobals();
    }
    // Writes the table as "database.txt" and loads it into g_database.
    Database &load(const std::string &table) {
        delete g_database;
        g_database = nullptr;
        EXPECT_TRUE(testsupport::writeFile(dir.file("database.txt"), table));
        g_database = new Database();
        return *g_database;
    }

    testsupport::TempDir dir;
    std::string savedDataPath;
};

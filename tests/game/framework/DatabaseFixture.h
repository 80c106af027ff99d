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

// Assets of every kind the palette and sprite tests read: palettes with and
// without skins, a duplicate, sprites of a building and sprite names that
// would leave the data folder.
inline const char *const kAssets =
    "<data><assets>"
    "<asset name=\"WALL_PAINT\"><palette numColors=\"3\" skin=\"true\">"
    "<color name=\"pick0\" rgb0=\"#12ff8000\" rgb1=\"#ff8000\" rgb2=\"#000080\" rgb3=\"red\"/>"
    "<color name=\"pick2\" rgb0=\"#ffffff\"/>"
    "</palette></asset>"
    "<asset name=\"SKIN_A\"><palette numColors=\"7colours\" skin=\"TRUE\"/></asset>"
    "<asset name=\"SKIN_B\"><palette skin=\"True\"/></asset>"
    "<asset name=\"NO_PALETTE\"/>"
    "<asset name=\"DUP\"><palette numColors=\"1\"/></asset>"
    "<asset name=\"DUP\"><palette numColors=\"2\"/></asset>"
    "<asset name=\"BLDG_BANK\"><sprites>"
    "<sprite><file>images/a.png</file><file>images/b.png</file></sprite>"
    "<sprite><file>images/c.png</file></sprite>"
    "</sprites></asset>"
    "<asset name=\"ESCAPING\"><sprites>"
    "<sprite><file>/etc/passwd</file><file>images/../../secret.png</file><file>C:\\x.png</file></sprite>"
    "</sprites></asset>"
    "</assets></data>";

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

// The fixture of the tooltip tests: the widget fixture with a font, a string
// table, the generic widget factory, and a merged data document holding the
// tooltip definitions the test gives. Records and a player come on request.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <system_error>

#include "game/sim/characters/Player.h"
#include "game/framework/Database.h"
#include "game/framework/Datum.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/TessalyExtensions.h"
#include "game/framework/UtilsFormat.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/widgets/GuiTip.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"

namespace guitest {

class TipTest : public GuiWidgetTest {
protected:
    void SetUp() override {
        GuiWidgetTest::SetUp();
        std::error_code failed;
        std::filesystem::create_directories(dataFile(""), failed);
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   dataFile("font_title.ttf"), failed);
        ASSERT_FALSE(failed) << failed.message();
        const std::string text = R"(<strings>)"
                                 R"(<string name="LINE">{0} and {1}</string>)"
                                 R"(<string name="TALL" outlineThickness="3">{0}\n{1}\n{2}</string>)"
                                 R"(<string name="REQ">{0}</string>)"
                                 R"(<string name="V1">{1}</string>)"
                                 R"(<string name="V2">{2}</string>)"
                                 R"(<string name="V3">{3}</string>)"
                                 R"(<string name="WORK_EXPERT_LABEL">Expert </string>)"
                                 R"(</strings>)";
        ASSERT_TRUE(strings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&strings);
        UtilsFormat::SetStringSource([](const char *) { return std::string(","); });
        EventHandler::reset();
        Datum::ResetGlobals();
        GuiGenericFactory::RegisterWithFactory();
        GuiTip::s_shownTip = nullptr;
    }
    void TearDown() override {
        PendingGarbage::Flush();
        KUIElement::resetToolkit();
        delete g_player;
        g_player = nullptr;
        delete g_database;
        g_database = nullptr;
        g_gameData = nullptr;
        GuiFactory::s_genericCreate = nullptr;
        GuiFactory::s_applyOrder = nullptr;
        EventHandler::reset();
        TessalyExtensions::ResetState();
        Datum::ResetGlobals();
        UtilsFormat::ResetStringSource();
        FontSystem::Release();
        FontSystem::Init(nullptr);
        GuiWidgetTest::TearDown();
    }

    // The merged data document with these "tooltip" definitions.
    void Definitions(const std::string &tooltips) {
        const std::string text = "<data><tooltips>" + tooltips + "</tooltips></data>";
        ASSERT_TRUE(gameData.LoadFromMemory(text.data(), text.size(), false, "data.xml"));
        g_gameData = &gameData;
    }

    // One line of the record table: keyword, id, flag, name, description,
    // the six integers (money, happiness, energy, intelligence, charisma,
    // practicality), the pawn flag, then the extra columns.
    static std::string Record(const std::string &keyword, const std::string &id,
                              std::initializer_list<int> numbers, const std::string &extra = "") {
        std::string line = keyword + "\t" + id + "\t1\t" + id + " name\t" + id + " text";
        int values[6] = {0, 0, 0, 0, 0, 0};
        int i = 0;
        for (int number : numbers)
            if (i < 6) values[i++] = number;
        for (int value : values)
            line += "\t" + std::to_string(value);
        return line + "\t0\t" + extra + "\n";
    }
    void LoadRecords(const std::string &table) {
        ASSERT_TRUE(testsupport::writeFile(dataFile("database.txt"), table));
        delete g_database;
        g_database = new Database();
    }
    // Files the assets (the text inside "assets") in the database.
    void LoadAssets(const std::string &assets) {
        const std::string text = "<assets>" + assets + "</assets>";
        assetData = std::make_unique<XMLData>();
        ASSERT_TRUE(assetData->LoadFromMemory(text.data(), text.size(), false, "assets.dat"));
        g_database->LoadAssets(assetData.get());
    }
    Player &MakePlayer() {
        delete g_player;
        g_player = new Player();
        return *g_player;
    }

    XMLData strings;
    XMLData gameData;
    // Kept past the database, which points into it.
    std::unique_ptr<XMLData> assetData;
};

} // namespace guitest

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/app/Orvanta2.h"
#include "game/framework/EEvent.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/SaveRequest.h"
#include "game/framework/UtilsFormat.h"
#include "game/framework/XMLData.h"
#include "game/framework/Database.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/screens/milestones/ViewGuide.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"

namespace {

class LoadingTest : public guitest::GuiWidgetTest {
protected:
    void TearDown() override {
        delete g_gameData;
        g_gameData = nullptr;
        FontSystem::Release();
        UtilsFormat::ResetStringSource();
        EventHandler::reset();
        ResetSaveRequests();
        g_widescreen = true;
        guitest::GuiWidgetTest::TearDown();
    }
    // A data file holding one element named after the file, under the
    // "data" root that every data file has.
    void writeData(const std::string &name) {
        std::string element = name.substr(0, name.find('.'));
        std::filesystem::create_directories(dataFile(""));
        std::ofstream(dataFile(name)) << "<data>\n<" << element << "/>\n</data>\n";
    }
    static std::vector<std::string> loadedNames() {
        std::vector<std::string> names;
        for (int i = 0; i < g_gameData->GetChildCount(); ++i)
            names.push_back(g_gameData->ChildAt(i)->GetName());
        return names;
    }
};

TEST_F(LoadingTest, TheNarrowLayoutReadsItsFourLayoutFilesAndTheRestAlikeInTableOrder) {
    const std::vector<std::string> narrow = {"router_nonWide",
                                             "scenes_nonWide",
                                             "interfaces_nonWide",
                                             "templates_nonWide",
                                             "strings",
                                             "assets",
                                             "npcs",
                                             "popups",
                                             "tooltips",
                                             "avatars",
                                             "vacations",
                                             "challenges",
                                             "mayor",
                                             "guide"};
    // The wide files exist too, so reading one by mistake would show.
    for (const char *name : {"router", "scenes", "interfaces", "templates"})
        writeData(std::string(name) + ".dat");
    for (const std::string &name : narrow)
        writeData(name + ".dat");

    g_widescreen = false;
    Orvanta2::LoadDataFiles();
    EXPECT_EQ(loadedNames(), narrow);
}

TEST_F(LoadingTest, AMissingFileAddsNothingAndLoadingGoesOn) {
    writeData("router.dat");
    writeData("guide.dat");
    g_widescreen = true;
    Orvanta2::LoadDataFiles();
    EXPECT_EQ(loadedNames(), (std::vector<std::string>{"router", "guide"}));
    EXPECT_EQ(ViewGuide::GetGuideData(), g_gameData->GetChild("guide"));
    EXPECT_TRUE(g_savesEnabled);
    EventHandler::TriggerEvents(new EEvent("EVENT_DISABLE_SAVES"));
    EXPECT_FALSE(g_savesEnabled) << "the saves switch is subscribed";
}

TEST_F(LoadingTest, StringsAssetsTemplatesAndGuideAreBuiltFromTheMergedDocument) {
    std::filesystem::create_directories(dataFile(""));
    std::ofstream(dataFile("strings.dat")) << "<data>\n<strings>\n<string name=\"HELLO\">Hello</string>\n"
                                              "</strings>\n</data>\n";
    std::ofstream(dataFile("templates.dat")) << "<data>\n<templates>\n<button name=\"BTN_A\"/>\n"
                                                "</templates>\n</data>\n";
    std::ofstream(dataFile("assets.dat")) << "<data>\n<assets>\n<asset name=\"PAL_A\"/>\n</assets>\n"
                                             "</data>\n";
    g_database = new Database();
    Orvanta2::LoadDataFiles();
    EXPECT_EQ(FontSystem::GetString("HELLO"), "Hello");
    EXPECT_NE(GuiFactory::GetTemplate("BTN_A"), nullptr);
    EXPECT_NE(g_database->GetPalette("PAL_A"), nullptr);
    EXPECT_EQ(ViewGuide::GetGuideData(), nullptr) << "no guide file";
    delete g_database;
    g_database = nullptr;
    GuiFactory::TemplateTable.clear();
}

TEST_F(LoadingTest, NumbersTakeTheirGroupingSeparatorFromTheLoadedStrings) {
    std::filesystem::create_directories(dataFile(""));
    std::ofstream(dataFile("strings.dat"))
        << "<data><strings><string name=\"FORMATTING_DELIMINATOR\">.</string></strings></data>";
    Orvanta2::LoadDataFiles();
    EXPECT_EQ(FormatWithThousandsSeparator(1234567), "1.234.567");
    EXPECT_EQ(FormatWithThousandsSeparator(-900), "-900");

    // Without the string, numbers stay ungrouped rather than taking the
    // string's id as their separator.
    delete g_gameData;
    g_gameData = nullptr;
    std::ofstream(dataFile("strings.dat")) << "<data><strings/></data>";
    Orvanta2::LoadDataFiles();
    EXPECT_EQ(FormatWithThousandsSeparator(1234567), "1234567");
    GuiFactory::TemplateTable.clear();
}

} // namespace

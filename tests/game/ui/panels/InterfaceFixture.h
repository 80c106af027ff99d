// The fixture of the panel tests: the UI toolkit on a headless window, the
// generic widget factory, a string table with a font, and a merged data
// document into which each test loads its small XML texts. The wide layout,
// the sale manager and the event table are put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/app/Orvanta2.h"
#include "game/sim/city/SaleManager.h"
#include "game/framework/EventHandler.h"
#include "game/framework/GameData.h"
#include "game/framework/UtilsFormat.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/FontSystem.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "tests/game/ui/panels/TestPanelOwner.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"

namespace paneltest {

class PanelTest : public guitest::GuiWidgetTest {
protected:
    // The building screen a panel built under Owner() reports to; made on
    // first use, deleted with the element tree.
    TestPanelOwner *Owner() {
        if (!owner) owner = new TestPanelOwner();
        return owner;
    }
    TestPanelOwner *owner = nullptr;
    void SetUp() override {
        guitest::GuiWidgetTest::SetUp();
        savedWide = g_widescreen;
        std::error_code failed;
        std::filesystem::create_directories(dataFile(""), failed);
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   dataFile("font_title.ttf"), failed);
        ASSERT_FALSE(failed) << failed.message();
        const std::string text = R"(<strings>)"
                                 R"(<string name="VALUE">{0}</string>)"
                                 R"(<string name="SALE">{0}% off</string>)"
                                 R"(<string name="FORMATTING_DELIMINATOR">,</string>)"
                                 R"(</strings>)";
        ASSERT_TRUE(strings.LoadFromMemory(text.data(), text.size(), false, "strings.xml"));
        FontSystem::Init(&strings);
        // What start-up installs once the strings are loaded.
        UtilsFormat::SetStringSource([](const char *id) { return FontSystem::GetString(id); });
        GuiGenericFactory::RegisterWithFactory();
        g_gameData = &data;
    }
    void TearDown() override {
        KUIElement::resetToolkit();
        owner = nullptr;
        FontSystem::Release();
        FontSystem::Init(nullptr);
        UtilsFormat::ResetStringSource();
        GuiFactory::s_genericCreate = nullptr;
        GuiFactory::s_applyOrder = nullptr;
        g_gameData = nullptr;
        delete g_saleManager;
        g_saleManager = nullptr;
        EventHandler::reset();
        g_widescreen = savedWide;
        guitest::GuiWidgetTest::TearDown();
    }
    // Merges the XML text (one root element) into the data document.
    void merge(const std::string &text) {
        ASSERT_TRUE(data.LoadFromMemory(text.data(), text.size(), false, "test.xml")) << text;
    }
    // Runs the UI tree's frame pass with the given frame time.
    void step(double ms) {
        setFrameTime(ms);
        KUIElement::updateAll();
    }
    void startSale(const std::string &building, float percent) {
        delete g_saleManager;
        g_saleManager = new SaleManager();
        g_saleManager->currentSale = Sale{building, percent, 1};
    }

    XMLData strings;
    XMLData data;
    bool savedWide = true;
};

} // namespace paneltest

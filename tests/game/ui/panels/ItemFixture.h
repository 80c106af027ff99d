// The fixture of the item picture and avatar tests: the widget fixture with
// the generic factory installed, a fresh g_database whose assets come from
// the test, and 8 x 8 part pictures: "images/part.png" fully the first
// colour of a colour mask and opaque, "images/eyes1.png".."eyes3.png" for
// animated layers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/framework/Database.h"
#include "game/framework/EventHandler.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/GuiFactory.h"
#include "game/ui/widgets/GuiGenericFactory.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "tests/game/ui/panels/TestPanelOwner.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"
#include "tests/support/TestSupport.h"

namespace itemtest {

inline uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// One layer node of an asset's "sprites": a hit-masked 8 x 8 sprite at (x, y).
inline std::string Layer(const std::string &tag, const std::string &name, int x = 0, int y = 0,
                         const std::string &file = "images/part.png") {
    return "<" + tag + " name=\"" + name + "\" offsetX=\"" + std::to_string(x) + "\" offsetY=\"" +
           std::to_string(y) + "\"><file minAlpha=\"1\">" + file + "</file></" + tag + ">";
}

// An asset with the given layer nodes (none: an asset without "sprites").
inline std::string Asset(const std::string &name, const std::string &layers,
                         const std::string &palette = "") {
    return "<asset name=\"" + name + "\">" + (layers.empty() ? "" : "<sprites>" + layers + "</sprites>") +
           palette + "</asset>";
}

class ItemTest : public guitest::GuiWidgetTest {
protected:
    // The building screen a panel built under Owner() reports to; made on
    // first use, deleted with the element tree.
    TestPanelOwner *Owner() {
        if (!owner) owner = new TestPanelOwner();
        return owner;
    }
    TestPanelOwner *owner = nullptr;
    void SetUp() override {
        GuiWidgetTest::SetUp();
        EventHandler::reset();
        GuiGenericFactory::RegisterWithFactory();
        writeImage("images/part.png", 8, 8, Rgba(255, 0, 0, 255));
        for (const char *eyes : {"images/eyes1.png", "images/eyes2.png", "images/eyes3.png"})
            writeImage(eyes, 8, 8, Rgba(255, 0, 0, 255));
        delete g_database;
        g_database = new Database();
    }
    void TearDown() override {
        PendingGarbage::Flush();
        KUIElement::resetToolkit();
        owner = nullptr;
        delete g_database;
        g_database = nullptr;
        GuiFactory::s_genericCreate = nullptr;
        GuiFactory::s_applyOrder = nullptr;
        EventHandler::reset();
        GuiWidgetTest::TearDown();
    }
    // Replaces the database by one of the table's records.
    void LoadRecords(const std::string &table) {
        delete g_database;
        ASSERT_TRUE(testsupport::writeFile(dataFile("database.txt"), table));
        g_database = new Database();
    }
    // Files the assets (the text inside "assets") in the database.
    void LoadAssets(const std::string &assets) {
        const std::string text = "<assets>" + assets + "</assets>";
        assetData = std::make_unique<XMLData>();
        ASSERT_TRUE(assetData->LoadFromMemory(text.data(), text.size(), false, "assets.dat"));
        g_database->LoadAssets(assetData.get());
    }

    std::unique_ptr<XMLData> assetData;
};

} // namespace itemtest

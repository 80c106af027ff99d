// The fixture of the game widget tests: the UI toolkit on a headless window
// and a data folder "data" inside a temporary folder, so that a name such
// as "../x" points at a real file just outside it. Elements go before the
// image cache is emptied, so every sprite returns its references first.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/KImage.h"
#include "engine/core/KMiscTools.h"
#include "engine/ui/KUIElement.h"
#include "game/framework/XMLData.h"
#include "game/ui/widgets/Draw.h"
#include "tests/game/ui/widgets/ImageFiles.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UITestSupport.h"

namespace guitest {

class GuiWidgetTest : public testsupport::UITest {
protected:
    void SetUp() override {
        testsupport::UITest::SetUp();
        savedDataPath = KMiscTools::getDataPath();
        KMiscTools::setDataPath(dataFile("").c_str());
    }
    void TearDown() override {
        KUIElement::resetToolkit();
        Draw::ReleaseAll();
        KMiscTools::setDataPath(savedDataPath.c_str());
        testsupport::UITest::TearDown();
    }

    std::string dataFile(const std::string &name) const { return dir.file("data/" + name); }
    // A w x h picture of one colour in the data folder.
    void writeImage(const std::string &name, int32_t w, int32_t h, uint32_t colour = 0xff0000ffu) {
        ASSERT_TRUE(WritePng(dataFile(name), w, h, colour)) << name;
    }
    static int32_t references(const char *name) {
        Draw::ImageData *data = Draw::FindData(name);
        return data ? data->refCount : 0;
    }
    // Reads one element of XML text into the node and returns it.
    static XMLData *parse(XMLData &node, const std::string &text) {
        EXPECT_TRUE(node.LoadFromMemory(text.data(), text.size(), false, "test.xml")) << text;
        return &node;
    }

    testsupport::TempDir dir;
    std::string savedDataPath;
};

} // namespace guitest

// Pictures and event counting shared by the scroll bar, scroll box and grid
// tests: arrows 10 x 8, a track of 4 + 200 + 4 rows and a thumb of
// 3 + 200 + 3 rows, each part 10 pixels wide, and a 200 x 100 mask.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/framework/EEvents.h"
#include "game/framework/EventHandler.h"
#include "game/ui/widgets/GuiScrollbar.h"
#include "game/ui/widgets/PendingGarbage.h"
#include "tests/game/ui/widgets/GuiWidgetFixture.h"

namespace guitest {

class ScrollTest : public GuiWidgetTest {
protected:
    void SetUp() override {
        GuiWidgetTest::SetUp();
        EventHandler::reset();
        heard().clear();
        writeImage(GuiScrollbar::kUpArrowFile, 10, 8);
        writeImage(GuiScrollbar::kDownArrowFile, 10, 8);
        const int32_t trackRows[3] = {4, 200, 4};
        const int32_t thumbRows[3] = {3, 200, 3};
        for (int i = 0; i < 3; i++) {
            writeImage(GuiScrollbar::kTrackFiles[i], 10, trackRows[i]);
            writeImage(GuiScrollbar::kThumbFiles[i], 10, thumbRows[i]);
        }
        writeImage("images/mask.png", 200, 100);
    }
    void TearDown() override {
        PendingGarbage::Flush();
        EventHandler::reset();
        GuiWidgetTest::TearDown();
    }

    // Every event delivered under the name, by its float (0 for others).
    struct Heard {
        std::string name;
        float value;
    };
    static std::vector<Heard> &heard() {
        static std::vector<Heard> list;
        return list;
    }
    static void listen(const std::string &name) {
        EventHandler::appendStaticCallback(name, [](EEvent *event) {
            auto *f = dynamic_cast<EEventFloat *>(event);
            heard().push_back({event->GetName(), f ? f->GetFloat() : 0.0f});
        });
    }
    static int count(const std::string &name) {
        int n = 0;
        for (const Heard &h : heard())
            n += h.name == name;
        return n;
    }
};

} // namespace guitest

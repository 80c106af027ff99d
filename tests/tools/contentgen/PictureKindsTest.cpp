#include "tools/contentgen/PictureKinds.h"

#include <gtest/gtest.h>

namespace {

using contentgen::refusedPicture;

TEST(PictureKindsTest, StandInsAreRefusedNamingThePicture) {
    struct Case {
        std::vector<std::string> line;
        const char *reasonStart; // empty: the line may ship
    };
    const Case cases[] = {
        {{"frames", "images/fx/balloonA%i.png", "0", "7", "48", "64", "#d04040"},
         "picture 'images/fx/balloonA%i.png' is the generator's stand-in"},
        {{"frames", "images/ui/buttonSmall%i.png", "0", "5", "100", "36"},
         "picture 'images/ui/buttonSmall%i.png' is the generator's stand-in"},
        {{"button", "images/map/title.png", "220", "60", "\"Orvanta\""}, "picture 'images/map/title.png' is a labelled box"},
        {{"fill", "images/screens/stats.jpg", "400", "225", "#a9d6f5"}, "picture 'images/screens/stats.jpg' is a plain colour"},
        {{"fill", "images/black.jpg", "16", "16", "#000000", "plain"}, ""},
        {{"svg", "images/fx/balloonA0.png", "48", "64", "fx/balloon.svg", "fill=#d9485f"}, ""},
        {{"frames"}, ""},
        {{}, ""},
    };
    for (const Case &c : cases) {
        const std::string why = refusedPicture(c.line);
        const std::string start = c.reasonStart;
        SCOPED_TRACE(c.line.size() > 1 ? c.line[1] : std::string("(no picture)"));
        if (start.empty())
            EXPECT_EQ(why, "");
        else
            EXPECT_EQ(why.substr(0, start.size()), start);
    }
}

} // namespace

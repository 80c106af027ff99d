#include "tools/contentgen/XmlStage.h"

#include <gtest/gtest.h>

namespace {

using namespace contentgen;

TEST(XmlStageTest, CommentsAreStrippedAndAnOpenOneIsAnError) {
    std::string out, error;
    ASSERT_TRUE(stripComments("<a/><!-- one\n two --><b/><!----><c/>", out, error));
    EXPECT_EQ(out, "<a/><b/><c/>");
    EXPECT_FALSE(stripComments("<a/><!-- never closed", out, error));
    EXPECT_FALSE(error.empty());
}

TEST(XmlStageTest, FamiliesRepeatTheirBodyForEachNumber) {
    std::string out, error;
    ASSERT_TRUE(expandFamilies("<x/><family var=\"i\" from=\"2\" to=\"4\"><f n=\"{i}\">a{i}.png</f></family><y/>", out,
                               error));
    EXPECT_EQ(out, "<x/><f n=\"2\">a2.png</f><f n=\"3\">a3.png</f><f n=\"4\">a4.png</f><y/>");

    ASSERT_TRUE(expandFamilies("<family var=\"k\" from=\"3\" to=\"1\">gone</family>", out, error));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(expandFamilies("<family var=\"i\" from=\"1\">x</family>", out, error));
    EXPECT_FALSE(expandFamilies("<family var=\"i\" from=\"1\" to=\"2\">x", out, error));
    EXPECT_FALSE(expandFamilies("<family var=\"i\" from=\"0\" to=\"999999999\">x</family>", out, error));
}

TEST(XmlStageTest, AnchorsAndNarrowAttributesChangeOnlyTheNarrowLayout) {
    struct Case {
        const char *in, *wide, *narrow;
    } cases[] = {
        {"<s anchor=\"left\" offsetX=\"10\"/>", "<s offsetX=\"10\"/>", "<s offsetX=\"10\"/>"},
        {"<s offsetX=\"500\" anchor=\"center\" offsetY=\"7\">", "<s offsetX=\"500\" offsetY=\"7\">",
         "<s offsetX=\"300\" offsetY=\"7\">"},
        {"<s anchor=\"right\" offsetX=\"1500\"/>", "<s offsetX=\"1500\"/>", "<s offsetX=\"1100\"/>"},
        // Without offsetX the element stood at 0: the narrow form gains one.
        {"<s anchor=\"right\" name=\"n\"/>", "<s name=\"n\"/>", "<s name=\"n\" offsetX=\"-400\"/>"},
        // A narrow attribute gives its attribute the narrow value, in place
        // of the anchor's move, and is added where the element has none.
        {"<i anchor=\"right\" offsetX=\"600\" narrowOffsetX=\"190\" offsetY=\"80\" narrowScaleX=\"0.5\"/>",
         "<i offsetX=\"600\" offsetY=\"80\"/>", "<i offsetX=\"190\" offsetY=\"80\" scaleX=\"0.5\"/>"},
        {"<i narrowOffsetY=\"9\" offsetY=\"3\" narrow=\"x\" narrowest=\"y\">",
         "<i offsetY=\"3\" narrow=\"x\" narrowest=\"y\">", "<i offsetY=\"9\" narrow=\"x\" narrowest=\"y\">"},
        {"<i anchor=\"center\" offsetX=\"500\" narrowOffsetY=\"7\"/>", "<i offsetX=\"500\"/>",
         "<i offsetX=\"300\" offsetY=\"7\"/>"},
        // Tags without an anchor and text are left exactly as written.
        {"<a  b=\"x > y\">text</a>", "<a  b=\"x > y\">text</a>", "<a  b=\"x > y\">text</a>"},
    };
    for (const Case &c : cases) {
        std::string wide, narrow, error;
        ASSERT_TRUE(applyAnchors(c.in, false, wide, error)) << c.in;
        ASSERT_TRUE(applyAnchors(c.in, true, narrow, error)) << c.in;
        EXPECT_EQ(wide, c.wide);
        EXPECT_EQ(narrow, c.narrow);
    }
    std::string out, error;
    EXPECT_FALSE(applyAnchors("<s anchor=\"middle\"/>", true, out, error));
}

TEST(XmlStageTest, DataFilesAreWrappedUnderDataAndTheirName) {
    EXPECT_EQ(wrapDataFile("views", "<view name=\"A\"/>"), "<data>\n<views>\n<view name=\"A\"/>\n</views>\n</data>\n");
}

} // namespace

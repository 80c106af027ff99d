// The shipped layouts whose texts code fills in: every text still names its
// string in the data, so building the screen, panel, popup or tooltip writes
// no warning to the log (the code then sets the string it shows).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/XMLData.h"
#include "tests/support/TestSupport.h"

#ifndef ORVANTA_STAGED_DATA
#define ORVANTA_STAGED_DATA "."
#endif

namespace {

// The texts under the node that name no string, each by the names of the
// named elements it lies in.
void TextsWithoutId(XMLData *node, const std::string &path, std::vector<std::string> &out) {
    for (int i = 0; i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        const std::string here = child->HasProperty("name") ? path + "/" + child->GetProperty("name") : path;
        if (child->HasName("text") && !child->HasProperty("stringID")) out.push_back(here);
        TextsWithoutId(child, here, out);
    }
}

// Every file of both layouts that lays out texts: the screens, the building
// panels, the templates, the popups and the tooltips; among them the
// scoreboard's rows, the building tabs, the self-help centre's challenge, its
// goal lines and the police station's news, which code fills in.
TEST(ViewTextIdsContentTest, EveryShippedTextNamesItsString) {
    for (const char *file : {"views.dat", "views_nonWide.dat", "interfaces.dat", "interfaces_nonWide.dat",
                             "templates.dat", "templates_nonWide.dat", "popups.dat", "tooltips.dat"}) {
        SCOPED_TRACE(file);
        const std::string text = testsupport::readFile(std::string(ORVANTA_STAGED_DATA) + "/" + file);
        ASSERT_FALSE(text.empty());
        XMLData data;
        ASSERT_TRUE(data.LoadFromMemory(text.data(), text.size(), false, file));
        std::vector<std::string> missing;
        TextsWithoutId(&data, "", missing);
        EXPECT_EQ(missing, std::vector<std::string>{});
    }
}

} // namespace

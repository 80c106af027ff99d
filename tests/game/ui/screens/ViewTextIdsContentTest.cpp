// The shipped views whose texts code fills in: every text still names its
// string in the data, so building the view writes no warning to the log
// (the code then sets the string it shows).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/XMLData.h"
#include "tests/support/TestSupport.h"

#ifndef ORVANTA_STAGED_DATA
#define ORVANTA_STAGED_DATA "."
#endif

namespace {

// The names of the texts under the node that name no string.
void TextsWithoutId(XMLData *node, std::vector<std::string> &out) {
    for (int i = 0; i < node->GetChildCount(); ++i) {
        XMLData *child = node->ChildAt(i);
        if (child->HasName("text") && !child->HasProperty("stringID")) out.push_back(child->GetProperty("name"));
        TextsWithoutId(child, out);
    }
}

TEST(ViewTextIdsContentTest, TheScoreboardRowsAndTheBuildingTabsNameTheirStrings) {
    for (const char *file : {"views.dat", "views_nonWide.dat"}) {
        const std::string text = testsupport::readFile(std::string(ORVANTA_STAGED_DATA) + "/" + file);
        ASSERT_FALSE(text.empty()) << file;
        XMLData data;
        ASSERT_TRUE(data.LoadFromMemory(text.data(), text.size(), false, file));
        XMLData *root = data.GetChild("data");
        XMLData *views = (root ? root : &data)->GetChild("views");
        ASSERT_NE(views, nullptr) << file;
        for (const char *name : {"SCOREBOARD", "BUILDING"}) {
            SCOPED_TRACE(std::string(file) + " " + name);
            XMLData *view = views->GetChildWithProperty("view", "name", name);
            ASSERT_NE(view, nullptr);
            std::vector<std::string> missing;
            TextsWithoutId(view, missing);
            EXPECT_EQ(missing, std::vector<std::string>{});
        }
    }
}

} // namespace

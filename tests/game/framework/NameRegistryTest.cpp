#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/Database.h"
#include "game/framework/NameRegistry.h"
#include "tests/game/framework/DatabaseFixture.h"

namespace {

TEST(NameRegistryTest, ParsesKindsOptionalNamesRangesAndPatterns) {
    const std::string text = "# a comment\n"
                             "string TITLE\n"
                             "\n"
                             "file? sounds/a.ogg\n"
                             "file images/f%i.png 2 4\n"
                             "template TEMPLATE_ROW_*\r\n"
                             "lonely\n"
                             "file images/x%i.png 5 1\n";
    const std::vector<NameRegistry::Entry> entries = NameRegistry::Parse(text);
    std::vector<std::string> seen;
    for (const NameRegistry::Entry &e : entries)
        seen.push_back(e.kind + (e.optional ? "? " : " ") + e.name + "@" + std::to_string(e.line));
    EXPECT_EQ(seen, (std::vector<std::string>{"string TITLE@2", "file? sounds/a.ogg@4", "file images/f2.png@5",
                                              "file images/f3.png@5", "file images/f4.png@5",
                                              "template TEMPLATE_ROW_*@6"}));

    std::string huge = "file p%i.png 0 99999999\n";
    EXPECT_EQ(NameRegistry::Parse(huge).size(), 1000u);
}

TEST(NameRegistryTest, TheCompiledRegistryAnswersByNameAndPattern) {
    ASSERT_FALSE(NameRegistry::Entries().empty());
    EXPECT_TRUE(NameRegistry::IsListed("init", "GAME_TITLE"));
    EXPECT_FALSE(NameRegistry::IsListed("string", "GAME_TITLE"));
    EXPECT_FALSE(NameRegistry::IsListed("init", "NO_SUCH_KEY"));
    // Record ids match in any case.
    EXPECT_TRUE(NameRegistry::IsListed("record", "job_none"));
    for (const NameRegistry::Entry &entry : NameRegistry::Entries()) {
        std::string name = entry.name;
        if (!name.empty() && name.back() == '*') name.back() = 'X';
        EXPECT_TRUE(NameRegistry::IsListed(entry.kind, name)) << entry.kind << " " << entry.name;
        EXPECT_EQ(NameRegistry::IsOptional(entry.kind, name), entry.optional) << entry.kind << " " << entry.name;
    }
}

// A family name stands for its text with any id in the place of "{SET}";
// the id part may not be empty.
TEST(NameRegistryTest, FamiliesSplitAndMatchAnyIdInTheirPlace) {
    struct Case {
        const char *name;
        bool family;
        const char *prefix, *set, *suffix;
    } cases[] = {
        {"LOCKED_{building}", true, "LOCKED_", "building", ""},
        {"MAP/TIP_{mapbuilding}_X", true, "MAP/TIP_", "mapbuilding", "_X"},
        {"PLAIN_NAME", false, "", "", ""},
        {"EMPTY_{}", false, "", "", ""},
        {"OPEN_{building", false, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        NameRegistry::Family family;
        ASSERT_EQ(NameRegistry::SplitFamily(c.name, family), c.family);
        if (!c.family) continue;
        EXPECT_EQ(family.prefix, c.prefix);
        EXPECT_EQ(family.set, c.set);
        EXPECT_EQ(family.suffix, c.suffix);
    }

    EXPECT_TRUE(NameRegistry::IsListed("popup", "LOCKED_BLDG_BANK"));
    EXPECT_TRUE(NameRegistry::IsListed("popup", "UNLOCK_BLDG_SPA"));
    EXPECT_TRUE(NameRegistry::IsListed("element", "MAP/TIP_BLDG_BANK"));
    EXPECT_FALSE(NameRegistry::IsListed("popup", "LOCKED_"));
    EXPECT_FALSE(NameRegistry::IsListed("element", "MAP/TIP_"));
    EXPECT_FALSE(NameRegistry::IsListed("string", "LOCKED_BLDG_BANK")) << "a family belongs to its kind";
    EXPECT_TRUE(NameRegistry::IsListed("popup", "STANDARD"));
    EXPECT_FALSE(NameRegistry::IsListed("popup", "NO_SUCH_STYLE"));
}

class NameRegistryLookupTest : public DatabaseFixture {
protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        NameRegistry::ClearFailedLookups();
    }
    void TearDown() override {
        NameRegistry::ClearFailedLookups();
        DatabaseFixture::TearDown();
    }
};

TEST_F(NameRegistryLookupTest, FailedLookupsAreKeptOnceExceptForOptionalNames) {
    load("item\tITEM_A\t1\tName\n");
    EXPECT_NE(g_database->GetDatum("item_a"), nullptr);
    EXPECT_EQ(g_database->GetDatum("JOB_NONE"), nullptr);
    EXPECT_EQ(g_database->GetDatum("item_missing"), nullptr);
    EXPECT_EQ(g_database->GetDatum("ITEM_MISSING"), nullptr);
    EXPECT_EQ(FontSystem::GetString("NO_SUCH_STRING"), "NO_SUCH_STRING");
    EXPECT_EQ(NameRegistry::FailedLookups(),
              (std::vector<std::string>{"record JOB_NONE", "record ITEM_MISSING", "string NO_SUCH_STRING"}));

    NameRegistry::ClearFailedLookups();
    for (const NameRegistry::Entry &entry : NameRegistry::Entries()) {
        if (!entry.optional || entry.name.back() == '*') continue;
        NameRegistry::NoteFailedLookup(entry.kind, entry.name);
    }
    EXPECT_TRUE(NameRegistry::FailedLookups().empty());
}

} // namespace

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/framework/SavedFields.h"
#include "game/framework/XMLData.h"

namespace {

enum class SampleKind : int32_t { kDefault = 5 };

struct Fields {
    int32_t number = 7;
    float real = 7.5f;
    bool flag = true;
    std::string text = "x";
    SampleKind kind = SampleKind::kDefault;
};

// Reads every field from the key "v", absent when text is null.
Fields ReadAll(const char *text, bool &keyAdded) {
    XMLData element;
    if (text) element.SetPropertyString("v", text);
    Fields f;
    ReadSavedProperty(&element, "v", f.number);
    ReadSavedProperty(&element, "v", f.real);
    ReadSavedProperty(&element, "v", f.flag);
    ReadSavedProperty(&element, "v", f.text);
    ReadSavedProperty(&element, "v", f.kind);
    keyAdded = !text && element.HasProperty("v");
    return f;
}

TEST(SavedPropertyTest, ChangesAFieldOnlyForAValueOfItsForm) {
    struct Case {
        const char *text;
        int32_t number;
        float real;
        bool flag;
        const char *stringValue;
        int32_t kind;
    };
    const Case cases[] = {
        {nullptr, 7, 7.5f, true, "x", 5},
        {"", 7, 7.5f, true, "", 5},
        {"abc", 7, 7.5f, false, "abc", 5},
        {"12", 12, 12.0f, true, "12", 5},
        {"1.5", 1, 1.5f, true, "1.5", 5},
        {"TRUE", 7, 7.5f, true, "TRUE", 5},
        {"0", 0, 0.0f, false, "0", 5},
        {"-3", -3, -3.0f, false, "-3", 5},
        {"99999999999", INT32_MAX, 99999999999.0f, true, "99999999999", 5},
        {"2c010000", 2, 2.0f, true, "2c010000", 300},
        {"2c", 2, 2.0f, true, "2c", 5},
        {"2c01000g", 2, 2.0f, true, "2c01000g", 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(absent)");
        bool keyAdded = false;
        Fields f = ReadAll(c.text, keyAdded);
        EXPECT_FALSE(keyAdded);
        EXPECT_EQ(f.number, c.number);
        EXPECT_FLOAT_EQ(f.real, c.real);
        EXPECT_EQ(f.flag, c.flag);
        EXPECT_EQ(f.text, c.stringValue);
        EXPECT_EQ(static_cast<int32_t>(f.kind), c.kind);
    }
}

TEST(SavedPropertyTest, DecimalPointIsADotInAnyLocale) {
    const char *german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    XMLData element;
    element.SetPropertyString("v", "2.25");
    float real = 0.0f;
    EXPECT_TRUE(ReadSavedProperty(&element, "v", real));
    EXPECT_FLOAT_EQ(real, 2.25f) << (german ? "under de_DE" : "C locale only");
    std::setlocale(LC_NUMERIC, "C");
}

TEST(SavedPropertyTest, NullElementChangesNothing) {
    Fields f;
    ReadSavedProperty(nullptr, "v", f.number);
    ReadSavedProperty(nullptr, "v", f.text);
    EXPECT_EQ(f.number, 7);
    EXPECT_EQ(f.text, "x");
}


// A description that names one key for two fields: loaded, both would read
// the one value saved.
struct TwoFieldsOneKey {
    int32_t first = 1;
    int32_t second = 2;
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Value("count", self.first);
        io.Value("count", self.second);
    }
};

TEST(SavedFields, AKeyDescribedTwiceAbortsInATestBuild) {
#if !defined(ORVANTA_ASSERT_ABORTS)
    GTEST_SKIP() << "this build logs failed assertions";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            XMLData element;
            WriteSavedFields(&element, TwoFieldsOneKey());
        },
        "assertion failed: !node->HasProperty\\(key\\)");
}

// A record with a keyed map and a list of records, as the city keeps them.
struct Shelf {
    std::string label = "shelf";
    int32_t count = 3;
    std::map<int32_t, std::vector<std::string>> bins;
    std::vector<std::map<std::string, int32_t>> rows;
    template <class Io, class Self> static void Fields(Io &io, Self &self) {
        io.Value("label", self.label);
        io.Value("count", self.count);
        io.Entries("bin", "type", self.bins, [](auto &bin, auto &ids) { bin.List(ids); });
        io.Records("row", self.rows, [](auto &row, auto &table) { row.Map(table); });
    }
};

TEST(SavedFields, EntriesAndRecordsKeepOneChildEachAndReadBack) {
    Shelf filled;
    filled.label = "";
    filled.count = 0;
    filled.bins = {{2, {"a", "b"}}, {7, {}}};
    filled.rows = {{{"x", 1}}, {}};
    XMLData element;
    WriteSavedFields(&element, filled);
    ASSERT_NE(element.GetChildWithProperty("bin", "type", "7"), nullptr);
    EXPECT_EQ(XMLData::GetStringVector(element.GetChildWithProperty("bin", "type", "2")),
              (std::vector<std::string>{"a", "b"}));

    Shelf fresh;
    fresh.bins = {{9, {"kept"}}};
    fresh.rows = {{{"dropped", 1}}};
    ReadSavedFields(&element, fresh);
    EXPECT_EQ(fresh.label, "") << "an empty text is a text";
    EXPECT_EQ(fresh.count, 0);
    EXPECT_EQ(fresh.bins, (std::map<int32_t, std::vector<std::string>>{{2, {"a", "b"}}, {7, {}}, {9, {"kept"}}}))
        << "entries replace their own keys only";
    EXPECT_EQ(fresh.rows, filled.rows) << "the records replace the list";
}

// A save written before a field existed lacks its property: the field keeps
// its default, text included.
TEST(SavedFields, AMissingPropertyKeepsTheDefault) {
    XMLData element;
    element.SetPropertyString("unrelated", "1");
    Shelf fresh;
    ReadSavedFields(&element, fresh);
    EXPECT_EQ(fresh.label, "shelf");
    EXPECT_EQ(fresh.count, 3);
    EXPECT_FALSE(element.HasProperty("label")) << "reading adds nothing to the element";
}

} // namespace

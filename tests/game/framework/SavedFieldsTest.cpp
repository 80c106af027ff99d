#include <gtest/gtest.h>

#include <cstdint>

#include "game/framework/SavedFields.h"
#include "game/framework/XMLData.h"

namespace {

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

} // namespace

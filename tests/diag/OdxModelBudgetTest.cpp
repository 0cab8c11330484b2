// The bounds of an ODX build in bytes: what reading makes against both
// bounds, copies against the model bound, and a budget that stays stopped.
#include "diag/odx/OdxModelBudget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

struct BudgetCase {
    const char* name;
    uint64_t readingBound;
    uint64_t modelBound;
    // Each step: true for TakeReading, false for TakeCopies, with its bytes
    // and the answer expected.
    struct Step {
        bool reading;
        uint64_t bytes;
        bool taken;
    };
    std::vector<Step> steps;
    OdxModelBudget::Bound passed;
    uint64_t passedBytes;
    uint64_t modelBytes; // counted at the end
};

const BudgetCase kCases[] = {
    {"both bounds reached exactly", 100, 150, {{true, 60, true}, {false, 50, true}, {true, 40, true}},
     OdxModelBudget::Bound::None, 0, 150},
    {"reading past its bound", 100, 1000, {{true, 60, true}, {false, 30, true}, {true, 41, false}},
     OdxModelBudget::Bound::Reading, 100, 90},
    {"reading past the model bound", 1000, 100, {{false, 70, true}, {true, 31, false}},
     OdxModelBudget::Bound::Model, 100, 70},
    {"copies past the model bound", 1000, 100, {{true, 50, true}, {false, 51, false}},
     OdxModelBudget::Bound::Model, 100, 50},
    {"a stopped budget refuses what would fit", 100, 100, {{true, 101, false}, {true, 1, false}, {false, 1, false}},
     OdxModelBudget::Bound::Reading, 100, 0},
    {"a reading bound above the model bound is the model bound", 500, 100, {{true, 101, false}},
     OdxModelBudget::Bound::Reading, 100, 0},
};

TEST(OdxModelBudget, Cases)
{
    for (const BudgetCase& test : kCases) {
        SCOPED_TRACE(test.name);
        OdxModelBudget budget(test.readingBound, test.modelBound);
        for (size_t i = 0; i < test.steps.size(); ++i) {
            const BudgetCase::Step& step = test.steps[i];
            EXPECT_EQ(step.reading ? budget.TakeReading(step.bytes) : budget.TakeCopies(step.bytes), step.taken)
                << "step " << i;
        }
        EXPECT_EQ(budget.GetPassed(), test.passed);
        EXPECT_EQ(budget.IsStopped(), test.passed != OdxModelBudget::Bound::None);
        EXPECT_EQ(budget.GetPassedBytes(), test.passedBytes);
        EXPECT_EQ(budget.GetModelBytes(), test.modelBytes);
    }
}

// What reading counted beyond what it made goes back to both bounds.
TEST(OdxModelBudget, GivenBackBytesCountAgain)
{
    OdxModelBudget budget(100, 120);
    ASSERT_TRUE(budget.TakeReading(80));
    budget.GiveReading(50);
    EXPECT_EQ(budget.GetModelBytes(), 30u);
    EXPECT_TRUE(budget.TakeReading(70));
    EXPECT_TRUE(budget.TakeCopies(20));
    EXPECT_FALSE(budget.TakeCopies(1));
    // More than was counted gives back what there is.
    OdxModelBudget small(100, 100);
    ASSERT_TRUE(small.TakeReading(10));
    small.GiveReading(20);
    EXPECT_EQ(small.GetModelBytes(), 0u);
    EXPECT_TRUE(small.TakeReading(100));
}

} // namespace

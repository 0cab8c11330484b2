// Positions of objects by address, as the .sdf writer numbers signals,
// frames and nodes.
#include "SdfPositionTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SdfPositionTable, FindsEveryObjectAddedAndNoOther)
{
    std::vector<int> objects(5000);
    SdfPositionTable table(10); // grows past its first size
    for (size_t i = 0; i < objects.size(); ++i) {
        table.Add(&objects[i], static_cast<int32_t>(i));
    }
    for (size_t i = 0; i < objects.size(); ++i) {
        ASSERT_EQ(table.Find(&objects[i]), static_cast<int32_t>(i)) << i;
    }
    const int stranger = 0;
    EXPECT_EQ(table.Find(&stranger), -1);
    EXPECT_EQ(table.Find(nullptr), -1);
}

TEST(SdfPositionTable, KeepsTheFirstPositionAndNeverNull)
{
    int a = 0;
    int b = 0;
    SdfPositionTable table;
    EXPECT_EQ(table.Find(&a), -1) << "empty";
    table.Add(nullptr, 0);
    table.Add(&a, 1);
    table.Add(&b, 2);
    table.Add(&a, 3);
    EXPECT_EQ(table.Find(&a), 1);
    EXPECT_EQ(table.Find(&b), 2);
    EXPECT_EQ(table.Find(nullptr), -1);
}

} // namespace

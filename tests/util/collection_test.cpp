/*
 * Checks that Collection finds items by a 1-based position and by an optional text key matched
 * without regard to case, and that Remove and clear free both the position and the key.
 */
#include "util/collection.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

struct Item {
    int id;
};

std::shared_ptr<Item> item(int id) { return std::make_shared<Item>(Item{id}); }

TEST(Collection, RemoveFreesThePositionAndTheKey)
{
    Collection<Item> c;
    ASSERT_TRUE(c.add(item(1), QStringLiteral("a")));
    ASSERT_TRUE(c.add(item(2)));
    ASSERT_TRUE(c.add(item(3), QStringLiteral("c")));
    // A key that differs only in case counts as a duplicate and is refused.
    EXPECT_FALSE(c.add(item(4), QStringLiteral("A")));
    EXPECT_EQ(c.Count(), 3);

    // Positions start at 1: removing position 1 shifts the remaining items down one place.
    ASSERT_TRUE(c.Remove(1));
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Item(1)->id, 2);
    EXPECT_EQ(c.Item(QStringLiteral("a")), nullptr);
    EXPECT_EQ(c.Item(QStringLiteral("C"))->id, 3);
    EXPECT_TRUE(c.add(item(5), QStringLiteral("a"))) << "a removed key can be used again";
    EXPECT_EQ(c.Item(3)->id, 5);

    // Position 0 and positions past the end are refused.
    EXPECT_FALSE(c.Remove(0));
    EXPECT_FALSE(c.Remove(4));
    c.clear();
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.Item(QStringLiteral("c")), nullptr);
    EXPECT_TRUE(c.add(item(6), QStringLiteral("c")));
}

} // namespace
} // namespace osp

// Positions, keys and duplicates of the host collections.
#include "host/cls_list_of_people.h"
#include "host/cls_look_up_values.h"

#include <gtest/gtest.h>

#include <vector>

namespace osp {
namespace {

TEST(HostCollections, PeopleKeepOrderOfAdditionAndAreFoundByPositionOrKey)
{
    clsListOfPeople list;
    // The key is the last argument of Add, here "E1" and "E3", while Birch is added without one.
    const auto a = list.Add(1, QStringLiteral("Ash"), {}, {}, {}, 0, {}, {}, QStringLiteral("E1"));
    const auto b = list.Add(2, QStringLiteral("Birch"));
    const auto c = list.Add(3, QStringLiteral("Cedar"), {}, {}, {}, 0, {}, {}, QStringLiteral("E3"));
    ASSERT_EQ(list.Count(), 3);
    // Item with a number is positional and starts at 1, in the order of addition.
    EXPECT_EQ(list.Item(1), a);
    EXPECT_EQ(list.Item(2), b);
    EXPECT_EQ(list.Item(3), c);
    EXPECT_EQ(list.Item(QStringLiteral("E3")), c);
    // "e1" finds the entry stored under "E1", so keys match without regard to case.
    EXPECT_EQ(list.Item(QStringLiteral("e1")), a) << "keys are matched without regard to case";

    std::vector<qint32> walked;
    // Range iteration also follows the order of addition, as the ids 1, 2, 3 show.
    for (const auto& person : list)
        walked.push_back(person->Master_Id());
    EXPECT_EQ(walked, (std::vector<qint32>{1, 2, 3}));
}

TEST(HostCollections, PositionsOutsideTheListAndUnknownKeysFindNothing)
{
    clsLookUpValues values(QStringLiteral("LKP_REASON_FOR_ABSENCE"));
    values.Add(QStringLiteral("Sick"), QStringLiteral("S"), QStringLiteral("S"));
    values.Add(QStringLiteral("Holiday"), QStringLiteral("H"));
    // With two entries the valid positions are 1 and 2, so 0, a negative position and Count()+1
    // all give nullptr.
    for (int position : {0, -1, 3})
        EXPECT_EQ(values.Item(position), nullptr) << "position " << position;
    // "H" was passed only as Holiday's code. Because no key was given, a lookup by that text finds
    // nothing.
    EXPECT_EQ(values.Item(QStringLiteral("H")), nullptr) << "entry added without a key";
    // An empty key finds nothing, even though Holiday was stored without a key.
    EXPECT_EQ(values.Item(QString()), nullptr);
}

TEST(HostCollections, DuplicateKeyAddsNothing)
{
    clsLookUpValues values(QStringLiteral("LKP_SICK_REASON"));
    const auto first = values.Add(QStringLiteral("Flu"), QStringLiteral("FL"), QStringLiteral("FL"));
    // "fl" equals the existing "FL" key when case is ignored. Add therefore refuses it, returns
    // nullptr and leaves the count at 1.
    EXPECT_EQ(values.Add(QStringLiteral("Fracture"), QStringLiteral("FR"), QStringLiteral("fl")), nullptr);
    EXPECT_EQ(values.Count(), 1);
    // The refused Add does not replace the first entry, which is still the one returned for "FL".
    EXPECT_EQ(values.Item(QStringLiteral("FL")), first);

    clsListOfPeople list;
    ASSERT_NE(list.Add(1, {}, {}, {}, {}, 0, {}, {}, QStringLiteral("K")), nullptr);
    // The people list applies the same duplicate-key rule: the second "K" is refused and the first
    // person stays at position 1.
    EXPECT_EQ(list.Add(2, {}, {}, {}, {}, 0, {}, {}, QStringLiteral("K")), nullptr);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(1)->Master_Id(), 1);
}

TEST(HostCollections, EntriesWithoutKeysMayRepeat)
{
    clsLookUpValues values(QStringLiteral("LKP_SICK_REASON"));
    // Without a key, identical entries are both kept as separate objects.
    values.Add(QStringLiteral("Flu"), QStringLiteral("FL"));
    values.Add(QStringLiteral("Flu"), QStringLiteral("FL"));
    EXPECT_EQ(values.Count(), 2);
    EXPECT_NE(values.Item(1), values.Item(2));
}

} // namespace
} // namespace osp

// Which part of a split run an employee belongs to: every employee in exactly
// one part, parts of about equal size whatever the ids look like, and the same
// answer whoever else is listed.
#include "engine/employee_shard.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>

using namespace osp;

namespace {

QList<qint32> idsFrom(qint32 first, int count, qint32 step)
{
    QList<qint32> ids;
    for (int i = 0; i < count; ++i)
        ids << first + qint32(i) * step;
    return ids;
}

TEST(EmployeeShard, EveryEmployeeIsInExactlyOnePartOfEvenSize)
{
    struct Case {
        const char* name;
        QList<qint32> ids;
    };
    // Ids in steps are how modulo-style splits go wrong: all even ids on one of two parts.
    const Case cases[] = {
        {"consecutive", idsFrom(1, 4000, 1)},
        {"even only", idsFrom(2, 4000, 2)},
        {"every tenth", idsFrom(1000, 4000, 10)},
        {"every sixty-fourth", idsFrom(64, 4000, 64)},
        {"large ids", idsFrom(2000000000, 4000, 7)},
    };
    for (const Case& c : cases) {
        for (const int count : {2, 3, 4, 7}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << count << " parts");
            QSet<qint32> seen;
            for (int index = 0; index < count; ++index) {
                const QList<qint32> mine = employeesOfShard(c.ids, EmployeeShard{index, count});
                for (const qint32 id : mine) {
                    EXPECT_FALSE(seen.contains(id)) << id << " is in two parts";
                    seen.insert(id);
                }
                // Within a fifth of an even share.
                const double share = double(c.ids.size()) / count;
                EXPECT_GT(mine.size(), share * 0.8);
                EXPECT_LT(mine.size(), share * 1.2);
            }
            EXPECT_EQ(seen.size(), c.ids.size());
        }
    }
}

TEST(EmployeeShard, APartDependsOnTheIdAloneAndKeepsTheOrder)
{
    const EmployeeShard second{1, 3};
    const QList<qint32> few{5, 9, 13, 200, 4711};
    QList<qint32> many = few;
    many << idsFrom(10000, 500, 3);
    // An employee added to the list moves nobody else to another part.
    for (const qint32 id : employeesOfShard(few, second))
        EXPECT_TRUE(employeesOfShard(many, second).contains(id)) << id;
    const QList<qint32> descending{4711, 200, 13, 9, 5};
    const QList<qint32> mine = employeesOfShard(descending, second);
    EXPECT_TRUE(std::is_sorted(mine.rbegin(), mine.rend()));
    // The whole run is everyone, in the order given.
    EXPECT_EQ(employeesOfShard(descending, EmployeeShard{}), descending);
    EXPECT_EQ(shardOfEmployee(4711, 1), 0);
}

TEST(EmployeeShard, TypedPartsAreReadOrRefused)
{
    struct Case {
        const char* text;
        std::optional<EmployeeShard> expected;
        const char* message;
    };
    const Case cases[] = {
        {"1/4", EmployeeShard{0, 4}, ""},
        {" 4 / 4 ", EmployeeShard{3, 4}, ""},
        {"1/1", EmployeeShard{0, 1}, ""},
        {"64/64", EmployeeShard{63, 64}, ""},
        {"0/4", std::nullopt, "the part must be from 1 to 4"},
        {"5/4", std::nullopt, "the part must be from 1 to 4"},
        {"1/0", std::nullopt, "the number of parts must be from 1 to 64"},
        {"1/65", std::nullopt, "the number of parts must be from 1 to 64"},
        {"-1/4", std::nullopt, "is not a part such as 1/4"},
        {"2", std::nullopt, "is not a part such as 1/4"},
        {"a/b", std::nullopt, "is not a part such as 1/4"},
        {"", std::nullopt, "is not a part such as 1/4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString why;
        const std::optional<EmployeeShard> parsed = parseShard(QString::fromLatin1(c.text), &why);
        EXPECT_EQ(parsed, c.expected);
        EXPECT_TRUE(why.contains(QLatin1String(c.message))) << why.toStdString();
        if (parsed) {
            EXPECT_EQ(parseShard(shardText(*parsed), &why), parsed);
        }
    }
}

} // namespace

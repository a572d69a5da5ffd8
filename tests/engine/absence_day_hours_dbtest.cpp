/*
 * Database test for GetAbsenceDayHours on a two-day Sick absence under a plan. A day whose pattern
 * has no hours gives an empty string, and a day whose breakdown row holds hand-set hours gives
 * those hours as text. Asking the same question again issues no new statement.
 */
#include "engine/absence_day_hours.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

using namespace osp;
using namespace osp::test;

namespace {

class AbsenceDayHoursTest : public EngineTest {};

TEST_P(AbsenceDayHoursTest, HoursSetByHandComeFirstAndNothingGivesNothing)
{
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}});
    assign(plan, D(2020, 1, 1));
    const qint32 id = create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 3));
    clsEmployeeExternalData employee;
    employee.setMaster_Id(kEmployee);
    // The pattern has neither sessions nor day defaults.
    EXPECT_EQ(GetAbsenceDayHours(session(), id, employee, D(2020, 3, 2), QStringLiteral("Office"), QString(), QString(), AMorPM::Both),
              QString());
    // Hours_Overriden = 1 marks the 3 March breakdown row's 4.25 as set by hand, which the call
    // below reports as "4.25".
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("UPDATE DB_OSP_DAILY_BREAKDOWN SET Hours = 4.25, Hours_Overriden = 1 "
                                                 "WHERE Absence_Id = ? AND Start_Date = ?"),
                                  {Value(int(id)), Value(D(2020, 3, 3))}),
              QStringLiteral("Success"));
    EXPECT_EQ(GetAbsenceDayHours(session(), id, employee, D(2020, 3, 3), QStringLiteral("Office"), QString(), QString(), AMorPM::Both),
              QStringLiteral("4.25"));
    // The same question again is answered from the last answer, without a statement.
    const qint64 before = server().statementCount();
    EXPECT_EQ(GetAbsenceDayHours(session(), id, employee, D(2020, 3, 3), QStringLiteral("Office"), QString(), QString(), AMorPM::Both),
              QStringLiteral("4.25"));
    // An unchanged statement count shows the repeat never reached the database.
    EXPECT_EQ(server().statementCount(), before);
}

OSP_INSTANTIATE_DB_TESTS(AbsenceDayHoursTest);

} // namespace

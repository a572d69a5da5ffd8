#include "calendar/day_type.h"
#include "calendar/working_calendar.h"
#include "calendar/working_pattern_id.h"
#include "data/cls_server_exe.h"
#include "host/session.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

// A session whose server never logged on reads nothing: no day is a working day
// and no pattern is known.
TEST(GetDayType, WithoutADatabaseNothingIsAWorkingDay)
{
    Session session(CreateDataServer());
    clsEmployeeExternalData employee;
    employee.setMaster_Id(1);
    const PatternNameResolver resolver = [&](OADate, qint32) { return QStringLiteral("Standard"); };
    EXPECT_FALSE(GetDayType(session, employee, OADate(44256.0), false, OADate(), resolver));
    EXPECT_FALSE(GetDayType(session, employee, OADate(44256.0), false, OADate()));
    EXPECT_EQ(GetWorkingPatternId(session, QStringLiteral("Standard")), 0);
}

} // namespace
} // namespace osp

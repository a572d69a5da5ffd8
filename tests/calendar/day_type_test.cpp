#include "calendar/day_type.h"
#include "facade/module_state.h"
#include "calendar/working_calendar.h"
#include "calendar/working_pattern_id.h"
#include "data/cls_server_exe.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

TEST(GetDayType, WithoutADataServerNothingIsAWorkingDay)
{
    ASSERT_EQ(DataServer(), nullptr);
    clsEmployeeExternalData employee;
    employee.setMaster_Id(1);
    int asked = 0;
    const PatternNameResolver resolver = [&](OADate, qint32) {
        ++asked;
        return QStringLiteral("Standard");
    };
    EXPECT_FALSE(GetDayType(employee, OADate(44256.0), false, OADate(), resolver));
    EXPECT_FALSE(GetDayType(employee, OADate(44256.0), false, OADate()));
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(currentWorkingCalendar());
    EXPECT_EQ(GetWorkingPatternId(QStringLiteral("Standard")), 0);
}

} // namespace
} // namespace osp

/*
 * Checks the plain host-side value objects without any database. clsOSPError supplies its default
 * number, level and fallback text. clsEmployeeExternalData creates its error object lazily and
 * stores what it is given. The other tests cover the permission defaults, clsLookUpValues'
 * argument order and column flags, and clsListOfPeople's Add arguments and query fields. Each test
 * builds its own objects, so nothing carries over between them.
 */
#include "host/cls_employee_external_data.h"
#include "host/cls_list_of_people.h"
#include "host/cls_location.h"
#include "host/cls_look_up_values.h"
#include "host/cls_osp_error.h"
#include "host/cls_osp_permissions.h"

#include <gtest/gtest.h>

namespace osp {
namespace {

TEST(ClsOSPError, FreshErrorIsFatalNumberZeroWithGenericText)
{
    clsOSPError error;
    EXPECT_EQ(error.Number(), UnspecifiedError);
    EXPECT_EQ(error.Level(), ErrFatal);
    EXPECT_EQ(error.Description(), QStringLiteral("An error has occurred."));
}

TEST(ClsOSPError, StoredTextIsReadBackAndEmptyFallsBackAgain)
{
    clsOSPError error;
    error.setDescription(QStringLiteral("No pay record."));
    EXPECT_EQ(error.Description(), QStringLiteral("No pay record."));
    // Clearing the text brings the generic message back, so the fallback is applied whenever the
    // stored text is empty.
    error.setDescription(QString());
    EXPECT_EQ(error.Description(), QStringLiteral("An error has occurred."));
}

TEST(ClsOSPError, KeepsHostCodesOutsideTheEnumeration)
{
    clsOSPError error;
    error.setNumber(CouldNotObtainPAYInfo);
    EXPECT_EQ(error.Number(), 202);
    error.setNumber(999);
    // Number() returns the enumeration type, so the cast is needed to compare. The test expects a
    // host code outside the enumeration, such as 999, to be kept as it was set.
    EXPECT_EQ(qint32(error.Number()), 999);
    error.setLevel(ErrNonFatal);
    // ErrNonFatal reads back as level 1.
    EXPECT_EQ(error.Level(), 1);
}

TEST(ClsEmployeeExternalData, ErrorIsCreatedOnFirstReadAndKept)
{
    clsEmployeeExternalData data;
    // The first read of Error() creates the object, so it is never null even if no host has set
    // one.
    const auto first = data.Error();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Number(), 0);
    first->setNumber(CouldNotObtainCAREERInfo);
    // Later reads return that same object, so changes made through the first pointer are visible,
    // here number 201.
    EXPECT_EQ(data.Error(), first);
    EXPECT_EQ(data.Error()->Number(), 201);
}

TEST(ClsEmployeeExternalData, HostMayReplaceTheErrorObject)
{
    clsEmployeeExternalData data;
    auto hostError = std::make_shared<clsOSPError>();
    hostError->setNumber(CouldNotObtainJOBInfo);
    // setError replaces the lazily created object, and Error() then hands back the host's own
    // pointer.
    data.setError(hostError);
    EXPECT_EQ(data.Error(), hostError);
}

TEST(ClsEmployeeExternalData, StartsEmptyAndKeepsWhatIsWritten)
{
    clsEmployeeExternalData data;
    EXPECT_EQ(data.Master_Id(), 0);
    // Dates start as the zero date and money starts as a default Currency.
    EXPECT_TRUE(data.LeaveDate().isZero());
    EXPECT_EQ(data.HourlyRate(), Currency());
    EXPECT_TRUE(data.PublicHolidayPlan().isEmpty());

    data.setMaster_Id(42);
    data.setPointInTime(DateSerial(2020, 3, 5));
    data.setDaysPerWeek(2.5f);
    data.setBasicHours(18.75f);
    // 123456 ticks read back as "12.3456", which is four decimal places, so one unit is 10000
    // ticks.
    data.setHourlyRate(Currency::fromTicks(123456));
    // A non-ASCII currency symbol has to come back unchanged.
    data.setCurrencySymbol(QStringLiteral("\u00A3"));
    EXPECT_EQ(data.Master_Id(), 42);
    EXPECT_EQ(data.PointInTime(), DateSerial(2020, 3, 5));
    // Days per week and basic hours are floats, so they are compared with float tolerance.
    EXPECT_FLOAT_EQ(data.DaysPerWeek(), 2.5f);
    EXPECT_FLOAT_EQ(data.BasicHours(), 18.75f);
    EXPECT_EQ(data.HourlyRate().toString(), QStringLiteral("12.3456"));
    EXPECT_EQ(data.CurrencySymbol(), QStringLiteral("\u00A3"));
}

TEST(ClsOSPPermissions, FreshPermissionsAllowReasonsAndCosts)
{
    clsOSPPermissions permissions;
    EXPECT_TRUE(permissions.CanViewAbsenceReason());
    EXPECT_TRUE(permissions.CanViewAbsenceCost());
    // The two permission flags are separate: turning off cost viewing leaves reason viewing on.
    permissions.setCanViewAbsenceCost(false);
    EXPECT_TRUE(permissions.CanViewAbsenceReason());
    EXPECT_FALSE(permissions.CanViewAbsenceCost());
}

TEST(ClsLookUpValues, AddTakesDescriptionBeforeCode)
{
    clsLookUpValues values(QStringLiteral("LKP_SICK_REASON"));
    // Add takes the description first and the code second. No third argument is given, so the
    // entry has no key.
    const auto entry = values.Add(QStringLiteral("Back pain"), QStringLiteral("BP"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Description(), QStringLiteral("Back pain"));
    EXPECT_EQ(entry->Code(), QStringLiteral("BP"));
    EXPECT_EQ(values.Item(1), entry);
    EXPECT_EQ(values.Count(), 1);
}

TEST(ClsLookUpValues, NamesTheListAndDefaultsColumnsVisible)
{
    clsLookUpValues values(QStringLiteral("LKP_CERTIFICATION"));
    EXPECT_EQ(values.LookUpTable(), QStringLiteral("LKP_CERTIFICATION"));
    // The control name starts empty, while both columns start visible and each can be turned off
    // on its own.
    EXPECT_EQ(values.ControlName(), QString());
    EXPECT_TRUE(values.Column0Visible());
    EXPECT_TRUE(values.Column1Visible());
    values.setColumn0Visible(false);
    EXPECT_FALSE(values.Column0Visible());
    EXPECT_TRUE(values.Column1Visible());
}

TEST(ClsListOfPeople, AddWithOnlyMasterIdGivesEmptyNamesAndZeroDates)
{
    clsListOfPeople list;
    // Every argument after Master_Id has a default, which gives empty names, location id 0 and
    // zero dates.
    const auto person = list.Add(7);
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->Master_Id(), 7);
    EXPECT_TRUE(person->Surname().isEmpty());
    EXPECT_TRUE(person->Forename().isEmpty());
    EXPECT_TRUE(person->Full_Name().isEmpty());
    EXPECT_TRUE(person->LocationName().isEmpty());
    EXPECT_EQ(person->LocationID(), 0);
    EXPECT_TRUE(person->StartDate().isZero());
    EXPECT_TRUE(person->EndDate().isZero());
}

TEST(ClsListOfPeople, AddPutsEveryArgumentInItsProperty)
{
    clsListOfPeople list;
    // The arguments are, in order: surname, forename, full name, location name, location id, start
    // date and end date. The key argument is left off.
    const auto person = list.Add(9, QStringLiteral("Smith"), QStringLiteral("Ann Marie"), QStringLiteral("Ann Smith"),
                                 QStringLiteral("Leeds"), 12, DateSerial(2019, 1, 1), DateSerial(2021, 6, 30));
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->Surname(), QStringLiteral("Smith"));
    EXPECT_EQ(person->Forename(), QStringLiteral("Ann Marie"));
    EXPECT_EQ(person->Full_Name(), QStringLiteral("Ann Smith"));
    EXPECT_EQ(person->LocationName(), QStringLiteral("Leeds"));
    EXPECT_EQ(person->LocationID(), 12);
    EXPECT_EQ(person->StartDate(), DateSerial(2019, 1, 1));
    EXPECT_EQ(person->EndDate(), DateSerial(2021, 6, 30));
}

TEST(ClsListOfPeople, CarriesTheQuestion)
{
    clsListOfPeople list;
    auto unit = std::make_shared<clsLocation>();
    unit->setLocationID(3);
    unit->setLocationName(QStringLiteral("Head Office"));
    // The list keeps the location pointer it is given, and Location() returns that same object.
    list.setLocation(unit);
    // Sub-units, start date and end date are kept as the list's own settings.
    list.setIncludeSubUnits(true);
    list.setStartDate(DateSerial(2020, 1, 1));
    list.setEndDate(DateSerial(2020, 12, 31));
    EXPECT_EQ(list.Location(), unit);
    EXPECT_TRUE(list.IncludeSubUnits());
    EXPECT_EQ(list.StartDate(), DateSerial(2020, 1, 1));
    EXPECT_EQ(list.EndDate(), DateSerial(2020, 12, 31));
}

} // namespace
} // namespace osp

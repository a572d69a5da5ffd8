/*
 * Database tests for RollOpenEndedAbsence, which either pushes the end date of each open absence
 * forward or closes it. The fixture saves a Sick plan and assigns it to the employee. `open()`
 * then stores an open absence through the module's CreateNewAbsenceRecord, so each absence has the
 * records a real one would. Each test saves the RollOEAbsenceDate setting first, and some also
 * move the host's today, before calling RollOpenEndedAbsence. It then checks both the returned
 * result rows and the stored absence and daily rows. The last test checks CopyAbsenceRow on its
 * own against an in-memory recordset.
 */
#include "engine_fixture.h"
#include "facade/module_state.h"

#include "engine/roll_open_ended_absence.h"

#include <gtest/gtest.h>

using namespace osp;
using namespace osp::test;

namespace {

// Fixture that gives every test one Sick plan assigned to kEmployee, and a helper that makes open
// absences for that plan.
class RollOpenEndedAbsenceTest : public EngineTest {
public:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Saving a plan needs the database, so setup stops here when the base fixture was skipped
        // or has already failed.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The plan's type, Sick, is the Reason that `open()` writes, which is how the rolled
        // absences find this plan.
        sick_ = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 10, 0}});
        // The plan is in force from 1 Jan 2020, so it covers every absence that the tests below
        // expect to be rolled.
        assign(sick_, D(2020, 1, 1));
    }

    // Adds one absence with Completed_Absence 0, which marks it open and so a candidate for
    // rolling, and returns its Ndx. The query is used only for the table's fields: AddNew appends
    // the new row to it. An empty string back from CreateNewAbsenceRecord means success, so any
    // message fails the test. The EXPECT still lets the id be returned.
    qint32 open(OADate start, OADate end, const Value& notes = Value::null(), qint32 masterId = kEmployee)
    {
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Ndx = 0"));
        rs->AddNew();
        rs->setValue(QStringLiteral("Master_Id"), Value(int(masterId)));
        rs->setValue(QStringLiteral("Reason"), Value(QStringLiteral("Sick")));
        rs->setValue(QStringLiteral("Start_Date"), Value(start));
        rs->setValue(QStringLiteral("End_Date"), Value(end));
        rs->setValue(QStringLiteral("Completed_Absence"), Value(0));
        rs->setValue(QStringLiteral("Notes"), notes);
        rs->Update();
        EXPECT_EQ(module_->CreateNewAbsenceRecord(rs), QString());
        // Ndx is read after Update, once the database has given the new row its key.
        return rs->value(QStringLiteral("Ndx")).toLong();
    }

    static QString text(const RecordsetPtr& rs, const char* field) { return rs->value(QString::fromLatin1(field)).toString(); }
    // Returns only the day of the month; the tests compare it with the day of the date they
    // expect.
    static long day(const RecordsetPtr& rs, const char* field) { return rs->value(QString::fromLatin1(field)).toDate().day(); }

    // The plan saved in SetUp; kept so the plan stays alive for the whole test.
    std::shared_ptr<clsPlanTemplate> sick_;
};

// An empty setting and text that is not a date both turn rolling off. The result is then a single
// row that carries only the message, and no absence is touched.
TEST_P(RollOpenEndedAbsenceTest, RollingIsOffWithoutAStartDate)
{
    const qint32 id = open(D(2020, 11, 2), D(2020, 11, 6));
    for (const QString& setting : {QString(), QStringLiteral("soon")}) {
        SCOPED_TRACE(setting.toStdString());
        ASSERT_TRUE(SaveOSPSetting(QStringLiteral("RollOEAbsenceDate"), setting));
        RecordsetPtr result = module_->RollOpenEndedAbsence();
        ASSERT_EQ(result->RecordCount(), 1);
        EXPECT_EQ(text(result, "ErrDesc"), QStringLiteral("Roll Open ended absence not enabled."));
        EXPECT_TRUE(result->value(QStringLiteral("Absence_Id")).isEmptyOrNull());
        // The absence still ends on 6 Nov, so nothing was rolled.
        EXPECT_EQ(day(absence(id), "End_Date"), D(2020, 11, 6).day());
    }
}

// Open absences that cannot be listed are a failure, not "none to roll".
TEST_P(RollOpenEndedAbsenceTest, ATableThatCannotBeReadIsReportedAsAFailure)
{
    // The setting that turns rolling on, and the list of open absences.
    for (const char* table : {"REF_OSP_SETTINGS", "DB_OSP_ABSENCE"}) {
        // A valid setting is saved on each pass, so only the renamed table can cause the failure.
        SCOPED_TRACE(table);
        const QString name = QString::fromLatin1(table);
        ASSERT_TRUE(SaveOSPSetting(QStringLiteral("RollOEAbsenceDate"), QStringLiteral("01 Jan 2020")));
        // Renaming the table makes the module's read of it fail.
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("ALTER TABLE %1 RENAME TO %1_AWAY").arg(name)), QStringLiteral("Success"));
        RecordsetPtr result = module_->RollOpenEndedAbsence();
        // The table is put back before any ASSERT can end the test, so a failed check cannot leave
        // it renamed for later tests.
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("ALTER TABLE %1_AWAY RENAME TO %1").arg(name)), QStringLiteral("Success"));
        ASSERT_TRUE(result);
        ASSERT_EQ(result->RecordCount(), 1);
        EXPECT_EQ(text(result, "ErrNumber"), QStringLiteral("-1"));
        EXPECT_TRUE(text(result, "ErrDesc").startsWith(QStringLiteral("Process Fail!!! - Unable to continue - ")));
        // The database's own error text is expected after the fixed prefix.
        EXPECT_GT(text(result, "ErrDesc").size(), QStringLiteral("Process Fail!!! - Unable to continue - ").size())
            << "the database's reason follows";
    }
}

// With the setting at 1 Jan 2020, an absence that starts before it is ignored. An open absence
// that has a later Sick absence after it is closed the day before that absence starts. One with
// none after it runs to today, which this test expects to be 31 Dec 2020.
TEST_P(RollOpenEndedAbsenceTest, OpenAbsencesRunToTodayOrCloseBeforeTheNextOne)
{
    ASSERT_TRUE(SaveOSPSetting(QStringLiteral("RollOEAbsenceDate"), QStringLiteral("01 Jan 2020")));
    const qint32 beforeSetting = open(D(2019, 12, 2), D(2019, 12, 3));
    const qint32 flu = open(D(2020, 10, 5), D(2020, 10, 9), Value(QStringLiteral("Flu")));
    // The 2–3 Nov absence is not among the result rows, so only flu and back are rolled. It is the
    // later absence that makes flu close.
    create(QStringLiteral("Sick"), D(2020, 11, 2), D(2020, 11, 3));
    const qint32 back = open(D(2020, 12, 7), D(2020, 12, 11));

    RecordsetPtr result = module_->RollOpenEndedAbsence();

    // Results come in the order flu, then back.
    ASSERT_EQ(result->RecordCount(), 2);
    result->MoveFirst();
    EXPECT_EQ(result->value(QStringLiteral("Absence_Id")).toLong(), flu);
    EXPECT_EQ(day(result, "Start_Date"), D(2020, 10, 5).day());
    EXPECT_EQ(day(result, "End_Date"), D(2020, 10, 9).day());
    EXPECT_EQ(text(result, "Plan_Type"), QStringLiteral("Sick"));
    EXPECT_EQ(result->value(QStringLiteral("New_Absence_Id")).toLong(), flu);
    // 1 Nov is the day before the later absence starts on 2 Nov.
    EXPECT_EQ(day(result, "New_End_Date"), D(2020, 11, 1).day());
    EXPECT_EQ(text(result, "ErrDesc"),
              QStringLiteral("Success - Absence set to complete by system, Later absence record of same type found."));
    RecordsetPtr row = absence(flu);
    EXPECT_EQ(day(row, "End_Date"), D(2020, 11, 1).day());
    EXPECT_EQ(row->value(QStringLiteral("Completed_Absence")).toLong(), 1);
    // The remark is added to the existing notes after a " -" separator.
    EXPECT_EQ(text(row, "Notes"), QStringLiteral("Flu -Absence set to complete by system, Later absence record of same type found."));
    // 31 Oct and 1 Nov fall on a weekend, so closing on 1 Nov adds no working days.
    EXPECT_DOUBLE_EQ(row->value(QStringLiteral("Working_Days_Lost")).toDouble(), 20); // 5 Oct to 30 Oct

    result->MoveNext();
    EXPECT_EQ(result->value(QStringLiteral("Absence_Id")).toLong(), back);
    EXPECT_EQ(day(result, "New_End_Date"), D(2020, 12, 31).day());
    EXPECT_EQ(text(result, "ErrDesc"), QStringLiteral("Success - End date rolled forward."));
    row = absence(back);
    EXPECT_EQ(day(row, "End_Date"), D(2020, 12, 31).day());
    // A rolled-forward absence stays open, and its notes are left unchanged.
    EXPECT_EQ(row->value(QStringLiteral("Completed_Absence")).toLong(), 0);
    EXPECT_TRUE(row->value(QStringLiteral("Notes")).isEmptyOrNull());
    RecordsetPtr backDays = days(back);
    backDays->MoveLast();
    // The daily breakdown is extended as well, with its last row on the new end date.
    EXPECT_EQ(day(backDays, "Start_Date"), D(2020, 12, 31).day());

    EXPECT_EQ(day(absence(beforeSetting), "End_Date"), D(2019, 12, 3).day()); // before the setting's date
}

// Here today is 15 Jan 2021, so rolling the 14–18 Dec absence would cross the year end. It is
// closed on 31 Dec, and a new open Sick absence covers 1–15 Jan 2021. The setting is given in ISO
// form here; the other tests use "01 Jan 2020" and "01/01/2020".
TEST_P(RollOpenEndedAbsenceTest, UnderANewYearPlanTheAbsenceSplitsAtTheYearEnd)
{
    ASSERT_TRUE(SaveOSPSetting(QStringLiteral("RollOEAbsenceDate"), QStringLiteral("2020-01-01")));
    const qint32 id = open(D(2020, 12, 14), D(2020, 12, 18));
    host_->setToday(D(2021, 1, 15));

    RecordsetPtr result = module_->RollOpenEndedAbsence();

    ASSERT_EQ(result->RecordCount(), 1);
    const QString remark = QStringLiteral("Absence set to complete by system, New date would overlap the year end. "
                                          "A new open record created starting on the first day of the new year.");
    EXPECT_EQ(text(result, "ErrDesc"), QStringLiteral("Success - ") + remark);
    RecordsetPtr closed = absence(id);
    EXPECT_EQ(day(closed, "End_Date"), D(2020, 12, 31).day());
    EXPECT_EQ(closed->value(QStringLiteral("Completed_Absence")).toLong(), 1);
    // The old notes were null, so they become just "-" followed by the remark.
    EXPECT_EQ(text(closed, "Notes"), QStringLiteral("-") + remark);

    const qint32 opened = result->value(QStringLiteral("New_Absence_Id")).toLong();
    // The new absence is a separate row with a larger key than the closed one.
    ASSERT_GT(opened, id);
    EXPECT_EQ(day(result, "New_Start_Date"), D(2021, 1, 1).day());
    EXPECT_EQ(day(result, "New_End_Date"), D(2021, 1, 15).day());
    RecordsetPtr next = absence(opened);
    EXPECT_EQ(text(next, "Reason"), QStringLiteral("Sick"));
    EXPECT_EQ(day(next, "Start_Date"), D(2021, 1, 1).day());
    EXPECT_EQ(day(next, "End_Date"), D(2021, 1, 15).day());
    EXPECT_EQ(next->value(QStringLiteral("Completed_Absence")).toLong(), 0);
    EXPECT_TRUE(next->value(QStringLiteral("Notes")).isEmptyOrNull());
    // 1 Jan 2021 is a Friday, plus Mon–Fri 4–8 and 11–15 Jan: 1 + 5 + 5 = 11 working days.
    EXPECT_DOUBLE_EQ(next->value(QStringLiteral("Working_Days_Lost")).toDouble(), 11);
    // The new absence still gets one daily row for each calendar day from 1 to 15 Jan.
    EXPECT_EQ(days(opened)->RecordCount(), 15); // every calendar day
}

TEST_P(RollOpenEndedAbsenceTest, AnAbsenceThatFailsItsChecksIsReportedAndLeftAlone)
{
    // Employee 102 is set up apart from the fixture's employee. The absence stored for it below
    // fails the module's checks when rolled.
    addOfficeEmployee(102, D(2015, 1, 1), 10, D(2020, 12, 15));
    ASSERT_TRUE(SaveOSPSetting(QStringLiteral("RollOEAbsenceDate"), QStringLiteral("01/01/2020")));
    const qint32 id = open(D(2020, 12, 1), D(2020, 12, 4), Value::null(), 102);
    // The absence could still be stored, so the failure comes from the roll and not from creating
    // the absence.
    ASSERT_GT(id, 0);

    RecordsetPtr result = module_->RollOpenEndedAbsence();

    ASSERT_EQ(result->RecordCount(), 1);
    EXPECT_TRUE(text(result, "ErrDesc").startsWith(QLatin1String("Record Failed validation - "))) << text(result, "ErrDesc").toStdString();
    // A failed row gets no new absence, and the stored row keeps its end date and its open state.
    EXPECT_TRUE(result->value(QStringLiteral("New_Absence_Id")).isEmptyOrNull());
    RecordsetPtr row = absence(id);
    EXPECT_EQ(day(row, "End_Date"), D(2020, 12, 4).day());
    EXPECT_EQ(row->value(QStringLiteral("Completed_Absence")).toLong(), 0);
}

// CopyAbsenceRow returns false and adds no row unless both dates are set. On success it appends a
// copy that becomes the current row, carries Reason and Notes over, takes the given dates, and
// leaves the total empty.
TEST(CopyAbsenceRowTest, CopiesEverythingButTheKeyAndTheTotalsAndNeedsBothDates)
{
    Recordset rs;
    // The third argument marks Ndx as the key field, the one the copy must not carry over.
    rs.appendField(QStringLiteral("Ndx"), ValueType::Long, true);
    rs.appendField(QStringLiteral("Reason"), ValueType::String);
    rs.appendField(QStringLiteral("Start_Date"), ValueType::Date);
    rs.appendField(QStringLiteral("End_Date"), ValueType::Date);
    rs.appendField(QStringLiteral("Notes"), ValueType::String);
    rs.appendField(QStringLiteral("Total_Taken_At_FullPay"), ValueType::Double);
    rs.AddNew();
    rs.setValue(QStringLiteral("Reason"), Value(QStringLiteral("Sick")));
    rs.setValue(QStringLiteral("Start_Date"), Value(D(2020, 12, 14)));
    rs.setValue(QStringLiteral("End_Date"), Value(D(2020, 12, 31)));
    rs.setValue(QStringLiteral("Notes"), Value(QStringLiteral("Flu")));
    rs.setValue(QStringLiteral("Total_Taken_At_FullPay"), Value(14.0));
    rs.Update();

    EXPECT_FALSE(CopyAbsenceRow(rs, D(2021, 1, 1), OADate()));
    EXPECT_FALSE(CopyAbsenceRow(rs, OADate(), D(2021, 1, 1)));
    EXPECT_EQ(rs.RecordCount(), 1);

    ASSERT_TRUE(CopyAbsenceRow(rs, D(2021, 1, 1), D(2021, 1, 15)));
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.value(QStringLiteral("Reason")).toString(), QStringLiteral("Sick"));
    EXPECT_EQ(rs.value(QStringLiteral("Notes")).toString(), QStringLiteral("Flu"));
    EXPECT_EQ(rs.value(QStringLiteral("Start_Date")).toDate().day(), D(2021, 1, 1).day());
    EXPECT_EQ(rs.value(QStringLiteral("End_Date")).toDate().day(), D(2021, 1, 15).day());
    // The total taken at full pay is not copied, so the new row starts with it null.
    EXPECT_TRUE(rs.value(QStringLiteral("Total_Taken_At_FullPay")).isEmptyOrNull());
}

// Runs the fixture's tests through the project's database-test instantiation macro.
OSP_INSTANTIATE_DB_TESTS(RollOpenEndedAbsenceTest);

} // namespace

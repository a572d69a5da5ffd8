/*
 * Database tests for the module's absence operations: removing an absence, re-judging the chain it
 * leaves, auditing re-processed absences, reading and clearing the audit log, and adding an
 * absence then recalculating after a plan change. Each test saves a plan with savePlan and assigns
 * it from 1 January 2020. It then creates absences with create and reads rows back through
 * absence, days or direct queries before and after the operation under test.
 */
#include "engine_fixture.h"

#include <gtest/gtest.h>

using namespace osp;
using namespace osp::test;

namespace {

class AbsenceOperationsTest : public EngineTest {};

TEST_P(AbsenceOperationsTest, RemovingAnAbsenceLeavesOnlyItsAuditRowAndUpdatesTheRest)
{
    // With two waiting days, the first absence, 5–6 March, uses both. So the second, 9–10 March,
    // which continues it, has no unpaid days.
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}},
                         [](clsPlanTemplate& p) { p.setWaiting_Days(2); });
    assign(plan, D(2020, 1, 1));
    const qint32 first = create(QStringLiteral("Sick"), D(2020, 3, 5), D(2020, 3, 6));
    const qint32 second = create(QStringLiteral("Sick"), D(2020, 3, 9), D(2020, 3, 10));
    EXPECT_EQ(absence(second)->value(QStringLiteral("No_Pay_Days_In_Period")).toDouble(), 0); // waiting days were used up

    // Removal needs the stored dates and type exactly: an end of 7 March, or the type Holiday,
    // finds nothing.
    EXPECT_EQ(module_->RemoveAbsenceRecord(D(2020, 3, 5), D(2020, 3, 7), kEmployee, QStringLiteral("Sick")),
              QStringLiteral("Fail - A matching absence could not be found."));
    EXPECT_EQ(module_->RemoveAbsenceRecord(D(2020, 3, 5), D(2020, 3, 6), kEmployee, QStringLiteral("Holiday")),
              QStringLiteral("Fail - A matching absence could not be found."));
    EXPECT_EQ(module_->RemoveAbsenceRecord(D(2020, 3, 5), D(2020, 3, 6), kEmployee, QStringLiteral("Sick")),
              QStringLiteral("Success - Remove absence record successful."));

    // Both the absence row and its daily rows are gone.
    EXPECT_EQ(absence(first)->RecordCount(), 0);
    EXPECT_EQ(days(first)->RecordCount(), 0);
    // The continuation now starts its own sickness, with its own waiting days.
    RecordsetPtr row = absence(second);
    EXPECT_EQ(row->value(QStringLiteral("Continuous_Period")).toLong(), 0);
    EXPECT_DOUBLE_EQ(row->value(QStringLiteral("No_Pay_Days_In_Period")).toDouble(), 2);

    // Audit rows come back read-only, and "ALL" returns them for every type.
    RecordsetPtr audit = module_->GetAuditRows(QStringLiteral("ALL"));
    ASSERT_TRUE(audit);
    EXPECT_TRUE(audit->isReadOnly());
    ASSERT_TRUE(audit->setFilter(QStringLiteral("Absence_Id = ") + QString::number(first)));
    ASSERT_EQ(audit->RecordCount(), 2); // its creation and its removal
    // The removal row is the one with no new end date: it keeps the old start and has no new one.
    // Dates are compared by day() only.
    ASSERT_TRUE(audit->setFilter(QStringLiteral("Absence_Id = ") + QString::number(first) + QStringLiteral(" AND New_End_Date = Null")));
    ASSERT_EQ(audit->RecordCount(), 1);
    EXPECT_EQ(audit->value(QStringLiteral("Prev_Start_Date")).toDate().day(), D(2020, 3, 5).day());
    EXPECT_TRUE(audit->value(QStringLiteral("New_Start_Date")).isNull());
}

// Removing the end of a sickness chain re-judges the long-term flag of what is left.
TEST_P(AbsenceOperationsTest, RemovingTheEndOfALongTermChainClearsTheFlagOfTheRest)
{
    struct Case {
        const char* name;
        std::vector<std::pair<OADate, OADate>> chain; // the last one is removed
    };
    const Case cases[] = {
        // 7 + 10 + 9 working days; 17 are left.
        {"three absences", {{D(2020, 9, 24), D(2020, 10, 2)}, {D(2020, 10, 5), D(2020, 10, 16)}, {D(2020, 10, 19), D(2020, 10, 29)}}},
        // 12 + 10 working days; 12 are left.
        {"two absences", {{D(2020, 10, 1), D(2020, 10, 16)}, {D(2020, 10, 19), D(2020, 10, 30)}}},
    };
    // A threshold of 20 working days across a chain marks every absence in it long-term: 7 + 10 +
    // 9 = 26 and 12 + 10 = 22. Removing the last absence leaves 17 and 12, under 20, so the flags
    // of the rest are cleared.
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 60, 0, 0}},
                         [](clsPlanTemplate& p) { p.setLong_Term_Sick_Threshold(20); });
    assign(plan, D(2020, 1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied so each case builds its chain from nothing; the assigned plan
        // stays.
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DELETE FROM DB_OSP_DAILY_BREAKDOWN")), QStringLiteral("Success"));
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DELETE FROM DB_OSP_ABSENCE")), QStringLiteral("Success"));
        std::vector<qint32> ids;
        for (const auto& [start, end] : c.chain)
            ids.push_back(create(QStringLiteral("Sick"), start, end));
        for (qint32 id : ids)
            EXPECT_EQ(absence(id)->value(QStringLiteral("Is_Long_Term_Sick")).toLong(), 1);

        const auto [lastStart, lastEnd] = c.chain.back();
        ASSERT_EQ(module_->RemoveAbsenceRecord(lastStart, lastEnd, kEmployee, QStringLiteral("Sick")),
                  QStringLiteral("Success - Remove absence record successful."));
        // Every absence but the removed last one is checked.
        for (std::size_t i = 0; i + 1 < ids.size(); ++i)
            EXPECT_EQ(absence(ids[i])->value(QStringLiteral("Is_Long_Term_Sick")).toLong(), 0) << "absence " << i;
    }
}

// Re-processing writes an audit row for every absence whose audited values it
// changes, the first absence it works on included.
TEST_P(AbsenceOperationsTest, ReprocessingAuditsTheAbsencesItChanges)
{
    auto sick = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}},
                         [](clsPlanTemplate& p) { p.setWaiting_Days(2); });
    auto leave = savePlan(QStringLiteral("Leave"), QStringLiteral("Holiday"), {{0, 0, 2, 0, 0}});
    assign(sick, D(2020, 1, 1));
    assign(leave, D(2020, 1, 1));
    const qint32 first = create(QStringLiteral("Sick"), D(2020, 3, 5), D(2020, 3, 6));
    const qint32 second = create(QStringLiteral("Sick"), D(2020, 3, 9), D(2020, 3, 10));
    const qint32 holiday = create(QStringLiteral("Holiday"), D(2020, 6, 1), D(2020, 6, 3));
    // Moves to the last row so that value() reads the newest audit row of the absence.
    auto rowsOf = [this](qint32 id) {
        RecordsetPtr rows = server().FetchSQL(QStringLiteral("SELECT * FROM LOG_OSP_AUDIT WHERE Absence_Id = ? ORDER BY Ndx"),
                                              {Value(int(id))});
        rows->MoveLast();
        return rows;
    };
    // Creating an absence writes one audit row for it.
    ASSERT_EQ(rowsOf(second)->RecordCount(), 1);

    // After a removal: the continuation now pays its own two waiting days.
    ASSERT_EQ(module_->RemoveAbsenceRecord(D(2020, 3, 5), D(2020, 3, 6), kEmployee, QStringLiteral("Sick")),
              QStringLiteral("Success - Remove absence record successful."));
    // The second absence's new row shows its unpaid days going from 0 to 2 while its start, 9
    // March, is unchanged.
    RecordsetPtr rows = rowsOf(second);
    ASSERT_EQ(rows->RecordCount(), 2);
    EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("Prev_Taken_At_No_Pay")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("New_Taken_At_No_Pay")).toDouble(), 2);
    EXPECT_EQ(rows->value(QStringLiteral("Prev_Start_Date")).toDate().day(), D(2020, 3, 9).day());
    EXPECT_EQ(rows->value(QStringLiteral("New_Start_Date")).toDate().day(), D(2020, 3, 9).day());
    EXPECT_EQ(rowsOf(first)->RecordCount(), 2); // its creation and its removal

    // After a yearly adjustment: the holiday, the only absence worked out again
    // with a change, gets its third day at full pay.
    ASSERT_EQ(rowsOf(holiday)->RecordCount(), 1);
    // An empty string is the success result. The holiday, 1–3 June under a 2-day band, goes from 2
    // full-pay days to 3.
    ASSERT_EQ(module_->AdjustYearlyBreakdown(kEmployee, Value(D(2020, 6, 1)), QStringLiteral("Holiday"), 0, 1), QString());
    rows = rowsOf(holiday);
    ASSERT_EQ(rows->RecordCount(), 2);
    EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("Prev_Taken_At_Full_Pay")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("New_Taken_At_Full_Pay")).toDouble(), 3);
    EXPECT_EQ(rows->value(QStringLiteral("Absence_Type")).toString(), QStringLiteral("Holiday"));
    // Absences the adjustment did not change get no row.
    EXPECT_EQ(rowsOf(second)->RecordCount(), 2);
}

TEST_P(AbsenceOperationsTest, ReadingAndClearingTheAuditLog)
{
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}});
    assign(plan, D(2020, 1, 1));
    const qint32 id = create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 3));
    // The breakdown for 2–3 March has one row per day and refuses edits.
    RecordsetPtr daysRead = module_->GetDailyBreakdown(id);
    ASSERT_TRUE(daysRead);
    EXPECT_EQ(daysRead->RecordCount(), 2);
    EXPECT_TRUE(daysRead->isReadOnly());
    EXPECT_FALSE(daysRead->setValue(QStringLiteral("Hours"), Value(1.0)));
    // An unknown absence id gives an empty set, on which RecordCount is 0.
    EXPECT_EQ(module_->GetDailyBreakdown(999999)->RecordCount(), 0);

    EXPECT_EQ(module_->GetAuditRows(QStringLiteral("Sick"))->RecordCount(), 1);
    EXPECT_EQ(module_->GetAuditRows(QStringLiteral("all"))->RecordCount(), 0); // "ALL" only as written

    // A clearing date removes the rows changed at any time on that day.
    module_->ClearAuditLog(0, 0, OADate::today().addDays(-1));
    // Clearing up to yesterday leaves today's creation row.
    EXPECT_EQ(module_->GetAuditRows()->RecordCount(), 1);
    // Clearing for another employee's id removes none of this employee's rows.
    module_->ClearAuditLog(kEmployee + 1);
    EXPECT_EQ(module_->GetAuditRows()->RecordCount(), 1);
    // Today's date reaches the row made today, so the log is empty.
    module_->ClearAuditLog(0, 0, OADate::today());
    EXPECT_EQ(module_->GetAuditRows()->RecordCount(), 0);
}

// A clearing the database refuses is told to the host, and the rows stay.
TEST_P(AbsenceOperationsTest, AClearingTheDatabaseRefusesRaisesAnError)
{
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 20, 0, 0}});
    assign(plan, D(2020, 1, 1));
    create(QStringLiteral("Sick"), D(2020, 3, 2), D(2020, 3, 3));
    // Each backend gets a trigger that aborts any delete from LOG_OSP_AUDIT with the text
    // 'refused': a PL/pgSQL function and trigger on PostgreSQL, a RAISE(ABORT) trigger otherwise.
    const QStringList refuse = isPostgres()
        ? QStringList{QStringLiteral("CREATE FUNCTION refuse_audit_delete() RETURNS trigger AS $body$ BEGIN "
                                     "RAISE EXCEPTION 'refused'; END $body$ LANGUAGE plpgsql"),
                      QStringLiteral("CREATE TRIGGER refuse_audit_delete BEFORE DELETE ON LOG_OSP_AUDIT "
                                     "FOR EACH ROW EXECUTE FUNCTION refuse_audit_delete()")}
        : QStringList{QStringLiteral("CREATE TRIGGER refuse_audit_delete BEFORE DELETE ON LOG_OSP_AUDIT "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END")};
    for (const QString& sql : refuse)
        ASSERT_EQ(server().ExecuteSQL(sql), QStringLiteral("Success"));
    // Events from setup are dropped so that only the clearing's error is counted.
    host_->clearEvents();

    module_->ClearAuditLog(0, 0, OADate::today());
    ASSERT_EQ(host_->errors().size(), 1);
    // The host error's Cause carries the database's own message.
    EXPECT_TRUE(host_->errors().first()->Cause().contains(QStringLiteral("refused")))
        << host_->errors().first()->Cause().toStdString();
    EXPECT_EQ(module_->GetAuditRows()->RecordCount(), 1);
}

OSP_INSTANTIATE_DB_TESTS(AbsenceOperationsTest);

} // namespace

namespace {

class AddAndRecalculateTest : public EngineTest {};

TEST_P(AddAndRecalculateTest, AddAbsenceChecksFirstAndPlanChangesReachTheAbsences)
{
    // With a band of 1, one of the two days 2–3 March is at full pay and the other is unpaid.
    auto plan = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 1, 0, 0}});
    assign(plan, D(2020, 1, 1));
    ScopedPromptScript prompts;
    // A start of 4 March after an end of 3 March makes AddAbsence return 0 without showing a box.
    EXPECT_EQ(module_->AddAbsence(kEmployee, D(2020, 3, 4), QStringLiteral("Sick"), D(2020, 3, 3), QString()), 0);
    EXPECT_TRUE(prompts->shown().isEmpty());

    const qint32 id = module_->AddAbsence(kEmployee, D(2020, 3, 2), QStringLiteral("Sick"), D(2020, 3, 3),
                                          QStringLiteral("Flu"), QStringLiteral("Self"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(days(id)->RecordCount(), 2);
    EXPECT_DOUBLE_EQ(absence(id)->value(QStringLiteral("No_Pay_Days_In_Period")).toDouble(), 1);
    // An overlapping one is refused with the check's own message.
    EXPECT_EQ(module_->AddAbsence(kEmployee, D(2020, 3, 3), QStringLiteral("Sick"), D(2020, 3, 4), QString()), 0);
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown().first().text,
              QStringLiteral("The absence dates entered overlap with an existing absence of the same type."));

    // More entitlement on the plan reaches the stored absence once the plan is recalculated.
    auto list = plan->Entitlement_Bands();
    // The band is replaced by one with 5 where 1 stood. After saving, UpdatePlanCalcs reworks the
    // stored absence, so both days become full pay.
    list->Remove(1);
    list->Add(0, plan->Plan_Id(), 0, 0, 5, 0, 0);
    ASSERT_TRUE(plan->SavePlanToDB());
    module_->UpdatePlanCalcs(plan->Plan_Id());
    EXPECT_DOUBLE_EQ(absence(id)->value(QStringLiteral("Full_Pay_Days_In_Period")).toDouble(), 2);
    EXPECT_DOUBLE_EQ(absence(id)->value(QStringLiteral("No_Pay_Days_In_Period")).toDouble(), 0);
}

OSP_INSTANTIATE_DB_TESTS(AddAndRecalculateTest);

} // namespace

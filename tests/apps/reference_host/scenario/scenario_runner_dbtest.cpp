// The scenario runner calls each operation with the step's arguments: a small
// world and one step of each kind the examples do not use, results checked
// against what the world makes them by hand.
#include "reference_host/scenario/scenario_runner.h"
#include "support/db_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace osp::test {
namespace {

// Mon-Fri 09:00-17:00 (8 hours) through 2024, a holiday plan without days,
// ten days of full pay a year, one employee at 10 an hour.
const char* kWorld = R"(
  "today": "2024-06-28",
  "holiday_plans": [{"Plan_Name": "None", "default": true, "days": []}],
  "working_patterns": [{"Plan_Name": "Office", "default": true, "weekdays": ["Mon", "Tue", "Wed", "Thu", "Fri"],
                        "from": "2024-01-01", "to": "2024-12-31",
                        "day_defaults": {"Default_Start_Time": "09:00", "Default_End_Time": "17:00"}}],
  "plans": [{"Plan_Name": "Sick Pay", "Plan_Type": "Sick", "Year_Type_Flag": "FixedYear", "Fixed_Year_Start_Day": 1,
             "Fixed_Year_Start_Month": 1, "Entitlement_Units": "OSPDays",
             "bands": [{"Length_Of_Service_Years": 0, "Full_Pay_Entitlement": 10}]}],
  "employees": [{"Master_Id": 1, "Surname": "Lee", "Forenames": "Sam", "ServiceDate": "2020-01-01", "HourlyRate": 10,
                 "WorkingPattern": "Office", "PublicHolidayPlan": "None"}],
)";

// Each run builds a fresh scenario from kWorld plus the given steps. dir_ is the directory handed
// to runScenario. Files that steps name by a bare file name, such as overrides.csv, are written
// there by the test before the run.
class ScenarioRunner : public DbTest {
protected:
    refhost::scenario::RunResult run(const QByteArray& steps)
    {
        // kWorld starts with a key and ends with a comma, so it parses only as the inside of an
        // object that another key follows. Here that key is "steps", and the closing braces end
        // the object.
        const QByteArray text = "{" + QByteArray(kWorld) + "\"steps\": [" + steps + "]}";
        // On a parse error the check below fails, and .object() yields an empty object that the
        // runner is still given.
        QJsonParseError error;
        const QJsonObject scenario = QJsonDocument::fromJson(text, &error).object();
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        // The target holds the fixture database's source, name, user and password, so the runner
        // works on the database this parameterised test was given.
        const refhost::scenario::DatabaseTarget target{database().dataSource(), database().databaseName(), database().user(),
                                                       database().password()};
        return refhost::scenario::runScenario(scenario, target, dir_.path());
    }

    // Picks output.steps[step].result. A missing step gives an undefined QJsonValue from
    // QJsonArray::at, which compares unequal to any expected value instead of failing harder.
    QJsonValue result(const refhost::scenario::RunResult& r, int step)
    {
        return r.output.value(QStringLiteral("steps")).toArray().at(step).toObject().value(QStringLiteral("result"));
    }

    QTemporaryDir dir_;
};

TEST_P(ScenarioRunner, EachStepReachesItsOperation)
{
    // The override makes 2024-02-07, the Wednesday inside the absence, a Type 0 day. The daily
    // breakdown below expects that day to be non-working.
    QFile overrides(dir_.filePath(QStringLiteral("overrides.csv")));
    ASSERT_TRUE(overrides.open(QIODevice::WriteOnly));
    overrides.write("WhichDate,Type\n2024-02-07,0\n");
    overrides.close();

    // Steps run in order, and each sees what earlier steps wrote. The plan is assigned before the
    // absence so its days can be costed at full pay. The overrides are imported before AddAbsence
    // so the breakdown already has the day off. RemoveAbsenceRecord and ClearAuditLog come late,
    // so the tables checked at the end are empty.
    const refhost::scenario::RunResult r = run(R"(
      {"op": "AssignPlan", "lMasterId": 1, "Plan_Name": "Sick Pay", "dtAssignmentDate": "2024-01-01"},
      {"op": "ImportOverRideDays", "ImportFile": "overrides.csv", "MasterId": 1},
      {"op": "AddAbsence", "Master_Id": 1, "Start_Date": "2024-02-05", "Reason": "Sick", "End_Date": "2024-02-08",
       "Reason_For_Absence": "Cold"},
      {"op": "GetDailyBreakdown", "match": {"Master_Id": 1, "Reason": "Sick", "Start_Date": "2024-02-05"}},
      {"op": "GetAbsenceDays", "AbsenceType": "Sick", "StartDate": "2024-01-01", "EndDate": "2024-12-31", "MasterId": 1},
      {"op": "AdjustYearlyBreakdown", "Master_Id": 1, "Effective_Date": "2024-06-01", "Plan_Type": "Sick",
       "AddThisToManualAdjust": 2.5},
      {"op": "SaveOSPSetting", "Param": "TimeFieldsVisible", "Value": "1"},
      {"op": "GetOSPSetting", "Param": "TimeFieldsVisible"},
      {"op": "GetOSPPlans"},
      {"op": "GetWorkingPatterns"},
      {"op": "GetPublicHolidayPlans"},
      {"op": "UpdatePlanCalcs", "Plan_Name": "Sick Pay"},
      {"op": "RemoveAbsenceRecord", "StartDate": "2024-02-05", "EndDate": "2024-02-08", "MasterId": 1, "AbsenceType": "Sick"},
      {"op": "ClearAuditLog"},
      {"op": "GetAuditRows", "AbsenceType": "Sick"}
    )");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(result(r, 0), QJsonValue(QStringLiteral("CreateAbsencePlanSuccess")));
    EXPECT_EQ(result(r, 1), QJsonValue(true));
    EXPECT_GT(result(r, 2).toInt(), 0); // the new absence's Ndx

    // Four days, the Wednesday made a day off by the imported override: three
    // working days of 8 hours at full pay, 80 each.
    const QJsonArray days = result(r, 3).toArray();
    // One row per calendar day, from 5 to 8 February.
    ASSERT_EQ(days.size(), 4);
    // Each working day is 8 hours at 10 an hour with ratio 1, giving 80. Index 2 is 7 February,
    // the override day.
    const double expectedCost[] = {80, 80, 0, 80};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject day = days.at(i).toObject();
        EXPECT_EQ(day.value(QStringLiteral("Working_Day")).toInt(), i == 2 ? 0 : 1);
        EXPECT_EQ(day.value(QStringLiteral("Hours")).toDouble(), i == 2 ? 0.0 : 8.0);
        EXPECT_EQ(day.value(QStringLiteral("Full_Pay_Ratio")).toDouble(), i == 2 ? 0.0 : 1.0);
        EXPECT_EQ(day.value(QStringLiteral("Cost")).toDouble(), expectedCost[i]);
    }
    // Only the three working days count as full-pay days, and the cost to date is 3 × 80 = 240.
    EXPECT_EQ(result(r, 4).toObject().value(QStringLiteral("lCountDaysFullPay")).toDouble(), 3.0);
    EXPECT_EQ(result(r, 4).toObject().value(QStringLiteral("curAbsence_Cost_To_Date")).toDouble(), 240.0);

    // AdjustYearlyBreakdown reports success with an empty string.
    EXPECT_EQ(result(r, 5), QJsonValue(QString()));
    EXPECT_EQ(result(r, 6), QJsonValue(true));
    // The setting reads back as the same text that step 6 saved.
    EXPECT_EQ(result(r, 7), QJsonValue(QStringLiteral("1")));
    // Each list holds just the one item that kWorld defines.
    EXPECT_EQ(result(r, 8), QJsonValue(QJsonArray{QStringLiteral("Sick Pay")}));
    EXPECT_EQ(result(r, 9), QJsonValue(QJsonArray{QStringLiteral("Office")}));
    EXPECT_EQ(result(r, 10), QJsonValue(QJsonArray{QStringLiteral("None")}));
    // Results of steps 11 and 13 are not checked directly; step 14 shows that the cleared audit
    // log stayed empty.
    EXPECT_EQ(result(r, 12), QJsonValue(QStringLiteral("Success - Remove absence record successful.")));
    EXPECT_EQ(result(r, 14), QJsonValue(QJsonArray()));

    // tables holds the rows of the database tables as they stand after the last step.
    const QJsonObject tables = r.output.value(QStringLiteral("tables")).toObject();
    // The only absence was removed at step 12, and the audit log was cleared at step 13 with
    // nothing written after it.
    EXPECT_TRUE(tables.value(QStringLiteral("DB_OSP_ABSENCE")).toArray().isEmpty());
    EXPECT_TRUE(tables.value(QStringLiteral("LOG_OSP_AUDIT")).toArray().isEmpty());
    const QJsonArray years = tables.value(QStringLiteral("DB_OSP_YEARLY_BREAKDOWN")).toArray();
    ASSERT_FALSE(years.isEmpty());
    // The first yearly row is 2024, starting on 1 January as the plan's fixed year start sets it.
    const QJsonObject year2024 = years.at(0).toObject();
    EXPECT_EQ(year2024.value(QStringLiteral("Start_Date")).toString(), QStringLiteral("2024-01-01"));
    // 12.5 is the band's 10 days of full pay plus the 2.5 added by step 5. Full_Taken reads 0 once
    // the only sick absence is gone.
    EXPECT_EQ(year2024.value(QStringLiteral("Full_Adjusted")).toDouble(), 2.5);
    EXPECT_EQ(year2024.value(QStringLiteral("Total_Full_Entitlement")).toDouble(), 12.5);
    EXPECT_EQ(year2024.value(QStringLiteral("Full_Taken")).toDouble(), 0.0);
}

// A failing step makes the whole run fail. The error names the step index and its operation.
TEST_P(ScenarioRunner, APlanThatDoesNotExistStopsTheRunAtItsStep)
{
    const refhost::scenario::RunResult r = run(R"(
      {"op": "AssignPlan", "lMasterId": 1, "Plan_Name": "Sick Pay", "dtAssignmentDate": "2024-01-01"},
      {"op": "CommitYearEnd", "Plan_Name": "Gold Plan"}
    )");
    // The run is not ok even though step 0 succeeded.
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("steps[1] (CommitYearEnd): no plan named \"Gold Plan\""));
}

TEST_P(ScenarioRunner, AWorldThatCannotBeWrittenLeavesNothingBehind)
{
    // The same employee twice: the host's key refuses the second, and the
    // holiday plan, pattern and plan written before it go too.
    const QByteArray text = "{" + QByteArray(kWorld).replace("\"employees\": [", "\"employees\": [{\"Master_Id\": 1},")
                            + "\"steps\": []}";
    const refhost::scenario::DatabaseTarget target{database().dataSource(), database().databaseName(), database().user(),
                                                   database().password()};
    const refhost::scenario::RunResult r =
        refhost::scenario::runScenario(QJsonDocument::fromJson(text).object(), target, dir_.path());
    EXPECT_FALSE(r.ok);
    // Either wording of the refusal is accepted.
    EXPECT_TRUE(r.error.contains(QStringLiteral("HOST_EMPLOYEE")) || r.error.contains(QStringLiteral("employee")))
        << r.error.toStdString();
    // The run's module took the module-wide connection with it; look with a new one.
    std::unique_ptr<ClsServerExe> look = database().connect(false);
    ASSERT_TRUE(look);
    RecordsetPtr plans = look->FetchSQL(QStringLiteral("SELECT COUNT(*) AS N FROM REF_OSP_PLAN_TEMPLATES"));
    ASSERT_TRUE(plans);
    // Empty plan and pattern tables show that writes made before the refused employee were undone,
    // not just the employee rows.
    EXPECT_EQ(plans->value(QStringLiteral("N")).toLong(), 0);
    RecordsetPtr patterns = look->FetchSQL(QStringLiteral("SELECT COUNT(*) AS N FROM REF_SHIFT_PLANS"));
    EXPECT_EQ(patterns->value(QStringLiteral("N")).toLong(), 0);
}

OSP_INSTANTIATE_DB_TESTS(ScenarioRunner);

} // namespace
} // namespace osp::test

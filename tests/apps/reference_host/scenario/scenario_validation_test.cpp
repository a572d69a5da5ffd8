// A scenario is checked whole before anything runs; a bad element is named by
// its path.
#include "reference_host/scenario/scenario_validate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <functional>

namespace osp::refhost::scenario {
namespace {

// A parse error fails the current test, but an object is still returned, empty in that case, so
// callers carry on.
QJsonObject parse(const char* text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

// A scenario with one of everything, valid as it stands.
QJsonObject validScenario()
{
    // The scenario has every section and every key the bad cases edit. Each case can then make one
    // change and have the refusal come from that change alone. The steps sit at fixed indexes that
    // the cases rely on: 0 AssignPlan, 1 CreateNewAbsenceRecord, 2 UpdateAbsenceRecord, 3
    // UpdatePlanCalcs, 4 CommitYearEnd.
    return parse(R"({
      "today": "2024-06-28",
      "holiday_plans": [{"Plan_Name": "England", "default": true, "days": [{"date": "2024-04-01", "type": "B"}]}],
      "working_patterns": [{"Plan_Name": "Office", "IgnorePubHol": false, "IgnoreCompHol": 0, "default": true,
                            "weekdays": ["Mon", "Tue", "Wed"], "from": "2024-01-01", "to": "2024-12-31",
                            "dates": ["2024-06-01"],
                            "day_defaults": {"Default_Start_Time": "09:00", "Default_End_Time": "17:00",
                                             "breaks": [{"Break_Start_Time": "12:30", "Break_End_Time": "13:00", "Reduce_Hours": true}]},
                            "sessions": [{"date": "2024-06-01", "start": "10:00", "end": "14:00", "breaks": []}]}],
      "plans": [{"Plan_Name": "Sick Pay", "Plan_Type": "Sick", "Year_Type_Flag": "FixedYear", "PWW_Rounding": 1,
                 "Calculation_Type": "End of fixed period",
                 "bands": [{"Length_Of_Service_Years": 0, "Full_Pay_Entitlement": 5}]}],
      "employees": [{"Master_Id": 1, "Surname": "Shah", "ServiceDate": "2023-03-01", "LeaveDate": null,
                     "HourlyRate": 20, "rates": [{"from": "2024-01-01", "rate": 21}],
                     "jobs": [{"Start_Date": "2024-01-01", "Basic_Hours": 30, "Days_Per_Week": 4}],
                     "override_days": [{"date": "2024-06-03", "Type": 0}]}],
      "steps": [
        {"op": "AssignPlan", "lMasterId": 1, "Plan_Name": "Sick Pay", "dtAssignmentDate": "2024-01-01"},
        {"op": "CreateNewAbsenceRecord", "HalfDayStart": "IsHalfDay",
         "absence": {"Master_Id": 1, "Reason": "Sick", "Start_Date": "2024-03-18", "End_Date": "2024-03-22",
                     "Unpaid": false, "Start_Time": "09:30"}},
        {"op": "UpdateAbsenceRecord", "match": {"Master_Id": 1, "Reason": "Sick", "Start_Date": "2024-03-18"},
         "absence": {"End_Date": "2024-03-25"}},
        {"op": "UpdatePlanCalcs", "Plan_Name": "Sick Pay"},
        {"op": "CommitYearEnd", "Plan_Name": "Sick Pay"}
      ]})");
}

// Follows a path of keys and indexes ("steps", 1, "absence") and applies the change there.
void edit(QJsonValueRef ref, QList<QVariant> path, const std::function<void(QJsonObject&)>& change)
{
    // At the end of the path the change is made on a copy of the object there, and the copy is
    // written back through ref.
    if (path.isEmpty()) {
        QJsonObject o = ref.toObject();
        change(o);
        ref = o;
        return;
    }
    // Each call consumes one path element and recurses into the value it names. For example,
    // {"steps", 1, "absence"} takes steps, then index 1, then the key absence.
    const QVariant step = path.takeFirst();
    // Only an int is an array index. A string literal such as "steps" is held by QVariant as a
    // string and so names an object key.
    if (step.typeId() == QMetaType::Int) {
        QJsonArray a = ref.toArray();
        edit(a[step.toInt()], path, change);
        // a is a copy of the array, so it must be stored back into ref, or the change made below
        // would be lost.
        ref = a;
    } else {
        QJsonObject o = ref.toObject();
        edit(o[step.toString()], path, change);
        ref = o;
    }
}

// Every call starts from a new valid scenario, so no case sees another case's change. The root is
// a plain QJsonObject rather than a reference, so its first key is taken here to get the
// QJsonValueRef that edit needs. An empty path applies the change to the root itself.
QJsonObject changed(QList<QVariant> path, const std::function<void(QJsonObject&)>& change)
{
    QJsonObject root = validScenario();
    if (path.isEmpty()) {
        change(root);
        return root;
    }
    const QString first = path.takeFirst().toString();
    edit(root[first], path, change);
    return root;
}

// An empty string from validateScenario means the scenario is accepted.
TEST(ScenarioValidation, TheCompleteScenarioIsAccepted) { EXPECT_EQ(validateScenario(validScenario()), QString()); }

TEST(ScenarioValidation, TheExamplesAreAccepted)
{
    // OSP_SOURCE_DIR is joined to the literal at compile time, so the examples are read from the
    // source tree and not from the build directory.
    const QDir examples(QStringLiteral(OSP_SOURCE_DIR "/examples"));
    const QStringList files = examples.entryList({QStringLiteral("*.json")}, QDir::Files);
    // Requiring at least two files stops a wrong directory from letting the loop pass with nothing
    // checked.
    ASSERT_GE(files.size(), 2) << examples.absolutePath().toStdString();
    for (const QString& name : files) {
        QFile file(examples.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // A file that is not valid JSON becomes an empty object here and is judged only by what
        // validateScenario says of it.
        EXPECT_EQ(validateScenario(QJsonDocument::fromJson(file.readAll()).object()), QString()) << name.toStdString();
    }
}

// One refusal case: the change made at path, and the start of the message validateScenario must
// return for it.
struct BadCase {
    const char* name;
    QList<QVariant> path; // where the change is made
    std::function<void(QJsonObject&)> change;
    const char* message;  // the start of the refusal
};

TEST(ScenarioValidation, BadElementsAreRefusedWithTheirPath)
{
    // set and drop build the changes that edit applies at a case's path. They capture the key
    // pointer, which stays valid because every key is a string literal.
    auto set = [](const char* key, QJsonValue value) {
        return [key, value](QJsonObject& o) { o.insert(QLatin1String(key), value); };
    };
    auto drop = [](const char* key) { return [key](QJsonObject& o) { o.remove(QLatin1String(key)); }; };
    // Messages give the path with dots for keys and [n] for indexes. Some cases rest on the valid
    // scenario's contents. Step 3 already has Plan_Name, so adding PlanId makes two. A from of
    // 2025 lies after the to of 2024-12-31, and that is reported on to. A 51-character Plan_Type
    // is one over the limit of 50. end_date shows that column names are matched with their case.
    // 2023-02-30 has a valid shape but is not a real day.
    const QList<BadCase> cases{
        {"unknown top-level key", {}, set("employes", QJsonArray()), "employes: unknown key of the scenario"},
        {"bad today", {}, set("today", "tomorrow"), "today: bad date \"tomorrow\""},
        {"unknown operation", {"steps", 1}, set("op", "CreateAbsence"), "steps[1].op: unknown operation \"CreateAbsence\""},
        {"unknown argument", {"steps", 0}, set("Plan", "Sick Pay"), "steps[0].Plan: unknown argument of AssignPlan"},
        {"missing argument", {"steps", 2}, drop("match"), "steps[2]: UpdateAbsenceRecord needs match"},
        {"two of exactly one", {"steps", 3}, set("PlanId", 1), "steps[3]: UpdatePlanCalcs needs exactly one of PlanId, Plan_Name"},
        {"unknown absence column", {"steps", 1, "absence"}, set("Start", "2024-03-18"),
         "steps[1].absence.Start: unknown column of DB_OSP_ABSENCE"},
        {"column name in the wrong case", {"steps", 1, "absence"}, set("end_date", "2024-03-18"),
         "steps[1].absence.end_date: unknown column of DB_OSP_ABSENCE"},
        {"bad absence date", {"steps", 1, "absence"}, set("Start_Date", "18/03/2024"),
         "steps[1].absence.Start_Date: bad date \"18/03/2024\""},
        {"impossible date", {"employees", 0}, set("ServiceDate", "2023-02-30"), "employees[0].ServiceDate: bad date"},
        {"identity written", {"steps", 1, "absence"}, set("Ndx", 5), "steps[1].absence.Ndx: Ndx is assigned by the database"},
        {"database-kept column written", {"steps", 1, "absence"}, set("Total_Absence_Cost", 5),
         "steps[1].absence.Total_Absence_Cost: Total_Absence_Cost is kept by the database"},
        {"new absence without its type", {"steps", 1, "absence"}, drop("Reason"), "steps[1].absence: needs Reason"},
        {"unknown half-day setting", {"steps", 1}, set("HalfDayStart", "Half"),
         "steps[1].HalfDayStart: unknown value \"Half\" of eOSPHalfDaySetting"},
        {"match without a date", {"steps", 2, "match"}, drop("Start_Date"), "steps[2].match: needs Start_Date"},
        {"unknown enumeration member", {"plans", 0}, set("Year_Type_Flag", "Fixed"),
         "plans[0].Year_Type_Flag: unknown value \"Fixed\" of eOSPYear_Type_Flag"},
        {"enumeration value no member has", {"plans", 0}, set("PWW_Rounding", 9),
         "plans[0].PWW_Rounding: unknown value 9 of eCalcRoundingType"},
        {"unknown calculation type", {"plans", 0}, set("Calculation_Type", "Daily"), "plans[0].Calculation_Type: unknown value"},
        {"unknown plan column", {"plans", 0}, set("Colour", "red"), "plans[0].Colour: unknown column of REF_OSP_PLAN_TEMPLATES"},
        {"plan type too long", {"plans", 0}, set("Plan_Type", QString(51, QLatin1Char('x'))), "plans[0].Plan_Type: longer than 50"},
        {"band owner written", {"plans", 0, "bands", 0}, set("Plan_Id", 3),
         "plans[0].bands[0].Plan_Id: unknown column of REF_OSP_PLAN_ENTITLEMENT_BANDS"},
        {"band amount as text", {"plans", 0, "bands", 0}, set("Full_Pay_Entitlement", "5"),
         "plans[0].bands[0].Full_Pay_Entitlement: expected a number"},
        {"unknown weekday", {"working_patterns", 0}, set("weekdays", QJsonArray{"Mon", "Tue", "Funday"}),
         "working_patterns[0].weekdays[2]: expected a weekday"},
        {"weekdays without a range", {"working_patterns", 0}, drop("to"), "working_patterns[0]: needs to"},
        {"range backwards", {"working_patterns", 0}, set("from", "2025-01-01"), "working_patterns[0].to: before \"from\""},
        {"bad default time", {"working_patterns", 0, "day_defaults"}, set("Default_Start_Time", "9am"),
         "working_patterns[0].day_defaults.Default_Start_Time: bad time \"9am\""},
        {"bad break time", {"working_patterns", 0, "day_defaults", "breaks", 0}, set("Break_End_Time", "13:60"),
         "working_patterns[0].day_defaults.breaks[0].Break_End_Time: bad time"},
        {"bad session end", {"working_patterns", 0, "sessions", 0}, set("end", "25:00"),
         "working_patterns[0].sessions[0].end: bad time"},
        {"pattern flag as text", {"working_patterns", 0}, set("IgnorePubHol", "no"),
         "working_patterns[0].IgnorePubHol: expected true, false or a whole number"},
        {"holiday of an unknown type", {"holiday_plans", 0, "days", 0}, set("type", "X"),
         "holiday_plans[0].days[0].type: expected \"B\""},
        {"employee without an id", {"employees", 0}, drop("Master_Id"), "employees[0]: needs Master_Id"},
        {"unknown employee key", {"employees", 0}, set("Salary", 1), "employees[0].Salary: unknown key of an employee"},
        {"rate without a date", {"employees", 0, "rates", 0}, drop("from"), "employees[0].rates[0]: needs from"},
        {"override day of an unknown type", {"employees", 0, "override_days", 0}, set("Type", 5),
         "employees[0].override_days[0].Type: expected a whole number from 0 to 2"},
    };
    // SCOPED_TRACE labels any failure with the case's name. Only the start of each message is
    // compared, so a case may leave the details out.
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = validateScenario(changed(c.path, c.change));
        EXPECT_TRUE(message.startsWith(QLatin1String(c.message))) << message.toStdString();
    }
}

// Shape errors: steps that is not an array, a step that is not an object, and a step without op.
TEST(ScenarioValidation, StepsAndElementsOfTheWrongShapeAreRefused)
{
    EXPECT_TRUE(validateScenario(changed({}, [](QJsonObject& o) { o.insert(QStringLiteral("steps"), QJsonObject()); }))
                    .startsWith(QLatin1String("steps: expected an array")));
    EXPECT_TRUE(validateScenario(changed({}, [](QJsonObject& o) { o.insert(QStringLiteral("steps"), QJsonArray{1}); }))
                    .startsWith(QLatin1String("steps[0]: expected an object")));
    EXPECT_TRUE(validateScenario(changed({"steps", 0}, [](QJsonObject& o) { o.remove(QStringLiteral("op")); }))
                    .startsWith(QLatin1String("steps[0].op: needs the name of an operation")));
}

} // namespace
} // namespace osp::refhost::scenario

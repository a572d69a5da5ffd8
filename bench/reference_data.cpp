/*
 * Writes the reference data that generated employees depend on: working patterns with one row per
 * working date, a default public holiday plan with the bank holidays of England and Wales and
 * weekday Christmas Eve closures, and two absence plan templates with service bands.
 * setUpReferenceData writes the patterns and holidays in one transaction, invalidates the working
 * calendar only after the commit, and only then saves the plan templates through clsPlanTemplate.
 * Dates run to the end of the year after lastYear. A failure in any step leaves its reason in why,
 * with the server's last error added.
 */
#include "bank_holidays.h"
#include "bench_patterns.h"
#include "population.h"

#include "calendar/working_calendar.h"
#include "data/cls_server_exe.h"
#include "plans/cls_plan_template.h"

namespace osp::bench {
namespace {

OADate day(int y, int m, int d) { return OADate::fromQDate(QDate(y, m, d)); }

// Always returns false, so a step can end with return fail(...); the context comes first, then the
// server's own error text.
bool fail(QString* why, const QString& what, ClsServerExe& server)
{
    *why = what + QStringLiteral(": ") + server.lastError();
    return false;
}

bool addPatterns(ClsServerExe& server, int firstYear, int lastYear, QString* why)
{
    // The recordset serves only as a shape for new rows: AddNew and Update queue each date, and
    // BatchUpdate2 writes all of them at once at the end.
    RecordsetPtr days = server.FetchSQL(QStringLiteral("SELECT * FROM REF_SHIFT_DAYS WHERE Ndx = 0"));
    if (!days)
        return fail(why, QStringLiteral("cannot open REF_SHIFT_DAYS"), server);
    // Only the first pattern is stored with SetToDefault -1; every later one gets 0, so there is a
    // single default pattern.
    bool first = true;
    for (const BenchPattern& pattern : benchPatterns()) {
        const QString name = QString::fromLatin1(pattern.name);
        if (server.ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_PLANS (Plan_Name, SetToDefault, IgnorePubHol, "
                                             "IgnoreCompHol, PlanRecursive) VALUES (?, ?, 0, 0, 0)"),
                              {Value(name), Value(first ? -1 : 0)})
            != QLatin1String("Success"))
            return fail(why, QStringLiteral("cannot add the pattern %1").arg(name), server);
        first = false;
        // A year beyond the last, for absences that run past its end.
        for (QDate d(firstYear, 1, 1); d <= QDate(lastYear + 1, 12, 31); d = d.addDays(1)) {
            // dayOfWeek gives 1 for Monday through 7 for Sunday; only days in the pattern's
            // weekday set get a row, each with Type 1.
            if (!pattern.weekdays.contains(d.dayOfWeek()))
                continue;
            days->AddNew();
            days->setValue(QStringLiteral("Plan_Name"), Value(name));
            days->setValue(QStringLiteral("WhichDate"), Value(OADate::fromQDate(d)));
            days->setValue(QStringLiteral("Type"), Value(1));
            days->Update();
        }
    }
    // A single batch writes the dates of every pattern; nothing is written before this point.
    if (!server.BatchUpdate2(days))
        return fail(why, QStringLiteral("cannot write the pattern days"), server);
    return true;
}

bool addHolidays(ClsServerExe& server, int firstYear, int lastYear, QString* why)
{
    const QString plan = QString::fromLatin1(kHolidayPlan);
    if (server.ExecuteSQL(QStringLiteral("INSERT INTO REF_PUBLIC_HOLIDAYS (Plan_Name, SetToDefault) VALUES (?, -1)"),
                          {Value(plan)})
        != QLatin1String("Success"))
        return fail(why, QStringLiteral("cannot add the holiday plan"), server);
    RecordsetPtr days = server.FetchSQL(QStringLiteral("SELECT * FROM SYS_BANK_HOLIDAYS WHERE Ndx = 0"));
    if (!days)
        return fail(why, QStringLiteral("cannot open SYS_BANK_HOLIDAYS"), server);
    auto add = [&](const QDate& d, const char* type) {
        days->AddNew();
        days->setValue(QStringLiteral("Plan_Name"), Value(plan));
        days->setValue(QStringLiteral("WhichDate"), Value(OADate::fromQDate(d)));
        days->setValue(QStringLiteral("Type"), Value(QString::fromLatin1(type)));
        days->Update();
    };
    // Covers the same years as the pattern dates, including the year after lastYear.
    for (int year = firstYear; year <= lastYear + 1; ++year) {
        for (const QDate& d : englandBankHolidays(year))
            add(d, "B");
        // The company closes on Christmas Eve when it falls on a weekday.
        const QDate eve(year, 12, 24);
        // Qt::Friday is 5, so Monday to Friday pass and Saturday (6) and Sunday (7) are skipped.
        if (eve.dayOfWeek() <= Qt::Friday)
            add(eve, "C");
    }
    if (!server.BatchUpdate2(days))
        return fail(why, QStringLiteral("cannot write the bank holidays"), server);
    return true;
}

// One row of a plan's service band table, in the order Entitlement_Bands' Add takes them after its
// two leading zeros.
struct Band {
    int years, months;
    double full, reduced1, reduced2;
};

qint32 savePlan(ClsServerExe& server, const QString& name, const QString& type, const QList<Band>& bands,
                const std::function<void(clsPlanTemplate&)>& configure)
{
    clsPlanTemplate plan;
    plan.setServer(&server);
    plan.setPlan_Name(name);
    plan.setPlan_Type(type);
    // Entry 1 is removed until Count is zero, so the saved plan holds only the bands passed in.
    auto list = plan.Entitlement_Bands();
    while (list->Count() > 0)
        list->Remove(1);
    for (const Band& b : bands)
        list->Add(0, 0, b.years, b.months, b.full, b.reduced1, b.reduced2);
    // Runs after the bands are set, so each plan's own settings are the last change before saving.
    configure(plan);
    plan.SavePlanToDB();
    // A non-positive id is how setUpReferenceData detects a failed save.
    return plan.Plan_Id();
}

} // namespace

bool setUpReferenceData(ClsServerExe& server, int firstYear, int lastYear, BenchPlans* plans, QString* why)
{
    if (!server.BeginTrans())
        return fail(why, QStringLiteral("cannot begin"), server);
    // The && stops at the first failure, so holidays are not written when patterns fail, and why
    // keeps that step's message.
    const bool ok = addPatterns(server, firstYear, lastYear, why) && addHolidays(server, firstYear, lastYear, why);
    // A failing step has already filled why; only a failed commit still needs a message, hence the
    // check on ok.
    if (!ok || !server.CommitTrans()) {
        server.RollbackTrans();
        if (ok)
            return fail(why, QStringLiteral("cannot commit the calendar"), server);
        return false;
    }
    invalidateWorkingCalendar();

    // Four bands: 25, 26, 28 and 30 full days from 0, 2, 5 and 10 years, with no reduced amounts.
    plans->leaveId = savePlan(server, QStringLiteral("Annual leave"), QStringLiteral("Holiday"),
                              {{0, 0, 25, 0, 0}, {2, 0, 26, 0, 0}, {5, 0, 28, 0, 0}, {10, 0, 30, 0, 0}},
                              [&](clsPlanTemplate& p) {
                                  p.setYear_Type_Flag(FixedYear);
                                  p.setFixed_Year_Start_Month(1);
                                  p.setFixed_Year_Start_Day(1);
                                  p.setFixed_Year_Overlap_Behaviour(OldYear);
                                  p.setPro_Rata_Part_Week_Worker(1);
                                  p.setMax_Brought_Forward(5.0f);
                                  // The current validity window is set to the whole of lastYear.
                                  p.setCurrent_Valid_Start(day(lastYear, 1, 1));
                                  p.setCurrent_Valid_End(day(lastYear, 12, 31));
                              });
    // Five bands from 0 years, 6 months, 2, 5 and 10 years; the two reduced amounts are paid at
    // the 50 and 25 percent set below.
    plans->sickId = savePlan(server, QStringLiteral("Sick pay"), QStringLiteral("Sick"),
                             {{0, 0, 5, 0, 0}, {0, 6, 10, 10, 0}, {2, 0, 20, 20, 10}, {5, 0, 40, 40, 20}, {10, 0, 60, 60, 30}},
                             [](clsPlanTemplate& p) {
                                 p.setYear_Type_Flag(RollingYear);
                                 p.setWaiting_Days(3);
                                 p.setReturn_To_Work_Exclusion_Period(28);
                                 p.setReducedPay1_Percentage(50);
                                 p.setReducedPay2_Percentage(25);
                                 p.setLong_Term_Sick_Threshold(20);
                             });
    // Plans are saved outside the calendar transaction, so a failure here leaves the committed
    // calendar in place.
    if (plans->leaveId <= 0 || plans->sickId <= 0) {
        *why = QStringLiteral("cannot save the plan templates: ") + server.lastError();
        return false;
    }
    return true;
}

} // namespace osp::bench

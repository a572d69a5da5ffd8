// After any sequence of saves, every stored absence, daily row and plan year
// must equal what recalculating the employee from scratch gives.
#include "engine/absence_processing.h"
#include "engine_fixture.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace osp;
using namespace osp::test;

namespace {

QStringList tableRows(ClsServerExe& server, const QString& sql, const QStringList& skip)
{
    QStringList rows;
    RecordsetPtr rs = server.FetchSQL(sql, {Value(int(EngineTest::kEmployee))});
    if (!rs)
        return {QStringLiteral("unreadable")};
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        QStringList cells;
        for (int f = 0; f < rs->FieldCount(); ++f)
            if (!skip.contains(rs->field(f).name))
                cells << rs->field(f).name + QLatin1Char('=') + rs->value(f).toString();
        rows << cells.join(QLatin1Char(' '));
    }
    return rows;
}

struct Tables {
    QStringList absences, days, years;
};

Tables snapshot(ClsServerExe& server)
{
    return {tableRows(server, QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ? ORDER BY Ndx"), {}),
            tableRows(server,
                      QStringLiteral("SELECT * FROM DB_OSP_DAILY_BREAKDOWN WHERE Master_Id = ? ORDER BY Absence_Id, Start_Date"),
                      {QStringLiteral("Ndx")}),
            tableRows(server, QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ? ORDER BY Parent_Id, Start_Date"),
                      {QStringLiteral("Ndx")})};
}

void expectSameRows(const QStringList& incremental, const QStringList& scratch, const char* table)
{
    EXPECT_EQ(incremental.size(), scratch.size()) << table;
    for (int i = 0; i < std::min(incremental.size(), scratch.size()); ++i)
        EXPECT_EQ(incremental.at(i).toStdString(), scratch.at(i).toStdString()) << table << " row " << i;
}

class RecalculationInvariantTest : public EngineTest {};

TEST_P(RecalculationInvariantTest, SavesLeaveNothingStale)
{
    auto sick = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 6, 4, 2}, {5, 0, 10, 5, 5}},
                         [](clsPlanTemplate& p) {
                             p.setWaiting_Days(2);
                             p.setReturn_To_Work_Exclusion_Period(5);
                             p.setLong_Term_Sick_Threshold(8);
                             p.setReducedPay1_Percentage(50);
                             p.setReducedPay2_Percentage(25);
                             p.setFixed_Year_Start_Month(4);
                             p.setFixed_Year_Overlap_Behaviour(OldYear);
                         });
    auto holiday = savePlan(QStringLiteral("Leave"), QStringLiteral("Holiday"), {{0, 0, 12, 0, 0}},
                            [](clsPlanTemplate& p) { p.setYear_Type_Flag(RollingYear); });
    assign(sick, D(2019, 1, 1));
    assign(holiday, D(2019, 1, 1));
    for (OADate bank : {D(2020, 4, 10), D(2020, 4, 13), D(2020, 5, 8), D(2020, 12, 25)})
        addHoliday(QStringLiteral("Bank"), bank);

  for (quint32 seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    for (const char* table : {"DB_OSP_DAILY_BREAKDOWN", "DB_OSP_ABSENCE", "DB_OSP_YEARLY_BREAKDOWN", "LOG_OSP_AUDIT"})
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DELETE FROM ") + QLatin1String(table)), QStringLiteral("Success"));
    QRandomGenerator random(20201212u + seed * 2u + (isPostgres() ? 1u : 0u));
    struct Held {
        qint32 id;
        QString reason;
        OADate start, end;
    };
    std::vector<Held> held;
    auto overlaps = [&](const QString& reason, OADate start, OADate end, qint32 except) {
        for (const Held& h : held)
            if (h.id != except && h.reason == reason && start.day() <= h.end.day() && end.day() >= h.start.day())
                return true;
        return false;
    };
    const OADate first = D(2020, 2, 3);
    for (int step = 0; step < 14; ++step) {
        SCOPED_TRACE(step);
        const QString reason = random.bounded(4) == 0 ? QStringLiteral("Holiday") : QStringLiteral("Sick");
        const OADate start = first.addDays(random.bounded(300));
        const OADate end = start.addDays(random.bounded(9));
        if (held.empty() || random.bounded(3) != 0) {
            if (overlaps(reason, start, end, 0))
                continue;
            RecordsetPtr rs = absences();
            rs->AddNew();
            rs->setValue(QStringLiteral("Master_Id"), Value(int(kEmployee)));
            rs->setValue(QStringLiteral("Reason"), Value(reason));
            rs->setValue(QStringLiteral("Start_Date"), Value(start));
            rs->setValue(QStringLiteral("End_Date"), Value(end));
            rs->Update();
            const bool halfStart = random.bounded(4) == 0;
            const bool halfEnd = random.bounded(4) == 0;
            ASSERT_EQ(module_->CreateNewAbsenceRecord(rs, false, false, true, halfStart ? IsHalfDay : IsNotHalfDay,
                                                      halfEnd ? IsHalfDay : IsNotHalfDay, start, end, reason),
                      QString());
            held.push_back({rs->value(QStringLiteral("Ndx")).toLong(), reason, start, end});
        } else {
            Held& target = held[std::size_t(random.bounded(int(held.size())))];
            if (overlaps(reason, start, end, target.id))
                continue;
            ASSERT_EQ(update(target.id,
                             [&](Recordset& r) {
                                 r.setValue(QStringLiteral("Reason"), Value(reason));
                                 r.setValue(QStringLiteral("Start_Date"), Value(start));
                                 r.setValue(QStringLiteral("End_Date"), Value(end));
                             }),
                      QString());
            target = {target.id, reason, start, end};
        }
    }
    ASSERT_GE(held.size(), 5u);

    const Tables incremental = snapshot(server());
    ASSERT_EQ(RecalculateEmployee(kEmployee), QString());
    const Tables scratch = snapshot(server());
    expectSameRows(incremental.absences, scratch.absences, "DB_OSP_ABSENCE");
    expectSameRows(incremental.days, scratch.days, "DB_OSP_DAILY_BREAKDOWN");
    expectSameRows(incremental.years, scratch.years, "DB_OSP_YEARLY_BREAKDOWN");
  }
}

// Saving one absence of an employee with years of history runs a fixed number
// of statements, however long the absence.
TEST_P(RecalculationInvariantTest, ASaveRunsAFixedNumberOfStatements)
{
    auto sick = savePlan(QStringLiteral("Sick pay"), QStringLiteral("Sick"), {{0, 0, 30, 30, 0}},
                         [](clsPlanTemplate& p) { p.setFixed_Year_Overlap_Behaviour(OldYear); });
    assign(sick, D(2018, 1, 1));
    qint32 last = 0;
    // Two years of history before it; the saves below stay inside one plan year.
    for (int i = 0; i < 12; ++i)
        last = create(QStringLiteral("Sick"), D(2018, 1, 8).addDays(i * 60), D(2018, 1, 9).addDays(i * 60));
    for (int i = 0; i < 8; ++i)
        last = create(QStringLiteral("Sick"), D(2020, 1, 6).addDays(i * 30), D(2020, 1, 7).addDays(i * 30));
    auto statementsFor = [&](OADate end) {
        const qint64 before = server().statementCount();
        EXPECT_EQ(update(last, [&](Recordset& r) { r.setValue(QStringLiteral("End_Date"), Value(end)); }), QString());
        return server().statementCount() - before;
    };
    const OADate start = D(2020, 1, 6).addDays(7 * 30);
    statementsFor(start.addDays(2)); // warm the caches a first save fills
    const qint64 shortSave = statementsFor(start.addDays(3));
    const qint64 longSave = statementsFor(start.addDays(90));
    EXPECT_LE(shortSave, 40);
    EXPECT_LE(std::abs(longSave - shortSave), 2) << "short " << shortSave << ", long " << longSave;
    EXPECT_EQ(days(last)->RecordCount(), 91);
}

OSP_INSTANTIATE_DB_TESTS(RecalculationInvariantTest);

} // namespace

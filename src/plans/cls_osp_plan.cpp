/*
 * Loads employee plan assignments from DB_OSP_PLANS and finds the plan year that lies under one.
 * It picks the assignment in force at a date either by query or from plans already in memory, and
 * both use the same rule: latest start, then highest Ndx. The plan-type helpers turn a quoted,
 * comma-separated list of types into parameters for a query of a person's plans.
 */
#include "plans/cls_osp_plan.h"
#include "host/session.h"

#include "data/cls_server_exe.h"
#include "data/recordset.h"
#include "plans/cls_osp_fixed_year.h"

#include <QRegularExpression>
#include <algorithm>

namespace osp {

// Null dates read as a default OADate and every date loses its time of day; Null text reads as
// empty.
void clsOSPPlan::readRow(const Recordset& rs)
{
    ndx_ = rs.value(QStringLiteral("Ndx")).toLong();
    masterId_ = rs.value(QStringLiteral("Master_Id")).toLong();
    planId_ = rs.value(QStringLiteral("Plan_Id")).toLong();
    planType_ = rs.value(QStringLiteral("Plan_Type")).toString();
    startDate_ = rs.value(QStringLiteral("Start_Date")).dateOr(OADate()).dateOnly();
    endDate_ = rs.value(QStringLiteral("End_Date")).dateOr(OADate()).dateOnly();
    reason_ = rs.value(QStringLiteral("Reason")).stringOr(QString());
    endReason_ = rs.value(QStringLiteral("End_Reason")).stringOr(QString());
    currentValidStart_ = rs.value(QStringLiteral("Current_Valid_Start")).dateOr(OADate()).dateOnly();
    currentValidEnd_ = rs.value(QStringLiteral("Current_Valid_End")).dateOr(OADate()).dateOnly();
}

bool clsOSPPlan::LoadData(qint32 lNdx)
{
    if (!session_)
        return false;
    const Result<RecordsetPtr> rs =
        session_->server().fetch(QStringLiteral("SELECT * FROM DB_OSP_PLANS WHERE Ndx = ?"), {Value(int(lNdx))});
    // A query failure and a missing row both give False and leave the object unchanged.
    if (!rs || rs.value()->EOF_())
        return false;
    readRow(*rs.value());
    ndx_ = lNdx;
    return true;
}

std::shared_ptr<clsOSPFixedYear> clsOSPPlan::GetFixedYear(OADate StartDate) const
{
    if (!session_)
        return nullptr;
    const Result<RecordsetPtr> rs =
        session_->server().fetch(QStringLiteral("SELECT Ndx FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ? AND Parent_Id = ? "
                                                "AND Start_Date <= ? AND End_Date >= ? ORDER BY Start_Date, Ndx"),
                                 {Value(int(masterId_)), Value(int(ndx_)), Value(StartDate.dateOnly()),
                                  Value(StartDate.dateOnly())});
    if (!rs || rs.value()->EOF_())
        return nullptr;
    auto year = std::make_shared<clsOSPFixedYear>();
    year->setSession(session_);
    // The key found is loaded by a second query, and a failure there also gives no year.
    if (!year->LoadData(rs.value()->value(QStringLiteral("Ndx")).toLong()))
        return nullptr;
    return year;
}

bool clsOSPPlan::isInForceAt(OADate date) const
{
    const OADate day = date.dateOnly();
    // A zero end date means no end, and both the start day and the end day count as in force.
    return startDate_ <= day && (endDate_.isZero() || endDate_ >= day);
}

OSPPlanPtr GetPersonPlanAtDate(Session& session, qint32 Master_Id, const QString& planType, OADate date)
{
    const Value day(date.dateOnly());
    // Overlapping assignments are a data fault; taking the latest start makes
    // the answer the same on every server.
    const Result<RecordsetPtr> rs =
        session.server().fetch(QStringLiteral("SELECT Ndx FROM DB_OSP_PLANS WHERE Master_Id = ? AND Plan_Type = ? "
                                              "AND Start_Date <= ? AND (End_Date IS NULL OR End_Date >= ?) "
                                              "ORDER BY Start_Date DESC, Ndx DESC LIMIT 1"),
                               {Value(int(Master_Id)), Value(planType), day, day});
    if (!rs || rs.value()->EOF_())
        return nullptr;
    auto plan = std::make_shared<clsOSPPlan>();
    plan->setSession(&session);
    if (!plan->LoadData(rs.value()->value(QStringLiteral("Ndx")).toLong()))
        return nullptr;
    return plan;
}

OSPPlanPtr SelectPersonPlanAtDate(const std::vector<OSPPlanPtr>& plans, const QString& planType, OADate date)
{
    OSPPlanPtr chosen;
    for (const OSPPlanPtr& plan : plans) {
        // Null entries, other plan types and plans not in force are passed over. Among the rest
        // the later start wins and a tie goes to the higher Ndx, matching the ORDER BY in
        // GetPersonPlanAtDate.
        if (!plan || plan->Plan_Type() != planType || !plan->isInForceAt(date))
            continue;
        if (!chosen || plan->Start_Date() > chosen->Start_Date()
            || (plan->Start_Date() == chosen->Start_Date() && plan->Ndx() > chosen->Ndx()))
            chosen = plan;
    }
    return chosen;
}

QStringList ParsePlanTypesList(const QString& planTypes)
{
    QString quoted = planTypes;
    // Missing outer apostrophes are added, so A','B becomes 'A','B' and splits into A and B. The
    // size check turns a lone apostrophe, or empty input after prepending, into '' so the mid
    // below has two apostrophes to drop.
    if (!quoted.startsWith(QLatin1Char('\'')))
        quoted.prepend(QLatin1Char('\''));
    if (!quoted.endsWith(QLatin1Char('\'')) || quoted.size() == 1)
        quoted.append(QLatin1Char('\''));
    // 'ALL' in any case means no filter: the empty list makes BuildPersonPlansSQL leave out the
    // Plan_Type test.
    if (quoted.trimmed().toUpper() == QLatin1String("'ALL'"))
        return {};
    // Between the outer apostrophes the types are separated by "','".
    const QString inner = quoted.mid(1, quoted.size() - 2);
    static const QRegularExpression separator(QStringLiteral("'\\s*,\\s*'"));
    // Empty input reaches here as '' and yields one empty type rather than an empty list, so it
    // filters on an empty Plan_Type.
    return inner.split(separator);
}

SqlSelection BuildPersonPlansSQL(qint32 Master_Id, const QString& planTypes)
{
    SqlSelection selection;
    selection.sql = QStringLiteral("SELECT * FROM DB_OSP_PLANS WHERE (Master_Id = ?)");
    selection.params << Value(int(Master_Id));
    const QStringList types = ParsePlanTypesList(planTypes);
    // Each type gets its own ? and parameter, so type text is never pasted into the SQL.
    if (!types.isEmpty()) {
        QStringList marks;
        for (const QString& type : types) {
            marks << QStringLiteral("?");
            selection.params << Value(type);
        }
        selection.sql += QStringLiteral(" AND Plan_Type In (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // Rows come in ascending start order, with a descending Ndx among equal starts.
    selection.sql += QStringLiteral(" order by Start_Date asc, Ndx desc");
    return selection;
}

} // namespace osp

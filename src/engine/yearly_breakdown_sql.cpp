#include "engine/yearly_breakdown_sql.h"

#include "plans/cls_osp_plan.h"

namespace osp {

SqlSelection GetYearlyBreakdownSQL(qint32 MasterId, qint32 assignmentNdx, const QString& planTypes, OADate leaveDate)
{
    SqlSelection out;
    out.sql = QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ? AND Parent_Id = ?");
    out.params << Value(int(MasterId)) << Value(int(assignmentNdx));

    // The same reading of a types text as the assignment list uses, so that the
    // screen can hand both the same text.
    const QStringList types = ParsePlanTypesList(planTypes);
    if (!types.isEmpty()) {
        QStringList marks;
        for (const QString& type : types) {
            marks << QStringLiteral("?");
            out.params << Value(type);
        }
        out.sql += QStringLiteral(" AND Plan_Type IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    if (leaveDate.serial() > 0) {
        out.sql += QStringLiteral(" AND Start_Date <= ?");
        out.params << Value(leaveDate.dateOnly());
    }
    out.sql += QStringLiteral(" ORDER BY Start_Date ASC, Ndx DESC");
    return out;
}

} // namespace osp

#include "calendar/working_pattern_id.h"

#include "calendar/working_calendar.h"
#include "data/fetch_helpers.h"

namespace osp {
namespace {

struct PatternIdCache {
    RecordsetPtr patterns; // Ndx, Plan_Name of every pattern; none until read
    QString connection;
};

PatternIdCache& cache()
{
    static PatternIdCache c;
    return c;
}

} // namespace

qint32 GetWorkingPatternId(const QString& patternName)
{
    try {
        PatternIdCache& c = cache();
        const QString connection = currentConnectionTag();
        if (c.patterns && c.connection != connection)
            c.patterns.reset();
        if (!c.patterns) {
            RecordsetPtr rs;
            if (!FetchRecordset(rs, QStringLiteral("SELECT DISTINCT Ndx, Plan_Name FROM REF_SHIFT_PLANS ORDER BY Ndx")))
                return 0;
            c.patterns = rs;
            c.connection = connection;
        }
        if (patternName.isEmpty())
            return 0;
        // Names are matched exactly (case included), as the calendar matches them.
        for (int row = 0; row < c.patterns->visibleRowCount(); ++row) {
            if (c.patterns->valueAt(row, c.patterns->fieldIndex(QStringLiteral("Plan_Name"))).toString() == patternName)
                return c.patterns->valueAt(row, c.patterns->fieldIndex(QStringLiteral("Ndx"))).toLong();
        }
        return 0;
    } catch (...) {
        return 0;
    }
}

void DropWorkingPatternIdCache() { cache().patterns.reset(); }

} // namespace osp

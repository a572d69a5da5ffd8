#include "calendar/working_pattern_id.h"
#include "host/session.h"

#include "calendar/working_calendar.h"
#include "data/cls_server_exe.h"

namespace osp {
namespace {

// Kept in the session: a new log-on reads afresh.
struct PatternIdCache {
    RecordsetPtr patterns; // Ndx, Plan_Name of every pattern; none until read
};

} // namespace

qint32 GetWorkingPatternId(Session& session, const QString& patternName)
{
    PatternIdCache& c = session.cache<PatternIdCache>();
    if (!c.patterns) {
        // Nothing read (or no pattern yet) is not kept: the next question reads again.
        Result<RecordsetPtr> read =
            session.server().fetch(QStringLiteral("SELECT DISTINCT Ndx, Plan_Name FROM REF_SHIFT_PLANS ORDER BY Ndx"));
        if (!read || read.value()->EOF_())
            return 0;
        c.patterns = std::move(read).value();
    }
    if (patternName.isEmpty())
        return 0;
    // Names are matched exactly (case included), as the calendar matches them.
    for (int row = 0; row < c.patterns->visibleRowCount(); ++row) {
        if (c.patterns->valueAt(row, c.patterns->fieldIndex(QStringLiteral("Plan_Name"))).toString() == patternName)
            return c.patterns->valueAt(row, c.patterns->fieldIndex(QStringLiteral("Ndx"))).toLong();
    }
    return 0;
}

void DropWorkingPatternIdCache(Session& session)
{
    session.cache<PatternIdCache>().patterns.reset();
}

} // namespace osp

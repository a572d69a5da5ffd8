#include "calendar/working_pattern_id.h"
#include "host/session.h"

#include "calendar/working_calendar.h"
#include "data/cls_server_exe.h"

#include <QHash>
#include <optional>

namespace osp {
namespace {

// Kept in the session: a new log-on reads afresh.
struct PatternIdCache {
    // Every pattern's key by its name (the lowest key when a name is repeated);
    // none until read.
    std::optional<QHash<QString, qint32>> idByName;
    // The last name asked for: a calculation asks for one pattern day after day.
    QString lastName;
    qint32 lastId = 0;
};

} // namespace

qint32 GetWorkingPatternId(Session& session, const QString& patternName)
{
    PatternIdCache& c = session.cache<PatternIdCache>();
    if (!c.idByName) {
        // Nothing read (or no pattern yet) is not kept: the next question reads again.
        Result<RecordsetPtr> read =
            session.server().fetch(QStringLiteral("SELECT DISTINCT Ndx, Plan_Name FROM REF_SHIFT_PLANS ORDER BY Ndx"));
        if (!read || read.value()->EOF_())
            return 0;
        const Recordset& patterns = *read.value();
        const int ndx = patterns.fieldIndex(QStringLiteral("Ndx"));
        const int name = patterns.fieldIndex(QStringLiteral("Plan_Name"));
        QHash<QString, qint32> ids;
        for (int row = 0; row < patterns.visibleRowCount(); ++row) {
            // Names are matched exactly (case included), as the calendar matches them.
            const QString key = patterns.valueAt(row, name).toString();
            if (!ids.contains(key))
                ids.insert(key, patterns.valueAt(row, ndx).toLong());
        }
        c.idByName = std::move(ids);
    }
    if (patternName.isEmpty())
        return 0;
    if (c.lastName != patternName) {
        c.lastId = c.idByName->value(patternName, 0);
        c.lastName = patternName;
    }
    return c.lastId;
}

void DropWorkingPatternIdCache(Session& session)
{
    session.cache<PatternIdCache>() = PatternIdCache();
}

} // namespace osp

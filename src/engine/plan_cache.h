#pragma once

#include "calendar/day_hours_source.h"
#include "data/cls_server_exe.h"
#include "plans/cls_plan_template.h"

#include <QHash>
#include <memory>

namespace osp {

class ClsServerExe;

using PlanTemplatePtr = std::shared_ptr<clsPlanTemplate>;

// Plan templates with their bands, read once per operation (or per bulk run)
// by id and by name. A template the operation changes is changed here too.
// It also keeps the working patterns' own rows the day hours are read from,
// for the same operation or run.
class PlanCache {
public:
    // Reads the templates from the given server.
    explicit PlanCache(ClsServerExe& server) : server_(server) {}

    // None when there is no such template.
    PlanTemplatePtr byId(qint32 planId);
    PlanTemplatePtr byName(const QString& planName);
    // Runs the reads and, together with them (one round trip on PostgreSQL), reads
    // the templates of every plan assigned to the employee into the cache, so that
    // byId answers for them without reading. The reads' record sets, in order.
    [[nodiscard]] Result<std::vector<RecordsetPtr>> fetchWithEmployeeTemplates(qint32 masterId,
                                                                               std::vector<ClsServerExe::Read> reads);
    void clear();
    PatternRowsCache& patternRows() { return patternRows_; }

private:
    ClsServerExe& server_;
    QHash<qint32, PlanTemplatePtr> byId_;
    QHash<QString, PlanTemplatePtr> byName_;
    PatternRowsCache patternRows_;
};

} // namespace osp

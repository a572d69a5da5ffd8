#pragma once

#include "plans/cls_plan_template.h"

#include <QHash>
#include <memory>

namespace osp {

class ClsServerExe;

using PlanTemplatePtr = std::shared_ptr<clsPlanTemplate>;

// Plan templates with their bands, read once per operation (or per bulk run)
// by id and by name. A template the operation changes is changed here too.
class PlanCache {
public:
    // Reads the templates from the given server.
    explicit PlanCache(ClsServerExe& server) : server_(server) {}

    // None when there is no such template.
    PlanTemplatePtr byId(qint32 planId);
    PlanTemplatePtr byName(const QString& planName);
    void clear();

private:
    ClsServerExe& server_;
    QHash<qint32, PlanTemplatePtr> byId_;
    QHash<QString, PlanTemplatePtr> byName_;
};

} // namespace osp

#pragma once

#include "data/recordset.h"
#include "facade/osp_module.h"
#include "reference_host/host_facts.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace osp::refhost {

// An Error or Progress event the module raised, as the host saw it.
struct HostEvent {
    QString name; // "Error" or "Progress"
    qint32 number = 0;   // Error: Number; Progress: FloodPercent
    qint32 level = 0;    // Error: Level
    QString text;        // Error: Description; Progress: strCaption
    QString cause;       // Error: Cause
};

// The reference host: connects directly to all 20 events of an OSPModule and
// answers them from its own tables in the module's database (see host_schema.h),
// each fact as it stands at the date asked. Register the host's schema before
// the module logs on (registerHostSchema) so that its tables exist.
class ReferenceHost : public QObject {
public:
    explicit ReferenceHost(OSPModule& module);

    // RequestPointInTime answers with this date; without one, with the real today.
    void setToday(std::optional<OADate> today) { today_ = today; }
    std::optional<OADate> today() const { return today_; }
    // The unit RequestLocation answers with; 0 = the top unit.
    void setLocation(qint32 locationId) { locationId_ = locationId; }
    // ShowChooseEmployee's answer; -1 (nothing chosen) unless set.
    void setChosenEmployee(qint32 masterId) { chosenEmployee_ = masterId; }

    // Error and Progress events, in order.
    const QList<HostEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    // Called for every Progress event (a progress bar, say).
    void setProgressListener(std::function<void(int, const QString&)> listener) { progress_ = std::move(listener); }
    // The last record set shown through ShowGridView and its caption.
    RecordsetPtr lastGrid() const { return lastGrid_; }
    QString lastGridCaption() const { return lastGridCaption_; }
    // Employees the host was asked to show its own screen for (ShowChooseForm).
    const QList<qint32>& formsShown() const { return formsShown_; }

private:
    // The employee's facts: read afresh for each question, except while the
    // component is processing, when its answers are kept for that run (the
    // host's tables cannot change meanwhile). None for an unknown employee.
    std::shared_ptr<const EmployeeHistory> history(qint32 masterId);

    void connectQuestions(OSPModule& module);
    void connectScreens(OSPModule& module);
    void connectNotifications(OSPModule& module);

    OSPModule& module_;
    std::optional<OADate> today_;
    qint32 locationId_ = 0;
    qint32 chosenEmployee_ = -1;
    QList<HostEvent> events_;
    std::function<void(int, const QString&)> progress_;
    RecordsetPtr lastGrid_;
    QString lastGridCaption_;
    QList<qint32> formsShown_;
    std::map<qint32, std::shared_ptr<const EmployeeHistory>> histories_;
    quint64 historiesGeneration_ = 0;
};

} // namespace osp::refhost

#pragma once

#include "data/recordset.h"
#include "facade/osp_module.h"
#include "util/prompt_service.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace osp::test {

// What the host knows about one employee over a period.
struct EmployeeFacts {
    QString Surname;
    QString Forenames;
    OADate ServiceDate;
    OADate StatusDate;
    OADate LeaveDate;
    float DaysPerWeek = 5.0f;
    float BasicHours = 37.5f;
    Currency HourlyRate;
    QString WorkingPattern;
    QString PublicHolidayPlan;
    QString CurrencySymbol;
};

struct PersonFacts {
    qint32 Master_Id = 0;
    QString Surname;
    QString Forenames;
    QString FullName;
    qint32 LocationID = 0;
    QString LocationName;
    OADate StartDate;
    OADate EndDate; // 0 = open
};

// One event the module raised: its name and its key arguments as text
// (dates as yyyy-MM-dd).
struct RaisedEvent {
    QString name;
    QStringList args;
};

// A scriptable host: connects directly to every event of an OSPModule, answers
// from the data a test gives it and records every event raised. Anything it has
// no data for is left as the module sent it.
class TestHost : public QObject {
public:
    explicit TestHost(OSPModule& module);

    // ---- answers ---------------------------------------------------------------
    // Facts valid from `from` to `to` inclusive (`to` 0 = open). Where ranges
    // overlap the one added last wins.
    void addEmployee(qint32 masterId, OADate from, OADate to, const EmployeeFacts& facts);
    // Over the range the host reports that it has no data (Error.Number = errorNumber).
    void failEmployee(qint32 masterId, OADate from, OADate to, qint32 errorNumber,
                      const QString& description = QString());
    // RequestPointInTime: move "today" to this date, or answer with nothing.
    void setToday(OADate today) { today_ = today; }
    void answerPointInTimeWithNothing(bool nothing) { pointInTimeNothing_ = nothing; }
    // Rates and patterns hold from their date until the next entry's date.
    void setHourlyRate(qint32 masterId, OADate from, Currency rate);
    void setWorkingPattern(qint32 masterId, OADate from, const QString& planName);
    void setJobDatesSQL(qint32 masterId, const QString& sql) { jobSql_[masterId] = sql; }
    // A statement that depends on the plan year asked about (its first day).
    void setJobDatesSQLOfYear(qint32 masterId, std::function<QString(OADate)> sqlOfYear) { jobSqlOfYear_[masterId] = std::move(sqlOfYear); }
    // Entries as (Code, Description).
    void setLookupList(const QString& table, const QList<QPair<QString, QString>>& entries,
                       bool column0Visible = true, bool column1Visible = true);
    void setLocation(qint32 locationId, const QString& locationName);
    // People for RequestListOfPeople: those of the asked unit (and its sub-units
    // when asked) whose time there overlaps the period.
    void addPerson(const PersonFacts& person) { people_.append(person); }
    void addSubUnit(qint32 parentId, qint32 childId) { subUnits_.insert(parentId, childId); }
    void setAbsenceSummarySQL(const QString& sql) { summarySql_ = sql; }
    void setPeopleRecordset(RecordsetPtr rows) { peopleRows_ = std::move(rows); }
    void setPersonWorkDaysRecordset(qint32 masterId, RecordsetPtr rows) { workDayRows_[masterId] = std::move(rows); }
    void setPersonPubHolRecordset(qint32 masterId, RecordsetPtr rows) { pubHolRows_[masterId] = std::move(rows); }
    void setChooseEmployeeAnswer(qint32 masterId) { chosenEmployee_ = masterId; }
    void setWorkingPatternUsed(const QString& patternName, bool used) { patternUsed_[patternName] = used; }
    // Called with the event's name before any answer; a test may throw from it
    // to play a failing host.
    void setBeforeAnswer(std::function<void(const QString&)> hook) { beforeAnswer_ = std::move(hook); }

    // ---- record ----------------------------------------------------------------
    const QList<RaisedEvent>& events() const { return events_; }
    QList<RaisedEvent> eventsNamed(const QString& name) const;
    int count(const QString& name) const;
    // The error objects of the Error events, in order.
    const QList<std::shared_ptr<clsOSPError>>& errors() const { return errors_; }
    const QList<std::shared_ptr<clsEmployeeExternalData>>& employeeRequests() const { return employeeRequests_; }
    RecordsetPtr lastGrid() const { return lastGrid_; }
    void clearEvents();

private:
    struct EmployeeRange {
        qint32 masterId;
        OADate from;
        OADate to;
        std::optional<EmployeeFacts> facts; // none: the host reports a failure
        qint32 errorNumber = 0;
        QString errorDescription;
    };
    struct Lookup {
        QList<QPair<QString, QString>> entries;
        bool column0Visible = true;
        bool column1Visible = true;
    };

    void record(const QString& name, const QStringList& args);
    void answerEmployee(const std::shared_ptr<clsEmployeeExternalData>& data);
    void answerPeople(const std::shared_ptr<clsListOfPeople>& list);
    bool unitIncluded(qint32 askedUnit, qint32 unit, bool includeSubUnits) const;

    OSPModule& module_;
    QList<EmployeeRange> employees_;
    std::optional<OADate> today_;
    bool pointInTimeNothing_ = false;
    QMap<qint32, QMap<double, Currency>> rates_;
    QMap<qint32, QMap<double, QString>> patterns_;
    QMap<qint32, QString> jobSql_;
    QMap<qint32, std::function<QString(OADate)>> jobSqlOfYear_;
    QMap<QString, Lookup> lookups_;
    std::optional<QPair<qint32, QString>> location_;
    QList<PersonFacts> people_;
    QMultiMap<qint32, qint32> subUnits_;
    std::optional<QString> summarySql_;
    RecordsetPtr peopleRows_;
    QMap<qint32, RecordsetPtr> workDayRows_;
    QMap<qint32, RecordsetPtr> pubHolRows_;
    std::optional<qint32> chosenEmployee_;
    QMap<QString, bool> patternUsed_;
    std::function<void(const QString&)> beforeAnswer_;

    QList<RaisedEvent> events_;
    QList<std::shared_ptr<clsOSPError>> errors_;
    QList<std::shared_ptr<clsEmployeeExternalData>> employeeRequests_;
    RecordsetPtr lastGrid_;
};

// A prompt service that answers from a script and records every message box.
// When the script runs out it answers with the box's default button.
class ScriptedPromptService : public PromptService {
public:
    struct Shown {
        QString text;
        int buttons = 0;
        QString title;
    };

    void queueAnswer(int answer) { answers_.append(answer); }
    int MsgBox(const QString& text, int buttons, const QString& title) override;
    const QList<Shown>& shown() const { return shown_; }

private:
    QList<int> answers_;
    QList<Shown> shown_;
};

// Installs a scripted prompt service for a scope and restores the headless one.
class ScopedPromptScript {
public:
    ScopedPromptScript() : service_(std::make_shared<ScriptedPromptService>()) { setPromptService(service_); }
    ~ScopedPromptScript() { setPromptService(nullptr); }
    ScriptedPromptService& operator*() const { return *service_; }
    ScriptedPromptService* operator->() const { return service_.get(); }

private:
    std::shared_ptr<ScriptedPromptService> service_;
};

} // namespace osp::test

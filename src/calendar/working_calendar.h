#pragma once

#include "util/oadate.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

namespace osp {

class ClsServerExe;
class Session;

// What decides working days, read once and answered from memory.
//
// Loaded on first need and kept until invalidated:
//  - every working pattern (REF_SHIFT_PLANS) with its flags, in one statement;
//  - every holiday plan's dates (SYS_BANK_HOLIDAYS) and the default plans
//    (REF_PUBLIC_HOLIDAYS), in two statements;
//  - one pattern's working dates (REF_SHIFT_DAYS, Type 1) in one statement the
//    first time that pattern is asked about;
//  - one employee's override days (REF_SHIFT_PERSON_DAYS) in one statement the
//    first time that employee is asked about.
// A statement that fails is not remembered: the question is answered as if it
// found no rows and the next question reads again.
//
// Where several rows answer one question (two override days of an employee on
// one date, a public and a company holiday on one date) the row with the lowest
// Ndx decides.
//
// Writers of those tables call invalidateWorkingCalendar(); the next question
// then reads afresh. Changes made by other programs are seen only after an
// invalidation.
class WorkingCalendar {
public:
    struct Pattern {
        qint32 Ndx = 0;
        QString Plan_Name;
        qint16 SetToDefault = 0;
        qint16 IgnorePubHol = 0;
        qint16 IgnoreCompHol = 0;
        qint16 PlanRecursive = 0;
    };

    // What an override day says: the employee works (Type 1 or 2, or an unreadable
    // Type) or does not (Type 0).
    struct OverrideDay {
        std::optional<qint16> type; // none when the column was Null
        bool works() const { return !(type && *type == 0); }
    };

    // Reads through the server, which must outlive the calendar.
    explicit WorkingCalendar(ClsServerExe& server);
    ~WorkingCalendar();
    WorkingCalendar(const WorkingCalendar&) = delete;
    WorkingCalendar& operator=(const WorkingCalendar&) = delete;

    // The employee's override day on the date, if there is one.
    std::optional<OverrideDay> overrideDay(qint32 masterId, OADate day);
    // The pattern of that exact name; none when there is none.
    std::optional<Pattern> pattern(const QString& planName);
    // The named pattern and whether the date is one of its working (Type 1) days;
    // none when there is no such pattern.
    struct PatternDay {
        const Pattern* pattern = nullptr; // valid until the calendar reads more
        bool works = false;
    };
    std::optional<PatternDay> patternDay(const QString& planName, OADate day);
    // The holiday type ("B", "C", other text or "" for Null) of the date in the
    // named plan, or, for an empty plan name, in the default plans together.
    // None when the date is no holiday there.
    std::optional<QString> holidayType(const QString& holidayPlan, OADate day);

    // Reads what questions about the employee and pattern will need, so that
    // they cost no statement later.
    void preload(qint32 masterId, const QString& planName);

    // The generation of the module-wide data this calendar was read at.
    quint64 generation() const { return generation_; }
    // False once the tables were written since.
    bool isCurrent() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
    quint64 generation_ = 0;

    friend std::shared_ptr<WorkingCalendar> currentWorkingCalendar(Session& session);
};

// The session's calendar, read afresh after an invalidation.
std::shared_ptr<WorkingCalendar> currentWorkingCalendar(Session& session);

// Forgets every calendar read so far, in every session. Whoever writes patterns, pattern days,
// override days, holiday plans, holiday dates, sessions or day defaults calls it.
void invalidateWorkingCalendar();

// Counts invalidations; a cached answer made at an older generation is stale.
quint64 workingCalendarGeneration();

} // namespace osp

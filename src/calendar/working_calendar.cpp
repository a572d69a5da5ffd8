/*
 * Answers working-day questions from hashes that a private Data object fills on first need through
 * the server. Patterns and holidays are each loaded whole, once. Pattern days are loaded per
 * pattern name, and override days per employee. Two one-entry caches (lastPattern,
 * lastHolidayPlan) hold pointers into those hashes and are reset whenever the hash they point into
 * is refilled or grown. Each session keeps one calendar in its cache. A process-wide generation
 * counter, raised by invalidateWorkingCalendar, makes currentWorkingCalendar replace any session
 * calendar stamped with an older generation.
 */
#include "calendar/working_calendar.h"
#include "host/session.h"

#include "data/cls_server_exe.h"

#include <QSqlDatabase>

namespace osp {
namespace {

// A function-local static shared by every session that starts at 1, so a calendar built outside
// currentWorkingCalendar keeps generation_ 0 and is never current.
quint64& generationCounter()
{
    static quint64 generation = 1;
    return generation;
}

// The session's calendar lives in the session: a new log-on reads afresh.
struct SessionCalendar {
    // Empty until currentWorkingCalendar first fills it for the session.
    std::shared_ptr<WorkingCalendar> calendar;
};


// Every date table is keyed by this day() value, the same key that overrideDay, patternDay and
// holidayType take from their OADate argument.
long dayOf(const Value& v) { return v.toDate().day(); }

} // namespace

struct WorkingCalendar::Data {
    explicit Data(ClsServerExe& db) : server(db) {}

    // Held by reference, not owned: the server must outlive this Data.
    ClsServerExe& server;

    // A read that fails answers as no rows: the calendar then holds no pattern, holiday or override.
    RecordsetPtr fetch(const QString& sql, const QList<Value>& params = {})
    {
        // Callers test for null and return before setting a loaded flag or storing anything, so
        // the next question fetches again.
        return server.fetch(sql, params).valueOr(nullptr);
    }

    struct Holiday {
        qint32 ndx = 0;
        QString type;
    };

    // Set only after a full successful read; the hash is never cleared afterwards, so pointers
    // into it stay valid for the calendar's life.
    bool patternsLoaded = false;
    QHash<QString, Pattern> patterns;

    bool holidaysLoaded = false;
    // holidaysByPlan maps plan name to its dates; defaultHolidays merges the dates of every plan
    // flagged SetToDefault into one table.
    QHash<QString, QHash<long, Holiday>> holidaysByPlan;
    QHash<long, Holiday> defaultHolidays;

    QHash<QString, QSet<long>> patternDays;
    QHash<qint32, QHash<long, OverrideDay>> overrideDays;

    // The last pattern and holiday plan asked about: an employee's days ask about
    // the same ones over and over, and a compare costs less than a hash lookup.
    // Pointers into the hashes above, forgotten whenever those change.
    struct LastPattern {
        QString name;
        const Pattern* pattern = nullptr;
        const QSet<long>* days = nullptr;
    } lastPattern;
    struct LastHolidayPlan {
        QString name;
        const QHash<long, Holiday>* dates = nullptr;
    } lastHolidayPlan;

    // Reads every pattern in one statement on first call and answers true from memory afterwards;
    // false, with nothing marked loaded, when the read fails.
    bool loadPatterns()
    {
        if (patternsLoaded)
            return true;
        RecordsetPtr rs = fetch(QStringLiteral("SELECT Ndx, Plan_Name, SetToDefault, IgnorePubHol, IgnoreCompHol, "
                                               "PlanRecursive FROM REF_SHIFT_PLANS ORDER BY Ndx"));
        if (!rs)
            return false;
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
            Pattern p;
            p.Ndx = rs->value(QStringLiteral("Ndx")).toLong();
            p.Plan_Name = rs->value(QStringLiteral("Plan_Name")).toString();
            p.SetToDefault = rs->value(QStringLiteral("SetToDefault")).toInteger();
            p.IgnorePubHol = rs->value(QStringLiteral("IgnorePubHol")).toInteger();
            p.IgnoreCompHol = rs->value(QStringLiteral("IgnoreCompHol")).toInteger();
            p.PlanRecursive = rs->value(QStringLiteral("PlanRecursive")).toInteger();
            // Rows arrive in Ndx order, so for a repeated Plan_Name the lowest Ndx is kept.
            if (!patterns.contains(p.Plan_Name))
                patterns.insert(p.Plan_Name, p);
        }
        patternsLoaded = true;
        return true;
    }

    bool loadHolidays()
    {
        if (holidaysLoaded)
            return true;
        RecordsetPtr dates =
            fetch(QStringLiteral("SELECT Ndx, Plan_Name, WhichDate, Type FROM SYS_BANK_HOLIDAYS ORDER BY Ndx"));
        RecordsetPtr plans = fetch(QStringLiteral("SELECT Plan_Name, SetToDefault FROM REF_PUBLIC_HOLIDAYS"));
        // Both statements must succeed; otherwise nothing is cleared or marked loaded.
        if (!dates || !plans)
            return false;
        // Names of plans whose SetToDefault flag is set; their dates also go into defaultHolidays.
        QSet<QString> defaults;
        for (plans->MoveFirst(); !plans->EOF_(); plans->MoveNext())
            if (plans->value(QStringLiteral("SetToDefault")).flag())
                defaults.insert(plans->value(QStringLiteral("Plan_Name")).toString());
        holidaysByPlan.clear();
        defaultHolidays.clear();
        // lastHolidayPlan points into holidaysByPlan, which is about to be cleared.
        lastHolidayPlan = {};
        // Rows come in Ndx order: the first row of a date is the one that decides.
        for (dates->MoveFirst(); !dates->EOF_(); dates->MoveNext()) {
            const QString plan = dates->value(QStringLiteral("Plan_Name")).toString();
            const long day = dayOf(dates->value(QStringLiteral("WhichDate")));
            const Holiday h{dates->value(QStringLiteral("Ndx")).toLong(), dates->value(QStringLiteral("Type")).toString()};
            QHash<long, Holiday>& ofPlan = holidaysByPlan[plan];
            if (!ofPlan.contains(day))
                ofPlan.insert(day, h);
            // A date found in two default plans takes the row with the lower Ndx, because rows of
            // all plans come in one Ndx order.
            if (defaults.contains(plan) && !defaultHolidays.contains(day))
                defaultHolidays.insert(day, h);
        }
        holidaysLoaded = true;
        return true;
    }

    // Returns the cached set for the name, or reads its Type 1 dates once; a failed read stores
    // nothing and returns null.
    const QSet<long>* loadPatternDays(const QString& planName)
    {
        const auto it = patternDays.constFind(planName);
        if (it != patternDays.constEnd())
            return &it.value();
        RecordsetPtr rs = fetch(QStringLiteral("SELECT WhichDate FROM REF_SHIFT_DAYS WHERE Plan_Name = ? AND Type = 1"),
                                {Value(planName)});
        if (!rs)
            return nullptr;
        QSet<long> days;
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            days.insert(dayOf(rs->value(QStringLiteral("WhichDate"))));
        // Inserting can rehash patternDays and move the set lastPattern.days points at, so that
        // pointer is dropped first; patternDay then sets it again.
        lastPattern = {};
        return &patternDays.insert(planName, days).value();
    }

    // Per employee, as loadPatternDays is per pattern; no pointer into overrideDays is kept past
    // the call, so growing the hash needs no reset.
    const QHash<long, OverrideDay>* loadOverrideDays(qint32 masterId)
    {
        const auto it = overrideDays.constFind(masterId);
        if (it != overrideDays.constEnd())
            return &it.value();
        RecordsetPtr rs = fetch(
            QStringLiteral("SELECT Ndx, WhichDate, Type FROM REF_SHIFT_PERSON_DAYS WHERE Master_Id = ? ORDER BY Ndx"),
            {Value(int(masterId))});
        if (!rs)
            return nullptr;
        QHash<long, OverrideDay> days;
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
            const long day = dayOf(rs->value(QStringLiteral("WhichDate")));
            if (days.contains(day))
                continue;
            const Value type = rs->value(QStringLiteral("Type"));
            OverrideDay o;
            // A Null or empty Type leaves type unset, which OverrideDay::works counts as working.
            if (!type.isEmptyOrNull())
                o.type = type.toInteger();
            days.insert(day, o);
        }
        return &overrideDays.insert(masterId, days).value();
    }
};

WorkingCalendar::WorkingCalendar(ClsServerExe& server) : d(std::make_unique<Data>(server)) {}
WorkingCalendar::~WorkingCalendar() = default;

// A failed read and a date without an override both give none.
std::optional<WorkingCalendar::OverrideDay> WorkingCalendar::overrideDay(qint32 masterId, OADate day)
{
    const QHash<long, OverrideDay>* days = d->loadOverrideDays(masterId);
    if (!days)
        return std::nullopt;
    const auto it = days->constFind(day.day());
    if (it == days->constEnd())
        return std::nullopt;
    return it.value();
}

std::optional<WorkingCalendar::Pattern> WorkingCalendar::pattern(const QString& planName)
{
    if (!d->loadPatterns())
        return std::nullopt;
    const auto it = d->patterns.constFind(planName);
    if (it == d->patterns.constEnd())
        return std::nullopt;
    return it.value();
}

std::optional<WorkingCalendar::PatternDay> WorkingCalendar::patternDay(const QString& planName, OADate day)
{
    Data::LastPattern& last = d->lastPattern;
    // Fast path: the same name as last time costs one string compare and one set lookup.
    if (!last.pattern || last.name != planName) {
        if (!d->loadPatterns())
            return std::nullopt;
        const auto it = d->patterns.constFind(planName);
        if (it == d->patterns.constEnd())
            return std::nullopt;
        const QSet<long>* days = d->loadPatternDays(planName); // may forget the last pattern
        if (!days) // unread: asked again next time
            return PatternDay{&it.value(), false};
        last = {planName, &it.value(), days};
    }
    // Example: two calls with "Std" for different dates; the first loads the pattern and its
    // dates, the second only tests the set.
    return PatternDay{last.pattern, last.days->contains(day.day())};
}

std::optional<QString> WorkingCalendar::holidayType(const QString& holidayPlan, OADate day)
{
    if (!d->loadHolidays())
        return std::nullopt;
    const QHash<long, Data::Holiday>* dates = nullptr;
    // An empty name selects the merged default plans; the one-entry cache is neither used nor
    // changed.
    if (holidayPlan.isEmpty()) {
        dates = &d->defaultHolidays;
    } else if (d->lastHolidayPlan.dates && d->lastHolidayPlan.name == holidayPlan) {
        dates = d->lastHolidayPlan.dates;
    } else {
        const auto plan = d->holidaysByPlan.constFind(holidayPlan);
        // An unknown plan name answers like a date that is no holiday.
        if (plan == d->holidaysByPlan.constEnd())
            return std::nullopt;
        dates = &plan.value();
        d->lastHolidayPlan = {holidayPlan, dates};
    }
    const auto it = dates->constFind(day.day());
    if (it == dates->constEnd())
        return std::nullopt;
    return it.value().type;
}

// Results are ignored: each loader caches on success, and a failure is simply retried by the next
// question. Pattern days are read only for a pattern that exists.
void WorkingCalendar::preload(qint32 masterId, const QString& planName)
{
    d->loadOverrideDays(masterId);
    d->loadHolidays();
    if (pattern(planName))
        d->loadPatternDays(planName);
}

bool WorkingCalendar::isCurrent() const
{
    return generation_ == workingCalendarGeneration();
}

std::shared_ptr<WorkingCalendar> currentWorkingCalendar(Session& session)
{
    std::shared_ptr<WorkingCalendar>& calendar = session.cache<SessionCalendar>().calendar;
    // A fresh calendar starts with empty caches; holders of the old shared_ptr keep it alive but
    // see data from its own generation.
    if (!calendar || !calendar->isCurrent()) {
        calendar = std::make_shared<WorkingCalendar>(session.server());
        calendar->generation_ = workingCalendarGeneration();
    }
    return calendar;
}

void invalidateWorkingCalendar()
{
    // Counted for every session: each session's calendar is no longer current
    // and is read afresh the next time it is asked for.
    ++generationCounter();
}

quint64 workingCalendarGeneration() { return generationCounter(); }


} // namespace osp

/*
 * Holds the sessions of one working day for a plan and an employee, and loads them from the
 * session tables. InitialiseSessions reads the plan name, the day's AM/PM split, the session rows
 * and the day defaults. Even when a read fails it rebuilds the collection from whatever it got,
 * and reports false. initialiseFromRows clears the collection and turns each row into a session
 * added under a type-plus-Ndx key. Sessions point back to this collection as their parent, and the
 * collection clears that link whenever it lets a session go. GetHours gives the sessions' hours
 * blocks and the day's split to SessionsHours.
 */
#include "calendar/shift_sessions.h"

#include "calendar/session_hours.h"

namespace osp {

clsShiftSessions::~clsShiftSessions() { releaseAll(); }

void clsShiftSessions::releaseAll()
{
    // Only sessions still pointing at this collection are detached, so a session since moved to
    // another collection keeps its new parent.
    for (const ShiftSessionPtr& s : items_)
        if (s->MyParent() == this)
            s->setMyParent(nullptr);
    items_.clear();
}

ShiftSessionPtr clsShiftSessions::Add(const ShiftSessionPtr& cNewSession, const QString& sKey)
{
    // A null session, or one the underlying list refuses, is not added and gives back null.
    if (!cNewSession || !items_.add(cNewSession, sKey))
        return nullptr;
    cNewSession->setMyParent(this);
    // A session arriving without a server takes the collection's, and its breaks take it in turn.
    if (!cNewSession->Server())
        cNewSession->setServer(server_);
    return cNewSession;
}

ShiftSessionPtr clsShiftSessions::Item(const Value& vntIndexKey) const
{
    // Text is looked up as a key; any other value is read as a number and used as a position.
    if (vntIndexKey.type() == ValueType::String)
        return items_.Item(vntIndexKey.toString());
    return items_.Item(int(vntIndexKey.toLong()));
}

bool clsShiftSessions::Remove(int position)
{
    const ShiftSessionPtr s = items_.Item(position);
    if (!s || !items_.Remove(position))
        return false;
    if (s->MyParent() == this)
        s->setMyParent(nullptr);
    return true;
}

// The key is turned into a position by comparing pointers, counting from 1, then removed through
// Remove(int) so the parent link is cleared there.
bool clsShiftSessions::Remove(const QString& key)
{
    const ShiftSessionPtr target = items_.Item(key);
    if (!target)
        return false;
    int position = 1;
    for (const ShiftSessionPtr& s : items_) {
        if (s == target)
            return Remove(position);
        ++position;
    }
    return false;
}

bool clsShiftSessions::InitialiseSessions(OADate SelDate, qint32 Shift_Plan_Id, SessionType ShiftSessionType,
                                          qint32 Master_Id)
{
    if (!server_)
        return false;
    ClsServerExe& server = *server_;
    bool complete = true;
    const std::optional<QString> planName = loadPatternName(server, Shift_Plan_Id);
    complete = complete && planName.has_value();
    const QString name = planName.value_or(QString());

    std::optional<QString> daySplit;
    std::optional<std::vector<ShiftSessionRow>> rows;
    // The day split and the session rows are read only for Session and OverrideSession. Any other
    // type gets only the plan name and the day defaults.
    if (ShiftSessionType == SessionType::Session || ShiftSessionType == SessionType::OverrideSession) {
        const auto splits = loadDaySplits(server, ShiftSessionType, name, Master_Id, SelDate, SelDate);
        complete = complete && splits.has_value();
        // The split applies only when the selected date has an entry; otherwise daySplit stays
        // empty and the defaults' split may be used.
        if (splits && splits->contains(SelDate.day()))
            daySplit = splits->value(SelDate.day());
        rows = loadSessionRows(server, ShiftSessionType, Shift_Plan_Id, Master_Id, SelDate, SelDate);
        complete = complete && rows.has_value();
    }
    const std::optional<ShiftDefaultsRow> defaults = loadDayDefaultsRow(server, Shift_Plan_Id, false);
    complete = complete && defaults.has_value();

    std::vector<const ShiftSessionRow*> sessionRows;
    if (rows)
        for (const ShiftSessionRow& r : *rows)
            sessionRows.push_back(&r);
    // A defaults row with Ndx 0 means the plan has no defaults row, so none is passed on.
    const ShiftDefaultsRow* defaultsRow = defaults && defaults->Ndx != 0 ? &*defaults : nullptr;
    // An empty plan name is passed as none, so the collection keeps the name it already had.
    initialiseFromRows(SelDate, Shift_Plan_Id, ShiftSessionType, Master_Id,
                       planName && !planName->isEmpty() ? planName : std::nullopt, daySplit, defaultsRow,
                       sessionRows);
    return complete;
}

void clsShiftSessions::initialiseFromRows(OADate SelDate, qint32 Shift_Plan_Id, SessionType ShiftSessionType,
                                          qint32 Master_Id, const std::optional<QString>& planName,
                                          const std::optional<QString>& daySplit, const ShiftDefaultsRow* defaults,
                                          const std::vector<const ShiftSessionRow*>& rows)
{
    // Existing sessions are released before anything is set, so a reload never mixes old and new
    // sessions.
    releaseAll();
    dayDate_ = SelDate;
    planId_ = Shift_Plan_Id;
    type_ = ShiftSessionType;
    masterId_ = Master_Id;
    if (planName)
        planName_ = *planName;
    if (daySplit)
        amPmSplit_ = *daySplit;
    if (defaults) {
        if (!defaults->dayStart.isEmpty())
            dayStartTime_ = defaults->dayStart;
        if (!defaults->dayEnd.isEmpty())
            dayEndTime_ = defaults->dayEnd;
        // A split found for the date wins over the defaults' split, which fills in only when the
        // date had none.
        if (!daySplit && !defaults->amPmSplit.isEmpty())
            amPmSplit_ = defaults->amPmSplit;
    }
    for (const ShiftSessionRow* row : rows) {
        auto s = std::make_shared<clsShiftSession>();
        s->setServer(server_);
        s->setNdx(row->Ndx);
        s->setOverrideHours(row->overrides.overrideHours);
        s->setOverrideAMBreakHours(row->overrides.overrideAMBreakHours);
        s->setOverridePMBreakHours(row->overrides.overridePMBreakHours);
        s->setOverrideHoursChecked(row->overrides.overrideHoursChecked);
        s->setOverrideBreakHoursChecked(row->overrides.overrideBreakHoursChecked);
        s->setSessionDate(SelDate);
        s->setSessionStartTime(row->start);
        s->setSessionEndTime(row->end);
        s->setShiftPlanId(planId_);
        s->setShiftPlanName(planName_);
        s->setShiftSessionType(type_);
        auto breaks = std::make_shared<clsSessionBreaks>();
        addLoadedBreaks(server_, *breaks, row->breaks, type_, row->Ndx, 0, SelDate);
        s->setSessionBreaks(breaks);
        // The key is the type's number followed by the Ndx as text. If the type's number were 1
        // and the Ndx 23, the key would be "123".
        Add(s, QString::number(int(type_)) + QString::number(row->Ndx));
    }
}

QString clsShiftSessions::GetHours(const QString& StartTime, const QString& EndTime, AMorPM HalfDayType) const
{
    std::vector<HoursBlock> blocks;
    blocks.reserve(std::size_t(items_.Count()));
    // Sessions contribute their blocks in the collection's order; the split used is the day's, as
    // loaded.
    for (const ShiftSessionPtr& s : items_)
        blocks.push_back(s->hoursBlock());
    return SessionsHours(blocks, amPmSplit_, StartTime, EndTime, HalfDayType);
}

} // namespace osp

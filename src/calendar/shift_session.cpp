/*
 * Builds and manages one shift session: its times, override hours and breaks, plus the free
 * helpers that create breaks the same way for loads and for edits. A session reads and writes
 * through the server it holds. Without a server, every load or save returns false, and break
 * creation by name yields nothing. SaveSession first runs ValidateSession against the owning
 * collection's day bounds and its other sessions. It then passes a row writer to
 * saveShiftRowWithBreaks, and DeleteSession relies on deleteShiftRowWithBreaks. hoursBlock copies
 * the session into the form the hours rules work on.
 */
#include "calendar/shift_session.h"

#include "calendar/shift_save.h"
#include "calendar/shift_sessions.h"
#include "data/cls_server_exe.h"
#include "util/prompt_service.h"

#include <QStringList>

namespace osp {
namespace {

const QString kItemsHeader = QStringLiteral("The following items need to be addressed before saving: ");

} // namespace

// A type id that does not read as a number gives type 0. For example, text "12" gives 12, while
// text that is not a number gives 0. The break gets no session or default id here; callers set
// those.
SessionBreakPtr makeBreak(ClsServerExe* server, const Value& breakTypeId, const QString& start, const QString& end, qint32 breakNdx,
                          bool reduceHours, SessionType parentType)
{
    auto b = std::make_shared<clsSessionBreak>();
    b->setServer(server);
    b->setBreakParentType(parentType);
    b->setBreakStartTime(start);
    b->setBreakEndTime(end);
    bool ok = false;
    const qint32 id = breakTypeId.toLong(&ok);
    b->setBreakTypeId(ok ? id : 0);
    b->setReduceHours(reduceHours);
    b->setNdx(breakNdx);
    return b;
}

qint32 breakTypeIdByName(ClsServerExe& server, const QString& name)
{
    // When names repeat, ORDER BY Ndx makes the lowest Ndx win. A failed query and an unknown name
    // both give 0.
    const Result<RecordsetPtr> rs =
        server.fetch(QStringLiteral("SELECT Ndx FROM REF_SHIFT_BREAK_TYPES WHERE Break_Type = ? ORDER BY Ndx"), {Value(name)});
    if (!rs || rs.value()->EOF_())
        return 0;
    return rs.value()->value(QStringLiteral("Ndx")).toLong();
}

// The collection key is the type name followed by the Ndx, so a break type "Tea" with Ndx 7 is
// keyed "Tea7". Both the session id and the default id are set from the arguments as given.
void addLoadedBreaks(ClsServerExe* server, clsSessionBreaks& target, const std::vector<ShiftBreakRow>& rows, SessionType parentType,
                     qint32 sessionId, qint32 defaultId, OADate sessionDate)
{
    for (const ShiftBreakRow& row : rows) {
        auto b = std::make_shared<clsSessionBreak>();
        b->setServer(server);
        b->setNdx(row.Ndx);
        b->setBreakParentType(parentType);
        b->setBreakStartTime(row.start);
        b->setBreakEndTime(row.end);
        b->setBreakTypeId(row.breakTypeId);
        b->rememberBreakTypeName(row.breakTypeName);
        b->setSessionID(sessionId);
        b->setDefaultID(defaultId);
        b->setSessionDate(sessionDate);
        b->setReduceHours(row.reduceHours);
        target.Add(b, row.breakTypeName + QString::number(row.Ndx));
    }
}

clsShiftSession::clsShiftSession() : breaks_(std::make_shared<clsSessionBreaks>()) {}

// Breaks that already have a server keep it; only those without one take the session's.
void clsShiftSession::setServer(ClsServerExe* server)
{
    server_ = server;
    for (const SessionBreakPtr& b : *breaks_)
        if (!b->Server())
            b->setServer(server);
}

bool clsShiftSession::GetSessionBreaks()
{
    if (!server_)
        return false;
    // The breaks are read into a fresh collection and swapped in only after a successful read, so
    // a failure leaves the current breaks in place. Loaded breaks get default id 0.
    const auto rows = loadSessionBreakRows(*server_, ndx_);
    if (!rows)
        return false;
    auto loaded = std::make_shared<clsSessionBreaks>();
    addLoadedBreaks(server_, *loaded, *rows, type_, ndx_, 0, sessionDate_);
    breaks_ = loaded;
    return true;
}

void clsShiftSession::ClearBreaks() { breaks_ = std::make_shared<clsSessionBreaks>(); }

SessionBreakPtr clsShiftSession::AddBreakByID(const Value& BreakTypeId, const QString& BreakStartTime,
                                              const QString& BreakEndTime, qint32 BreakNdx, bool ReduceHours)
{
    // The new break takes the session's current Ndx and date. For a session not yet saved that Ndx
    // is 0, and the save replaces it.
    SessionBreakPtr b = makeBreak(server_, BreakTypeId, BreakStartTime, BreakEndTime, BreakNdx, ReduceHours, type_);
    b->setSessionID(ndx_);
    b->setSessionDate(sessionDate_);
    return breaks_->Add(b);
}

SessionBreakPtr clsShiftSession::AddBreakByName(const QString& BreakTypeName, const QString& BreakStartTime,
                                                const QString& BreakEndTime, qint32 BreakNdx, bool ReduceHours)
{
    // Without a server the lookup is skipped and the id is 0, so nothing is added.
    const qint32 id = server_ ? breakTypeIdByName(*server_, BreakTypeName) : 0;
    if (id == 0)
        return nullptr;
    return AddBreakByID(Value(int(id)), BreakStartTime, BreakEndTime, BreakNdx, ReduceHours);
}

QString clsShiftSession::ValidateSession() const
{
    QStringList items;
    if (parent_) {
        // Times are compared as text. "HH:MM" strings with two-digit hours order correctly that
        // way, for example "08:30" < "09:00".
        if (startTime_ < parent_->DayStartTime())
            items << QStringLiteral(" - The session start time must be the same as, or later, than the day start time.");
        if (endTime_ > parent_->DayEndTime())
            items << QStringLiteral(" - The session end time must be before, or the same as, the day end time.");
        int overlapping = 0;
        // Two ranges overlap when each starts before the other ends, so ranges that merely touch
        // do not count. This session counts itself when it is held in the collection, which is why
        // the message needs a second match.
        for (const ShiftSessionPtr& other : *parent_) {
            if (other->SessionStartTime() < endTime_ && other->SessionEndTime() > startTime_)
                ++overlapping;
            if (overlapping == 2) {
                items << QStringLiteral(" - This session overlaps at least one other existing session.");
                break;
            }
        }
    }
    // Each break reports at most one item: a break that starts too early is not also checked for
    // ending too late.
    for (const SessionBreakPtr& b : *breaks_) {
        if (b->BreakStartTime() < startTime_)
            items << QStringLiteral(" - The break '") + b->BreakTypeName()
                         + QStringLiteral("' starts before the session start time.");
        else if (b->BreakEndTime() > endTime_)
            items << QStringLiteral(" - The break '") + b->BreakTypeName()
                         + QStringLiteral("' ends after the session end time.");
    }
    if (items.isEmpty())
        return QString();
    // The header, a blank line, then one item per line, all separated with carriage returns.
    return kItemsHeader + QStringLiteral("\r\r") + items.join(QLatin1Char('\r'));
}

bool clsShiftSession::SaveSession()
{
    const QString problems = ValidateSession();
    if (!problems.isEmpty()) {
        promptService().MsgBox(problems, vbInformation, QStringLiteral("Validate Session"));
        return false;
    }
    // A session in a collection takes the collection's plan and master ids. A loose session keeps
    // its own plan id and is saved with master id 0.
    const qint32 planId = parent_ ? parent_->ShiftPlanId() : planId_;
    const qint32 masterId = parent_ ? parent_->MasterId() : 0;
    ShiftRowSave save;
    save.table = QStringLiteral("REF_SHIFT_SESSIONS");
    save.breakTable = QStringLiteral("REF_SHIFT_SESSION_BREAKS");
    save.breakOwnerColumn = QStringLiteral("Session_Id");
    save.ndx = ndx_;
    save.breaks = breaks_.get();
    // The lambda captures by reference; this is safe only because saveShiftRowWithBreaks calls it
    // before SaveSession returns.
    save.writeRow = [&](Recordset& rs) {
        rs.setValue(QStringLiteral("Plan_Id"), Value(int(planId)));
        rs.setValue(QStringLiteral("Master_Id"), Value(int(masterId)));
        rs.setValue(QStringLiteral("Session_Start_Time"), Value(startTime_));
        rs.setValue(QStringLiteral("Session_End_Time"), Value(endTime_));
        writeOverrideColumns(rs, overrideHours_, overrideHoursChecked_, overrideAMBreakHours_,
                             overridePMBreakHours_, overrideBreakHoursChecked_);
        // Only the date part is stored; any time of day in sessionDate_ is dropped.
        rs.setValue(QStringLiteral("Session_Date"), Value(sessionDate_.dateOnly()));
        rs.setValue(QStringLiteral("Session_Type"), type_ == SessionType::OverrideSession
                                                        ? QStringLiteral("Override")
                                                        : QStringLiteral("Session"));
    };
    if (!server_)
        return false;
    // The host's answer stays True/False; the server's lastError keeps the reason.
    const Result<qint32> saved = saveShiftRowWithBreaks(*server_, save);
    if (!saved)
        return false;
    // A new session takes the generated Ndx here; its breaks already got theirs inside
    // saveShiftRowWithBreaks.
    ndx_ = saved.value();
    return true;
}

bool clsShiftSession::DeleteSession()
{
    // With no server this returns false without touching the database.
    return server_
        && deleteShiftRowWithBreaks(*server_, QStringLiteral("REF_SHIFT_SESSIONS"), QStringLiteral("REF_SHIFT_SESSION_BREAKS"),
                                    QStringLiteral("Session_Id"), ndx_)
               .ok();
}

HoursBlock clsShiftSession::hoursBlock() const
{
    HoursBlock block;
    block.start = startTime_;
    block.end = endTime_;
    block.overrideHoursChecked = overrideHoursChecked_;
    block.overrideHours = overrideHours_;
    block.overrideBreakHoursChecked = overrideBreakHoursChecked_;
    block.overrideAMBreakHours = overrideAMBreakHours_;
    block.overridePMBreakHours = overridePMBreakHours_;
    // Only the start, end and reduce-hours flag of each break reach the hours rules; the break
    // type is not passed on.
    for (const SessionBreakPtr& b : *breaks_)
        block.breaks.push_back({b->BreakStartTime(), b->BreakEndTime(), b->ReduceHours()});
    return block;
}

} // namespace osp

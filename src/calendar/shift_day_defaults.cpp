/*
 * Holds a working pattern's default day in memory and moves it to and from the server.
 * InitialiseDayDefaults reads the pattern name and the defaults row with its breaks, and
 * initialiseFromRow lays that row over the values of a new object; the setters and AddBreak
 * methods then change this copy. SaveDayDefaults runs ValidateDayDefaults first and writes only
 * when it returns no text, then takes back the saved row's Ndx. hoursBlock turns the same state
 * into the plain HoursBlock that GetHours passes to DefaultDayHours.
 */
#include "calendar/shift_day_defaults.h"

#include "calendar/shift_save.h"
#include "calendar/shift_session.h"
#include "data/cls_server_exe.h"
#include "util/prompt_service.h"

#include <QStringList>

namespace osp {

// Both constructors start from the new-object values; this one leaves server_ null until setServer
// is called.
clsShiftDayDefaults::clsShiftDayDefaults() { resetToNew(); }
clsShiftDayDefaults::clsShiftDayDefaults(ClsServerExe* server) : server_(server) { resetToNew(); }

// Leaves server_, dayDate_, planName_ and planId_ alone, which is why initialiseFromRow can set
// the plan name before calling it.
void clsShiftDayDefaults::resetToNew()
{
    breaks_ = std::make_shared<clsSessionBreaks>();
    ndx_ = 0;
    amPmSplit_ = QStringLiteral("13:00");
    dayStartTime_ = QStringLiteral("07:00");
    dayEndTime_ = QStringLiteral("21:00");
    defaultStartTime_ = QStringLiteral("09:00");
    defaultEndTime_ = QStringLiteral("17:30");
    overrideHoursChecked_ = false;
    overrideHours_ = 0.0;
    overrideBreakHoursChecked_ = false;
    overrideAMBreakHours_ = 0.0;
    overridePMBreakHours_ = 0.0;
}

QString clsShiftDayDefaults::DefaultStartTime() const
{
    // The start and end are normalised on read so that the text comparisons in ValidateDayDefaults
    // see midnight as the earliest start and the latest end: "00:00" as an end reads as "24:00",
    // which sorts after "21:00".
    return defaultStartTime_ == QLatin1String("24:00") ? QStringLiteral("00:00") : defaultStartTime_;
}

QString clsShiftDayDefaults::DefaultEndTime() const
{
    return defaultEndTime_ == QLatin1String("00:00") ? QStringLiteral("24:00") : defaultEndTime_;
}

// With no server both reads stay empty, the object is reset and the result is false. A pattern
// with no defaults row still gives true, with Ndx 0.
bool clsShiftDayDefaults::InitialiseDayDefaults(qint32 Shift_Plan_Id)
{
    std::optional<QString> planName;
    std::optional<ShiftDefaultsRow> row;
    if (server_) {
        planName = loadPatternName(*server_, Shift_Plan_Id);
        row = loadDayDefaultsRow(*server_, Shift_Plan_Id, true);
    }
    // An empty plan name is passed as none, so planName_ keeps its previous value; a failed row
    // read falls back to a default-built row.
    initialiseFromRow(Shift_Plan_Id, planName && !planName->isEmpty() ? planName : std::nullopt,
                      row ? *row : ShiftDefaultsRow());
    return planName.has_value() && row.has_value();
}

void clsShiftDayDefaults::initialiseFromRow(qint32 Shift_Plan_Id, const std::optional<QString>& planName,
                                            const ShiftDefaultsRow& row)
{
    if (planName) {
        planName_ = *planName;
        // planId_ is taken here only with a name, and again below whenever a row exists.
        planId_ = Shift_Plan_Id;
    }
    resetToNew();
    // No stored row: the object keeps the new-object values and an empty break list.
    if (row.Ndx == 0)
        return;
    planId_ = Shift_Plan_Id;
    // Columns left empty keep the values of a new object.
    auto take = [](QString& target, const QString& stored) {
        if (!stored.isEmpty())
            target = stored;
    };
    take(amPmSplit_, row.amPmSplit);
    take(defaultStartTime_, row.defaultStart);
    take(defaultEndTime_, row.defaultEnd);
    take(dayStartTime_, row.dayStart);
    take(dayEndTime_, row.dayEnd);
    ndx_ = row.Ndx;
    overrideHours_ = row.overrides.overrideHours;
    overrideAMBreakHours_ = row.overrides.overrideAMBreakHours;
    overridePMBreakHours_ = row.overrides.overridePMBreakHours;
    overrideHoursChecked_ = row.overrides.overrideHoursChecked;
    overrideBreakHoursChecked_ = row.overrides.overrideBreakHoursChecked;
    // The breaks go into the fresh container made by resetToNew, tagged as DefaultDay breaks owned
    // by this row's Ndx and the current dayDate_.
    addLoadedBreaks(server_, *breaks_, row.breaks, SessionType::DefaultDay, 0, ndx_, dayDate_);
}

// Replaces the container instead of emptying it, so anyone still holding the pointer from
// DefaultBreaks() keeps the old list.
void clsShiftDayDefaults::ClearBreaks() { breaks_ = std::make_shared<clsSessionBreaks>(); }

SessionBreakPtr clsShiftDayDefaults::AddBreakByID(const Value& BreakTypeId, const QString& BreakStartTime,
                                                  const QString& BreakEndTime, qint32 BreakNdx, bool ReduceHours)
{
    // The break carries ndx_ as its owner, which is 0 while the defaults have never been saved.
    SessionBreakPtr b = makeBreak(server_, BreakTypeId, BreakStartTime, BreakEndTime, BreakNdx, ReduceHours,
                                  SessionType::DefaultDay);
    b->setDefaultID(ndx_);
    b->setSessionDate(dayDate_);
    return breaks_->Add(b);
}

SessionBreakPtr clsShiftDayDefaults::AddBreakByName(const QString& BreakTypeName, const QString& BreakStartTime,
                                                    const QString& BreakEndTime, qint32 BreakNdx, bool ReduceHours)
{
    // Without a server, or when the name is not found, the id is 0 and nothing is added; the
    // caller gets null.
    const qint32 id = server_ ? breakTypeIdByName(*server_, BreakTypeName) : 0;
    if (id == 0)
        return nullptr;
    return AddBreakByID(Value(int(id)), BreakStartTime, BreakEndTime, BreakNdx, ReduceHours);
}

QString clsShiftDayDefaults::ValidateDayDefaults() const
{
    const QString start = DefaultStartTime();
    const QString end = DefaultEndTime();
    QStringList items;
    // These are text comparisons, which order "HH:MM" times correctly: "09:00" < "07:00" is false,
    // so a 09:00 default start inside a 07:00 day adds no item. Any empty time skips its check.
    if (!start.isEmpty() && !dayStartTime_.isEmpty() && start < dayStartTime_)
        items << QStringLiteral(" - The default start time must be the same as, or later, than the day start time.");
    if (!end.isEmpty() && !dayEndTime_.isEmpty() && end > dayEndTime_)
        items << QStringLiteral(" - The default end time must be before, or the same as, the day end time.");
    for (const SessionBreakPtr& b : *breaks_) {
        // Each break gives at most one item: when it starts too early its end is not checked.
        if (!b->BreakStartTime().isEmpty() && !start.isEmpty() && b->BreakStartTime() < start)
            items << QStringLiteral(" - The break '") + b->BreakTypeName()
                         + QStringLiteral("' starts before the default start time.");
        else if (!b->BreakEndTime().isEmpty() && !end.isEmpty() && b->BreakEndTime() > end)
            items << QStringLiteral(" - The break '") + b->BreakTypeName()
                         + QStringLiteral("' ends after the default end time.");
    }
    if (items.isEmpty())
        return QString();
    // Example with one item: the heading, two carriage returns, then " - The default end time must
    // be before...", further items each after one carriage return.
    return QStringLiteral("The following items need to be addressed before saving: ") + QStringLiteral("\r\r")
        + items.join(QLatin1Char('\r'));
}

bool clsShiftDayDefaults::SaveDayDefaults()
{
    // Validation runs before the server check, so invalid values are reported even when there is
    // no server.
    const QString problems = ValidateDayDefaults();
    if (!problems.isEmpty()) {
        promptService().MsgBox(problems, vbInformation, QStringLiteral("Validate Defaults"));
        return false;
    }
    ShiftRowSave save;
    save.table = QStringLiteral("REF_SHIFT_DAY_DEFAULTS");
    save.breakTable = QStringLiteral("REF_SHIFT_DEFAULT_BREAKS");
    save.breakOwnerColumn = QStringLiteral("Default_Id");
    save.ndx = ndx_;
    save.breaks = breaks_.get();
    // The lambda captures this object by reference and writes the normalised start and end, not
    // the held texts.
    save.writeRow = [&](Recordset& rs) {
        rs.setValue(QStringLiteral("Plan_Id"), Value(int(planId_)));
        rs.setValue(QStringLiteral("AM_PM_Split"), Value(amPmSplit_));
        rs.setValue(QStringLiteral("Default_Start_Time"), Value(DefaultStartTime()));
        rs.setValue(QStringLiteral("Default_End_Time"), Value(DefaultEndTime()));
        rs.setValue(QStringLiteral("Day_Start_Time"), Value(dayStartTime_));
        rs.setValue(QStringLiteral("Day_End_Time"), Value(dayEndTime_));
        writeOverrideColumns(rs, overrideHours_, overrideHoursChecked_, overrideAMBreakHours_,
                             overridePMBreakHours_, overrideBreakHoursChecked_);
    };
    if (!server_)
        return false;
    // The host's answer stays True/False; the server's lastError keeps the reason.
    const Result<qint32> saved = saveShiftRowWithBreaks(*server_, save);
    if (!saved)
        return false;
    // Later saves pass this id as save.ndx, and new breaks added through AddBreakByID are owned by
    // it.
    ndx_ = saved.value();
    return true;
}

bool clsShiftDayDefaults::DeleteDayDefaults()
{
    // False without a server or when the delete does not succeed; ndx_ keeps its value either way.
    return server_
        && deleteShiftRowWithBreaks(*server_, QStringLiteral("REF_SHIFT_DAY_DEFAULTS"), QStringLiteral("REF_SHIFT_DEFAULT_BREAKS"),
                                    QStringLiteral("Default_Id"), ndx_)
               .ok();
}

// The block copies the normalised times, the override fields and every break's times and flag, in
// the order the container holds them.
HoursBlock clsShiftDayDefaults::hoursBlock() const
{
    HoursBlock block;
    block.start = DefaultStartTime();
    block.end = DefaultEndTime();
    block.overrideHoursChecked = overrideHoursChecked_;
    block.overrideHours = overrideHours_;
    block.overrideBreakHoursChecked = overrideBreakHoursChecked_;
    block.overrideAMBreakHours = overrideAMBreakHours_;
    block.overridePMBreakHours = overridePMBreakHours_;
    for (const SessionBreakPtr& b : *breaks_)
        block.breaks.push_back({b->BreakStartTime(), b->BreakEndTime(), b->ReduceHours()});
    return block;
}

QString clsShiftDayDefaults::GetHours(const QString& StartTime, const QString& EndTime, AMorPM HalfDayType) const
{
    // The window is measured against this object's own AM/PM split.
    return DefaultDayHours(hoursBlock(), amPmSplit_, StartTime, EndTime, HalfDayType);
}

bool HasDayDefaults(ClsServerExe& server, qint32 patternId)
{
    // A failed read counts the same as a pattern with no row.
    const Result<RecordsetPtr> rs =
        server.fetch(QStringLiteral("SELECT Ndx FROM REF_SHIFT_DAY_DEFAULTS WHERE Plan_Id = ?"), {Value(int(patternId))});
    return rs && !rs.value()->EOF_();
}

} // namespace osp

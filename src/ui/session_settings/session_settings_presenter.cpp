/*
 * Backs the session settings window, either for a plan's default day or for one date's work
 * sessions, which are a plan's or an employee's override sessions. open() must run first: it reads
 * the break types, then the day defaults or the date's sessions. It shows them one page at a time
 * as a SessionPageEntry. Page 0 is a new record being entered; pages 1 to the count are stored
 * sessions. The checked... helpers normalise typed times, and the totals are worked out from the
 * entry. save and deletePage write through the shift classes, then reload so the page shows what
 * was stored. wrote_ records that something changed, and closeRequested_ asks the window to close.
 */
#include "ui/session_settings/session_settings_presenter.h"
#include "facade/module_state.h"

#include "calendar/hours_text.h"
#include "calendar/working_calendar.h"
#include "data/cls_server_exe.h"
#include "data/transaction_guard.h"
#include "util/prompt_service.h"
#include "util/time_text.h"

#include <QLocale>
#include <algorithm>

namespace osp::ui {

// Message and title texts for promptService; a \r in them starts a new line.
const QString SessionSettingsPresenter::kOverlapMessage =
    QStringLiteral("One or more breaks overlap.\rPlease ensure that no overlaps exist before saving.");
const QString SessionSettingsPresenter::kOverlapTitle = QStringLiteral("Overlapping Breaks");
const QString SessionSettingsPresenter::kSplitMessage =
    QStringLiteral("AM/PM split must be a valid time > 00:00 and < 24:00.");
const QString SessionSettingsPresenter::kDayStartMessage = QStringLiteral("Please enter a valid day start time.");
const QString SessionSettingsPresenter::kDayEndMessage = QStringLiteral("Please enter a valid day end time.");
const QString SessionSettingsPresenter::kDeleteDefaultMessage = QStringLiteral(
    "Removing the default day settings will cause absence calculations to use employee basic hours for all employees "
    "currently assigned to this pattern.\r\rAre you sure you want to continue?");
const QString SessionSettingsPresenter::kDeleteDefaultTitle = QStringLiteral("Delete default day?");
// Deleting a session used to happen without a word; it now asks first.
const QString SessionSettingsPresenter::kDeleteSessionMessage =
    QStringLiteral("The selected session and its breaks will be deleted.\r\rAre you sure you want to continue?");
const QString SessionSettingsPresenter::kDeleteSessionTitle = QStringLiteral("Delete Session?");
const QString SessionSettingsPresenter::kSaveFailed =
    QStringLiteral("The session could not be saved. Nothing has been changed.");

// The default day is always edited in place (mode 1) and has no date.
SessionSettingsRequest SessionSettingsRequest::dayDefault(qint32 planId)
{
    SessionSettingsRequest r;
    r.formMode = FormMode::EditExisting;
    r.planId = planId;
    r.shiftSessionType = SessionType::DefaultDay;
    r.mode = 1;
    return r;
}

SessionSettingsRequest SessionSettingsRequest::patternSession(qint32 planId, OADate date, const QString& sessionTime)
{
    SessionSettingsRequest r;
    r.formMode = FormMode::AddNew;
    r.planId = planId;
    r.dayDate = date;
    r.shiftSessionType = SessionType::Session;
    // A session time means editing the session that starts then (mode 1); without one, a new
    // session is added (mode 0).
    r.mode = sessionTime.isEmpty() ? 0 : 1;
    r.sessionTime = sessionTime;
    return r;
}

SessionSettingsRequest SessionSettingsRequest::overrideSession(qint32 masterId, const QString& employeeName,
                                                               OADate date, qint32 planId, const QString& sessionTime)
{
    SessionSettingsRequest r;
    r.formMode = FormMode::AddNew;
    r.planId = planId;
    r.masterId = masterId;
    r.employeeName = employeeName;
    r.dayDate = date;
    r.shiftSessionType = SessionType::OverrideSession;
    // Same modes as a pattern session; masterId picks the employee whose override sessions are
    // read.
    r.mode = sessionTime.isEmpty() ? 0 : 1;
    r.sessionTime = sessionTime;
    return r;
}

namespace {

// Minutes of the day of "HH:MM" ("24:00" is 1440); -1 for anything else.
int minutesOf(const QString& hhmm)
{
    // ReadTimeText gives "HH:MM", so hours are its first two characters and minutes characters 3
    // and 4: "07:30" gives 7*60+30 = 450.
    QString read;
    if (!ReadTimeText(hhmm.trimmed(), &read))
        return -1;
    const int hours = read.left(2).toInt();
    const int minutes = read.mid(3, 2).toInt();
    return hours * 60 + minutes;
}

// An h.mm hours number as the fields show it: 7.30 -> "07:30".
QString hoursField(double hmm)
{
    // 7.3 becomes "7.30", then "7:30", and is read as "07:30". Text ReadTimeText refuses shows as
    // "00:00".
    QString text = QString::number(hmm, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(':'));
    QString read;
    return ReadTimeText(text, &read) ? read : QStringLiteral("00:00");
}

// A field's hours as the stored h.mm number: "07:30" -> 7.30.
double hoursNumber(const QString& field)
{
    return QString(field).replace(QLatin1Char(':'), QLatin1Char('.')).toDouble();
}

int spanMinutes(const QString& start, const QString& end)
{
    const int a = minutesOf(start);
    const int b = minutesOf(end);
    // Gives 0 when either time is unreadable or the end is before the start; a span never wraps
    // past midnight. 09:00 to 17:30 gives 510.
    return a < 0 || b < 0 || b < a ? 0 : b - a;
}

QString minutesText(int minutes)
{
    // Negative minutes count as 0; minutes become decimal hours for HoursToText, so 510 is passed
    // as 8.5.
    return HoursToText(double(std::max(minutes, 0)) / 60.0);
}

// ValidateTimeText's normalising (with its message for bad text).
QString normalised(const QString& typed)
{
    QString text = typed.trimmed();
    return ValidateTimeText(text);
}

template <class Breaks> std::vector<SessionBreakEntry> breakEntries(const Breaks& breaks)
{
    std::vector<SessionBreakEntry> out;
    // Each stored break becomes a grid row with formatted times, its Ndx and its reduce-hours
    // flag.
    for (const SessionBreakPtr& b : breaks)
        out.push_back({b->BreakTypeName(), FormatTimeText(Value(b->BreakStartTime())),
                       FormatTimeText(Value(b->BreakEndTime())), b->Ndx(), b->ReduceHours()});
    return out;
}

} // namespace

SessionSettingsPresenter::SessionSettingsPresenter(const SessionSettingsRequest& request) : request_(request) {}

bool SessionSettingsPresenter::open()
{
    page_ = 0;
    requestedPage_ = 0;
    // Both reads run even when the first fails, so the page is filled either way; the result is
    // true only when both succeed.
    const bool typesRead = loadBreakTypes();
    const bool read = reload();
    return typesRead && read;
}

bool SessionSettingsPresenter::reload()
{
    const bool read = isDayDefaultMode() ? loadDayDefault() : loadSessions();
    // Editing mode holds only on the new-record page.
    editing_ = page_ == 0;
    return read;
}

ClsServerExe* SessionSettingsPresenter::server() const { return &SessionOf(request_.module).server(); }

bool SessionSettingsPresenter::loadBreakTypes()
{
    breakTypes_.clear();
    ClsServerExe* db = server();
    if (!db)
        return false;
    RecordsetPtr rs = db->FetchSQL(QStringLiteral(
        "SELECT Break_Type, Default_Start_Time, Default_End_Time, Reduce_Hours FROM REF_SHIFT_BREAK_TYPES"));
    if (!rs)
        return false;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
        breakTypes_.push_back({rs->value(QStringLiteral("Break_Type")).toString(),
                               FormatTimeText(rs->value(QStringLiteral("Default_Start_Time"))),
                               FormatTimeText(rs->value(QStringLiteral("Default_End_Time"))),
                               rs->value(QStringLiteral("Reduce_Hours")).flag()});
    // Sorted by name ignoring case; names that compare equal keep their table order.
    std::stable_sort(breakTypes_.begin(), breakTypes_.end(), [](const BreakTypeChoice& a, const BreakTypeChoice& b) {
        return a.breakType.compare(b.breakType, Qt::CaseInsensitive) < 0;
    });
    return true;
}

SessionBreakEntry SessionSettingsPresenter::breakOfType(const QString& breakType) const
{
    // The match on the type name is exact. An unknown type gets 00:00 to 00:00 and does not reduce
    // hours.
    for (const BreakTypeChoice& t : breakTypes_)
        if (t.breakType == breakType)
            return {t.breakType, t.startTime, t.endTime, 0, t.reduceHours};
    return {breakType, QStringLiteral("00:00"), QStringLiteral("00:00"), 0, false};
}

bool SessionSettingsPresenter::loadDayDefault()
{
    defaults_ = std::make_unique<clsShiftDayDefaults>(server());
    // The plan id is set after the read, so it is held even when the plan has no stored defaults.
    const bool read = defaults_->InitialiseDayDefaults(request_.planId);
    defaults_->setShiftPlanId(request_.planId);
    SessionPageEntry e;
    e.name = defaults_->ShiftPlanName();
    // Stored text that is empty leaves the field as it was, so day start and end stay 00:00 and
    // 24:00 unless stored.
    auto take = [](QString& field, const QString& stored) {
        if (!stored.isEmpty())
            field = FormatTimeText(Value(stored));
    };
    take(e.ampmSplit, defaults_->AMPMSplit());
    take(e.startTime, defaults_->DefaultStartTime());
    take(e.endTime, defaults_->DefaultEndTime());
    e.dayStartTime = QStringLiteral("00:00");
    e.dayEndTime = QStringLiteral("24:00");
    take(e.dayStartTime, defaults_->DayStartTime());
    take(e.dayEndTime, defaults_->DayEndTime());
    e.overrideHoursChecked = defaults_->OverrideHoursChecked();
    // Checked, the field shows the stored override hours; unchecked, the clock span from start to
    // end.
    e.overrideHours = e.overrideHoursChecked ? hoursField(defaults_->OverrideHours()) : clockHours(e);
    e.overrideBreakHoursChecked = defaults_->OverrideBreakHoursChecked();
    e.amBreakHours = hoursField(defaults_->OverrideAMBreakHours());
    e.pmBreakHours = hoursField(defaults_->OverridePMBreakHours());
    e.breaks = breakEntries(*defaults_->DefaultBreaks());
    entry_ = e;
    // A nonzero Ndx means stored defaults exist, shown as page 1; otherwise page 0, a new record.
    page_ = defaults_->Ndx() != 0 ? 1 : 0;
    return read;
}

bool SessionSettingsPresenter::loadSessions()
{
    sessions_ = std::make_unique<clsShiftSessions>(server());
    // The master id is passed only for override sessions, 0 otherwise.
    const bool read = sessions_->InitialiseSessions(request_.dayDate, request_.planId, request_.shiftSessionType,
                                                    isOverride() ? request_.masterId : 0);
    SessionPageEntry e;
    e.name = isOverride() ? request_.employeeName : sessions_->ShiftPlanName();
    if (!sessions_->AMPMSplit().isEmpty())
        e.ampmSplit = FormatTimeText(Value(sessions_->AMPMSplit()));
    e.overrideHours = clockHours(e);
    entry_ = e;
    page_ = 0;
    const int count = sessions_->Count();
    // In edit mode, a page is chosen in this order: a requestedPage_ in range, set by save or
    // delete; else the session starting at the requested time; else the last one. With 3 sessions
    // and "13:00" matching item 2, page 2 shows; with no match, page 3. In add mode the page stays
    // 0.
    if (count > 0 && request_.mode == 1) {
        int page = 0;
        if (requestedPage_ > 0 && requestedPage_ <= count) {
            page = requestedPage_;
        } else if (!request_.sessionTime.isEmpty()) {
            const QString wanted = FormatTimeText(Value(request_.sessionTime));
            for (int i = 1; i <= count && page == 0; ++i)
                if (FormatTimeText(Value(sessions_->Item(i)->SessionStartTime())) == wanted)
                    page = i;
        }
        showPage(page > 0 ? page : count);
    }
    // Cleared so a requested page applies to one reload only.
    requestedPage_ = 0;
    return read;
}

void SessionSettingsPresenter::showPage(int page)
{
    // A page out of range is ignored and the current page stays.
    if (!sessions_ || page < 1 || page > sessions_->Count())
        return;
    const ShiftSessionPtr s = sessions_->Item(page);
    // Starts from the loaded entry, so the name and AM/PM split carry over to every page.
    SessionPageEntry e = entry_;
    e.startTime = FormatTimeText(Value(s->SessionStartTime()));
    e.endTime = FormatTimeText(Value(s->SessionEndTime()));
    e.overrideHoursChecked = s->OverrideHoursChecked();
    e.overrideHours = e.overrideHoursChecked ? hoursField(s->OverrideHours()) : clockHours(e);
    e.overrideBreakHoursChecked = s->OverrideBreakHoursChecked();
    e.amBreakHours = hoursField(s->OverrideAMBreakHours());
    e.pmBreakHours = hoursField(s->OverridePMBreakHours());
    e.breaks = breakEntries(*s->SessionBreaks());
    entry_ = e;
    page_ = page;
    editing_ = false;
}

QString SessionSettingsPresenter::windowTitle() const
{
    if (isDayDefaultMode())
        return QStringLiteral("Edit Default Day Settings");
    if (isOverride())
        return request_.mode == 1 ? QStringLiteral("Edit an Override Session") : QStringLiteral("Add an Override Session");
    return request_.mode == 1 ? QStringLiteral("Edit a Work Session") : QStringLiteral("Add a new Work Session");
}

QString SessionSettingsPresenter::nameLabel() const
{
    return isOverride() ? QStringLiteral("Employee Name") : QStringLiteral("Plan Name");
}

QString SessionSettingsPresenter::startCaption() const
{
    return isDayDefaultMode() ? QStringLiteral(" Default Session Start Time") : QStringLiteral(" Session Start Time");
}

QString SessionSettingsPresenter::endCaption() const
{
    return isDayDefaultMode() ? QStringLiteral(" Default Session End Time") : QStringLiteral(" Session End Time");
}

QString SessionSettingsPresenter::dateText() const
{
    // The C locale gives English month and weekday names whatever the system locale; the date ends
    // in a space.
    return QLocale::c().toString(request_.dayDate.toQDate(), QStringLiteral("dd MMM yyyy")) + QLatin1Char(' ');
}

QString SessionSettingsPresenter::weekdayText() const
{
    return QLocale::c().toString(request_.dayDate.toQDate(), QStringLiteral("dddd"));
}

int SessionSettingsPresenter::pageCount() const
{
    if (isDayDefaultMode())
        return defaults_ && defaults_->Ndx() != 0 ? 1 : 0;
    return sessions_ ? sessions_->Count() : 0;
}

QString SessionSettingsPresenter::recordCaption() const
{
    // Page 2 of 3 reads "2 of 3"; page 0 reads "New Record".
    return page_ > 0 ? QStringLiteral("%1 of %2").arg(page_).arg(pageCount()) : QStringLiteral("New Record");
}

// Adding is only possible from a stored session page, never on the default day.
bool SessionSettingsPresenter::canAddPage() const { return !isDayDefaultMode() && page_ > 0; }
bool SessionSettingsPresenter::canDeletePage() const { return page_ > 0; }
bool SessionSettingsPresenter::canPrevious() const { return page_ > 1; }
// Not on the new-record page and not on the last stored one.
bool SessionSettingsPresenter::canNext() const { return page_ > 0 && page_ < pageCount(); }

QString SessionSettingsPresenter::checkedSplit(const QString& typed)
{
    QString text = typed.trimmed();
    QString read;
    // A dot is read as the separator, so "12.30" gives "12:30". Empty text, unreadable text and
    // 24:00 bring a message and give "00:00".
    if (text.isEmpty() || !ReadTimeText(QString(text).replace(QLatin1Char('.'), QLatin1Char(':')), &read) ||
        read == QStringLiteral("24:00")) {
        promptService().MsgBox(kSplitMessage, vbOKOnly + vbInformation, QStringLiteral("Invalid Time"));
        return QStringLiteral("00:00");
    }
    return read;
}

std::optional<QString> SessionSettingsPresenter::checkedDayStart(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        promptService().MsgBox(kDayStartMessage, vbOKOnly + vbInformation, QString());
        return std::nullopt;
    }
    const QString read = normalised(text);
    // Empty text brings a message and gives no value. Otherwise a day start of 24:00 becomes
    // 00:00, and the day end below maps 00:00 to 24:00, so a whole day reads 00:00 to 24:00.
    return read == QStringLiteral("24:00") ? QStringLiteral("00:00") : read;
}

std::optional<QString> SessionSettingsPresenter::checkedDayEnd(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        promptService().MsgBox(kDayEndMessage, vbOKOnly + vbInformation, QString());
        return std::nullopt;
    }
    const QString read = normalised(text);
    return read == QStringLiteral("00:00") ? QStringLiteral("24:00") : read;
}

QString SessionSettingsPresenter::checkedSessionStart(const QString& typed)
{
    // A blank start means midnight at the day's start; a blank end below means 24:00.
    if (typed.trimmed().isEmpty())
        return QStringLiteral("00:00");
    const QString read = normalised(typed);
    return read == QStringLiteral("24:00") ? QStringLiteral("00:00") : read;
}

QString SessionSettingsPresenter::checkedSessionEnd(const QString& typed)
{
    if (typed.trimmed().isEmpty())
        return QStringLiteral("24:00");
    const QString read = normalised(typed);
    return read == QStringLiteral("00:00") ? QStringLiteral("24:00") : read;
}

QString SessionSettingsPresenter::checkedHours(const QString& typed)
{
    // Blank hours are 00:00.
    return typed.trimmed().isEmpty() ? QStringLiteral("00:00") : normalised(typed);
}

QString SessionSettingsPresenter::checkedBreakStart(const QString& typed)
{
    // Breaks start under the same rules as sessions.
    return checkedSessionStart(typed);
}

QString SessionSettingsPresenter::checkedBreakEnd(const QString& typed)
{
    // Unlike a session end, a blank break end is 00:00; a typed 00:00 still becomes 24:00.
    if (typed.trimmed().isEmpty())
        return QStringLiteral("00:00");
    const QString read = normalised(typed);
    return read == QStringLiteral("00:00") ? QStringLiteral("24:00") : read;
}

QString SessionSettingsPresenter::clockHours(const SessionPageEntry& entry)
{
    return minutesText(spanMinutes(entry.startTime, entry.endTime));
}

QString SessionSettingsPresenter::workTotal(const SessionPageEntry& entry)
{
    // Checked and readable, the override hours give the total: "07:30" is 450 minutes, passed as
    // 7.5. Otherwise the clock span is used.
    if (entry.overrideHoursChecked && minutesOf(entry.overrideHours) >= 0)
        return minutesText(minutesOf(entry.overrideHours));
    return clockHours(entry);
}

QString SessionSettingsPresenter::breakTotal(const SessionPageEntry& entry)
{
    // Overridden break hours are AM plus PM, with unreadable text counting 0. Otherwise only the
    // breaks that reduce hours are summed: 12:00–12:30 reducing and 15:00–15:15 not give 30
    // minutes.
    if (entry.overrideBreakHoursChecked)
        return minutesText(std::max(minutesOf(entry.amBreakHours), 0) + std::max(minutesOf(entry.pmBreakHours), 0));
    int minutes = 0;
    for (const SessionBreakEntry& b : entry.breaks)
        if (b.reduceHours)
            minutes += spanMinutes(b.startTime, b.endTime);
    return minutesText(minutes);
}

template <class Owner> bool SessionSettingsPresenter::fillBreaks(Owner& owner, const SessionPageEntry& entry)
{
    // The owner's breaks are cleared first, so what is saved is exactly the grid's typed rows. The
    // result is always true.
    owner.ClearBreaks();
    for (const SessionBreakEntry& b : entry.breaks) {
        if (b.breakType.trimmed().isEmpty())
            continue; // a grid row left without a type is no break
        owner.AddBreakByName(b.breakType, b.startTime, b.endTime, b.ndx, b.reduceHours);
    }
    return true;
}

bool SessionSettingsPresenter::save(const SessionPageEntry& entry)
{
    return isDayDefaultMode() ? saveDayDefault(entry) : saveSession(entry);
}

bool SessionSettingsPresenter::saveDayDefault(const SessionPageEntry& entry)
{
    if (!defaults_)
        return false;
    clsShiftDayDefaults& d = *defaults_;
    // Every field goes into the held defaults before the breaks are checked; when the check fails,
    // they keep these values unsaved.
    d.setShiftPlanId(request_.planId);
    d.setAMPMSplit(entry.ampmSplit);
    d.setDefaultStartTime(entry.startTime);
    d.setDefaultEndTime(entry.endTime);
    d.setDayStartTime(entry.dayStartTime);
    d.setDayEndTime(entry.dayEndTime);
    d.setOverrideHoursChecked(entry.overrideHoursChecked);
    d.setOverrideBreakHoursChecked(entry.overrideBreakHoursChecked);
    d.setOverrideHours(hoursNumber(entry.overrideHours));
    d.setOverrideAMBreakHours(hoursNumber(entry.amBreakHours));
    d.setOverridePMBreakHours(hoursNumber(entry.pmBreakHours));
    fillBreaks(d, entry);
    // Overlapping breaks bring a message, and nothing is written.
    if (!d.DefaultBreaks()->ValidateBreaks()) {
        promptService().MsgBox(kOverlapMessage, vbOKOnly + vbInformation, kOverlapTitle);
        return false;
    }
    if (!d.SaveDayDefaults())
        return false;
    wrote_ = true;
    // Rereads from the database so the page shows what was stored.
    reload();
    return true;
}

bool SessionSettingsPresenter::storeSplit(const QString& split)
{
    ClsServerExe* db = server();
    if (!db)
        return false;
    const Value day(OADate(double(request_.dayDate.day())));
    const QString ok = QStringLiteral("Success");
    // For an override, the employee's row for the date is inserted with Type 2 and the split when
    // it is missing, and otherwise updated. For a plan, the plan's row for the date is updated,
    // never inserted. A step succeeds only when ExecuteSQL returns "Success".
    if (isOverride()) {
        RecordsetPtr rs = db->FetchSQL(
            QStringLiteral("SELECT Ndx FROM REF_SHIFT_PERSON_DAYS WHERE WhichDate = ? AND Master_Id = ?"),
            {day, Value(int(request_.masterId))});
        if (!rs)
            return false;
        if (rs->EOF_())
            return db->ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_PERSON_DAYS (Master_Id, WhichDate, Type, "
                                                 "AM_PM_Split) VALUES (?, ?, 2, ?)"),
                                  {Value(int(request_.masterId)), day, Value(split)}) == ok;
        return db->ExecuteSQL(QStringLiteral("UPDATE REF_SHIFT_PERSON_DAYS SET Type = 2, AM_PM_Split = ? "
                                             "WHERE WhichDate = ? AND Master_Id = ?"),
                              {Value(split), day, Value(int(request_.masterId))}) == ok;
    }
    return db->ExecuteSQL(
               QStringLiteral("UPDATE REF_SHIFT_DAYS SET AM_PM_Split = ? WHERE WhichDate = ? AND Plan_Name = ?"),
               {Value(split), day, Value(sessions_->ShiftPlanName())}) == ok;
}

bool SessionSettingsPresenter::saveSession(const SessionPageEntry& entry)
{
    ClsServerExe* db = server();
    if (!sessions_ || !db)
        return false;
    ShiftSessionPtr session;
    bool added = false;
    // A stored page edits its session; page 0 appends a new session to the held collection.
    if (page_ > 0) {
        session = sessions_->Item(page_);
    } else {
        session = sessions_->Add(std::make_shared<clsShiftSession>());
        added = true;
    }
    if (!session)
        return false;
    // A refused save leaves the held sessions as they were read.
    auto dropNew = [&] {
        if (added)
            sessions_->Remove(sessions_->Count());
    };
    if (isOverride()) {
        // Override sessions carry no plan id or name; plan sessions take the request's plan id and
        // the collection's plan name.
        sessions_->setShiftPlanId(0);
        session->setShiftPlanId(0);
        session->setShiftPlanName(QString());
    } else {
        session->setShiftPlanId(request_.planId);
        session->setShiftPlanName(sessions_->ShiftPlanName());
    }
    session->setSessionStartTime(entry.startTime);
    session->setSessionEndTime(entry.endTime);
    session->setSessionDate(request_.dayDate);
    session->setOverrideHoursChecked(entry.overrideHoursChecked);
    session->setOverrideBreakHoursChecked(entry.overrideBreakHoursChecked);
    // Blank override fields leave the session's present values unchanged.
    if (!entry.overrideHours.trimmed().isEmpty())
        session->setOverrideHours(hoursNumber(entry.overrideHours));
    if (!entry.amBreakHours.trimmed().isEmpty())
        session->setOverrideAMBreakHours(hoursNumber(entry.amBreakHours));
    if (!entry.pmBreakHours.trimmed().isEmpty())
        session->setOverridePMBreakHours(hoursNumber(entry.pmBreakHours));
    session->setShiftSessionType(request_.shiftSessionType);
    fillBreaks(*session, entry);
    if (!session->SessionBreaks()->ValidateBreaks()) {
        promptService().MsgBox(kOverlapMessage, vbOKOnly + vbInformation, kOverlapTitle);
        dropNew();
        return false;
    }
    // An empty result from ValidateSession means it found no problem.
    const bool valid = session->ValidateSession().isEmpty();
    // The session, its breaks and the date's split together, or nothing.
    TransactionGuard transaction(*db);
    // Each step runs only after the one before succeeds, and commit is reached only when the
    // session and the split are both written.
    const bool written = transaction.isOpen() && session->SaveSession() && storeSplit(entry.ampmSplit) &&
                         transaction.commit();
    if (!written) {
        if (valid) // SaveSession told the user of a refused session itself
            promptService().MsgBox(kSaveFailed, vbOKOnly + vbInformation, QString());
        dropNew();
        return false;
    }
    invalidateWorkingCalendar();
    wrote_ = true;
    // Edit mode and the requested page make the reload land on the saved session: a new one is
    // last (2 stored plus 1 added gives page 3), and an edited one keeps its page.
    request_.mode = 1;
    requestedPage_ = added ? sessions_->Count() : page_;
    reload();
    return true;
}

void SessionSettingsPresenter::nextPage()
{
    if (canNext())
        showPage(page_ + 1);
}

void SessionSettingsPresenter::previousPage()
{
    if (canPrevious())
        showPage(page_ - 1);
}

void SessionSettingsPresenter::addPage()
{
    if (!canAddPage())
        return;
    // The new record's start is the shown session's end: after 09:00–12:00, the new session starts
    // at 12:00. Its hours are worked out again from the new times.
    const QString previousEnd = entry_.endTime;
    request_.mode = 0;
    reload();
    entry_.startTime = previousEnd;
    entry_.overrideHours = clockHours(entry_);
}

bool SessionSettingsPresenter::deletePage()
{
    if (!canDeletePage())
        return false;
    if (isDayDefaultMode()) {
        // Deleting the default day asks first and, once done, closes the window, since that mode
        // has no other page.
        if (promptService().MsgBox(kDeleteDefaultMessage, vbYesNo + vbQuestion, kDeleteDefaultTitle) != vbYes)
            return false;
        if (!defaults_->DeleteDayDefaults())
            return false;
        wrote_ = true;
        closeRequested_ = true;
        return true;
    }
    if (promptService().MsgBox(kDeleteSessionMessage, vbYesNo + vbQuestion, kDeleteSessionTitle) != vbYes)
        return false;
    const ShiftSessionPtr session = sessions_->Item(page_);
    if (!session || !session->DeleteSession())
        return false;
    wrote_ = true;
    request_.mode = 1;
    // Caps the page to return to below the held count. A value of 0 or out of range lets the
    // reload fall back to the session at the requested time, then to the last one.
    requestedPage_ = std::min(page_, sessions_->Count() - 1);
    reload();
    // With no sessions left, the window is asked to close.
    if (pageCount() == 0)
        closeRequested_ = true;
    return true;
}

} // namespace osp::ui

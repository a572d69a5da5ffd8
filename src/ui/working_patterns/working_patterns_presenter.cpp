/*
 * Drives the working pattern screen, keeping the selected pattern in memory until save: its flags,
 * working dates, stored and draft sessions, and draft day defaults. open loads the holiday plans
 * and pattern names, fillLists picks a pattern, and loadPattern reads it. Edits such as
 * toggleDate, repeat, the flag setters and acceptName change memory only and mark the presenter
 * pending. While pending, switching pattern or holiday plan, deleting, and reloading the list are
 * refused. save writes the draft in one transaction through writeDraft and reloads, while cancel
 * reloads from the database and drops the drafts.
 */
#include "ui/working_patterns/working_patterns_presenter.h"

#include "calendar/shift_session.h"
#include "calendar/shift_sessions.h"
#include "calendar/working_calendar.h"
#include "calendar/working_pattern_id.h"
#include "data/cls_server_exe.h"
#include "data/transaction_guard.h"
#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "ui/working_patterns/pattern_day_styles.h"
#include "util/generic_functions.h"
#include "util/prompt_service.h"

#include <QDate>
#include <QSqlDatabase>

namespace osp::ui {

const QString WorkingPatternsPresenter::kCaption = QStringLiteral("Working Pattern Definition");
const QString WorkingPatternsPresenter::kSelectPlanInfo = QStringLiteral(
    "Please select a shift plan from the 'Plan Name' drop down above or click 'Create New Plan'  to start a  new "
    "shift plan.");
const QString WorkingPatternsPresenter::kNoPlanInfo =
    QStringLiteral("Either select an existing plan from the dropdown or create a new plan.");
const QString WorkingPatternsPresenter::kNoDefaultsLabel = QStringLiteral("No day default settings configured");
const QString WorkingPatternsPresenter::kNewPatternTitle = QStringLiteral("New Working Pattern");
const QString WorkingPatternsPresenter::kNewPatternPrompt =
    QStringLiteral("Please enter a name for the new Working Pattern.");
const QString WorkingPatternsPresenter::kSelectToCopy = QStringLiteral("Please select an existing plan to copy.");
const QString WorkingPatternsPresenter::kSessionsExist =
    QStringLiteral("Manually entered work sessions exist on the selected date.\rIf you continue the sessions will be "
                   "deleted.\r\rAre you sure you want to continue?");
const QString WorkingPatternsPresenter::kSessionsExistTitle = QStringLiteral("Sessions Exist");
const QString WorkingPatternsPresenter::kRemoveDefault = QStringLiteral(
    "At least one plan must be configured as default.\rSet another plan as default to override this setting.");
const QString WorkingPatternsPresenter::kRemoveDefaultTitle = QStringLiteral("Remove Default Setting");
const QString WorkingPatternsPresenter::kInUse = QStringLiteral(
    "Veltrax was unable to delete the pattern.\r\rEmployees are referencing the selected working pattern.");
const QString WorkingPatternsPresenter::kDeleteQuestion =
    QStringLiteral("Are you sure you want to delete the selected plan?");
const QString WorkingPatternsPresenter::kDeleteTitle = QStringLiteral("Delete working Pattern");
const QString WorkingPatternsPresenter::kZeptalChanged = QStringLiteral(
    "Please ensure that the changes you have made are reflected in\rthe corresponding working pattern on Zeptal.");
const QString WorkingPatternsPresenter::kZeptalCreated =
    QStringLiteral("Please ensure that a corresponding working pattern has been created on Zeptal.");
const QString WorkingPatternsPresenter::kOverrideDefault = QStringLiteral(
    "Adding a session will override the day default configured for the selected day.\r\rDo you wish to proceed?");
const QString WorkingPatternsPresenter::kOverrideDefaultTitle = QStringLiteral("Override Day Default?");
const QString WorkingPatternsPresenter::kSelectPattern = QStringLiteral("Please select a working pattern.");
// Not one of the screen's old texts: a save the database refused is still told.
const QString WorkingPatternsPresenter::kSaveFailed =
    QStringLiteral("The working pattern could not be saved. Nothing has been changed.");

namespace {

// Kept at namespace scope, so the show-hidden choice is shared by every presenter and lasts for
// the whole process.
bool showHidden = false;
// execute counts a statement as done only when ExecuteSQL returns exactly this text.
const QString kOk = QStringLiteral("Success");

Value dayValue(long day) { return Value(OADate(double(day))); }

// Dates are compared as a range of one day, whatever time part a stored date carries.
QString onDay(const QString& column) { return QStringLiteral("%1 >= ? AND %1 < ?").arg(column); }
// Binds the two placeholders of onDay. Example: day 45000 binds 45000 and 45001, so a stored
// 45000.75 still matches.
QList<Value> dayRange(long day) { return {dayValue(day), dayValue(day + 1)}; }

// Bounds wide enough for loadSessionRows to read every session of the pattern.
OADate firstDate() { return OADate::fromQDate(QDate(1900, 1, 1)); }
OADate lastDate() { return OADate::fromQDate(QDate(2500, 12, 31)); }

void inform(const QString& text, const QString& title)
{
    promptService().MsgBox(text, vbOKOnly + vbInformation, title);
}

} // namespace

WorkingPatternsPresenter::WorkingPatternsPresenter(OSPModule* module) : module_(module) {}

Session& WorkingPatternsPresenter::session() const { return SessionOf(module_); }

ClsServerExe* WorkingPatternsPresenter::db() const { return &session().server(); }

bool WorkingPatternsPresenter::execute(const QString& sql, const QList<Value>& params) const
{
    return db()->ExecuteSQL(sql, params) == kOk;
}

bool WorkingPatternsPresenter::showHiddenPlans() { return showHidden; }

// While edits are pending only the flag changes; the list picks it up at the next fillLists.
void WorkingPatternsPresenter::setShowHiddenPlans(bool show)
{
    showHidden = show;
    if (!pending_)
        open();
}

bool WorkingPatternsPresenter::open()
{
    // Any pending state is discarded before reloading, so unsaved edits are lost.
    mode_ = PendingMode::None;
    pending_ = false;
    datesChanged_ = false;
    // The empty first entry stands for choosing no holiday plan.
    holidayPlans_ = {QString()};
    holidayPlan_.clear();
    if (ClsServerExe* server = db()) {
        RecordsetPtr rs =
            server->FetchSQL(QStringLiteral("SELECT Plan_Name, SetToDefault FROM REF_PUBLIC_HOLIDAYS ORDER BY Plan_Name"));
        // A null or empty recordset skips both MoveFirst and the loop.
        for (rs && !rs->EOF_() ? rs->MoveFirst() : void(); rs && !rs->EOF_(); rs->MoveNext()) {
            const QString plan = rs->value(QStringLiteral("Plan_Name")).toString();
            holidayPlans_ << plan;
            // The first holiday plan flagged as default, in name order, becomes the current one.
            if (rs->value(QStringLiteral("SetToDefault")).flag() && holidayPlan_.isEmpty())
                holidayPlan_ = plan;
        }
    }
    // With an empty keep name, fillLists selects the default pattern.
    return fillLists(QString());
}

bool WorkingPatternsPresenter::fillLists(const QString& keep)
{
    patternNames_.clear();
    ClsServerExe* server = db();
    if (!server)
        return false;
    RecordsetPtr rs = server->FetchSQL(QStringLiteral("SELECT Plan_Name, SetToDefault, HiddenPlan FROM REF_SHIFT_PLANS"));
    if (!rs)
        return false;
    QString defaultName;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        const QString name = rs->value(QStringLiteral("Plan_Name")).toString();
        // A flag stored as 1 or as -1 is set alike.
        const bool isDefault = rs->value(QStringLiteral("SetToDefault")).flag();
        // Hidden plans are skipped unless hidden plans are shown. The one exception is the kept
        // name, so a pattern just saved as hidden stays selected.
        if (rs->value(QStringLiteral("HiddenPlan")).flag() && !showHidden && name != keep)
            continue;
        patternNames_ << name;
        if (isDefault && defaultName.isEmpty())
            defaultName = name;
    }
    patternNames_.sort(Qt::CaseInsensitive);
    // Choice order: the kept name if it is listed, else the first default plan in table order,
    // else the first name alphabetically. With no names at all, loadPattern gets an empty name and
    // clears the screen.
    const QString chosen = !keep.isEmpty() && patternNames_.contains(keep) ? keep : defaultName;
    loadPattern(chosen.isEmpty() && !patternNames_.isEmpty() ? patternNames_.first() : chosen);
    return true;
}

void WorkingPatternsPresenter::chooseHolidayPlan(const QString& plan)
{
    // A holiday plan change is refused while edits are pending; otherwise only the holiday dates
    // are reloaded.
    if (pending_)
        return;
    holidayPlan_ = plan;
    loadHolidays();
}

bool WorkingPatternsPresenter::selectPattern(const QString& name)
{
    // Refused, returning false, while edits are pending.
    if (pending_)
        return false;
    return loadPattern(name);
}

bool WorkingPatternsPresenter::loadPattern(const QString& name)
{
    // Every per-pattern field is reset first, so a failed or empty load leaves a blank pattern
    // rather than the previous one.
    name_ = name;
    id_ = 0;
    flags_ = Flags();
    days_.clear();
    savedDays_.clear();
    otherDays_.clear();
    storedSessions_.clear();
    draftSessions_.clear();
    draftDefaults_.reset();
    defaults_ = std::make_unique<clsShiftDayDefaults>(db());
    loadHolidays();
    DropWorkingPatternIdCache(session());
    if (name.isEmpty())
        return true;
    // The id is looked up only after the id cache has been dropped above.
    id_ = GetWorkingPatternId(session(), name);
    ClsServerExe* server = db();
    if (!server)
        return false;
    bool read = true;
    RecordsetPtr plan = server->FetchSQL(QStringLiteral("SELECT * FROM REF_SHIFT_PLANS WHERE Plan_Name = ?"), {Value(name)});
    if (plan && !plan->EOF_()) {
        plan->MoveFirst();
        flags_.isDefault = plan->value(QStringLiteral("SetToDefault")).flag();
        flags_.ignoreCompanyHolidays = plan->value(QStringLiteral("IgnoreCompHol")).flag();
        flags_.ignorePublicHolidays = plan->value(QStringLiteral("IgnorePubHol")).flag();
        flags_.hidden = plan->value(QStringLiteral("HiddenPlan")).flag();
    }
    // read turns false when any fetch fails, but the remaining reads still run.
    read = read && plan;
    RecordsetPtr days = server->FetchSQL(
        QStringLiteral("SELECT WhichDate, Type, AM_PM_Split FROM REF_SHIFT_DAYS WHERE Plan_Name = ? ORDER BY Ndx"),
        {Value(name)});
    for (days && !days->EOF_() ? days->MoveFirst() : void(); days && !days->EOF_(); days->MoveNext()) {
        const long day = days->value(QStringLiteral("WhichDate")).toDate().day();
        // Type 1 rows are working dates keyed by whole day, and on a date with several rows the
        // first by Ndx supplies the split. Rows of other types are only remembered in otherDays_.
        if (days->value(QStringLiteral("Type")).toLong() == 1) {
            if (!days_.contains(day))
                days_.insert(day, days->value(QStringLiteral("AM_PM_Split")).toString());
        } else {
            otherDays_.insert(day);
        }
    }
    read = read && days;
    // savedDays_ is the snapshot that writeDraft compares against, so each date is changed once.
    savedDays_ = days_;
    // A pattern with no id has not been saved yet, so it has no sessions or defaults to read.
    if (id_ > 0) {
        const auto sessions = db() ? loadSessionRows(*db(), SessionType::Session, id_, 0, firstDate(), lastDate())
                                    : std::nullopt;
        if (sessions)
            for (const ShiftSessionRow& row : *sessions)
                storedSessions_[row.day].push_back(row);
        read = read && sessions.has_value();
        // The defaults call sits before the &&, so it runs even when an earlier read failed.
        read = defaults_->InitialiseDayDefaults(id_) && read;
    }
    return read;
}

void WorkingPatternsPresenter::loadHolidays()
{
    holidays_.clear();
    ClsServerExe* server = db();
    // With no holiday plan chosen, no date is a holiday.
    if (!server || holidayPlan_.isEmpty())
        return;
    RecordsetPtr rs = server->FetchSQL(
        QStringLiteral("SELECT WhichDate, Type FROM SYS_BANK_HOLIDAYS WHERE Plan_Name = ? ORDER BY Ndx"),
        {Value(holidayPlan_)});
    for (rs && !rs->EOF_() ? rs->MoveFirst() : void(); rs && !rs->EOF_(); rs->MoveNext()) {
        const QString type = rs->value(QStringLiteral("Type")).toString().trimmed().toUpper();
        const long day = rs->value(QStringLiteral("WhichDate")).toDate().day();
        // Only public (B) and company (C) holidays are kept, matched after trimming and
        // upper-casing. The first row of a date wins.
        if ((type == QStringLiteral("B") || type == QStringLiteral("C")) && !holidays_.contains(day))
            holidays_.insert(day, type.at(0));
    }
}

void WorkingPatternsPresenter::markPending() { pending_ = true; }

void WorkingPatternsPresenter::setIgnorePublicHolidays(bool on)
{
    // Nothing happens when ignoreBoxesEnabled() is false or the value is unchanged, so pending is
    // raised only by a real change.
    if (!ignoreBoxesEnabled() || flags_.ignorePublicHolidays == on)
        return;
    flags_.ignorePublicHolidays = on;
    markPending();
}

void WorkingPatternsPresenter::setIgnoreCompanyHolidays(bool on)
{
    if (!ignoreBoxesEnabled() || flags_.ignoreCompanyHolidays == on)
        return;
    flags_.ignoreCompanyHolidays = on;
    markPending();
}

void WorkingPatternsPresenter::setHidden(bool on)
{
    // Same rule as the ignore setters, gated by hiddenEnabled().
    if (!hiddenEnabled() || flags_.hidden == on)
        return;
    flags_.hidden = on;
    markPending();
}

bool WorkingPatternsPresenter::setDefault(bool on)
{
    // Clearing the flag is refused with a message, returning false, while this pattern is the
    // default. Clearing it on a non-default pattern changes nothing and returns true.
    if (!on) {
        if (flags_.isDefault)
            inform(kRemoveDefault, kRemoveDefaultTitle);
        return !flags_.isDefault;
    }
    if (!flags_.isDefault) {
        flags_.isDefault = true;
        flags_.hidden = false; // the default pattern is never hidden
        markPending();
    }
    return true;
}

bool WorkingPatternsPresenter::hasSessionsOn(OADate date) const
{
    const long day = date.day();
    // A draft entry wins even when it is empty. A date emptied in the draft counts as having no
    // sessions, although the stored ones remain until save.
    const auto draft = draftSessions_.constFind(day);
    if (draft != draftSessions_.constEnd())
        return !draft->empty();
    // storedSessions_ has keys only for dates that loaded at least one row.
    return storedSessions_.contains(day);
}

QString WorkingPatternsPresenter::dayStyle(OADate date) const
{
    const long day = date.day();
    // holidays_.value gives a null QChar for a date without a holiday.
    return patternDayStyle({days_.contains(day), holidays_.value(day), hasSessionsOn(date)},
                           flags_.ignoreCompanyHolidays, flags_.ignorePublicHolidays);
}

QMap<long, QString> WorkingPatternsPresenter::dayStyles() const
{
    // Only working dates and holiday dates can carry a style, so only their union is checked, and
    // empty styles are dropped.
    QSet<long> dates;
    for (auto it = days_.constBegin(); it != days_.constEnd(); ++it)
        dates.insert(it.key());
    for (auto it = holidays_.constBegin(); it != holidays_.constEnd(); ++it)
        dates.insert(it.key());
    QMap<long, QString> out;
    for (long day : dates) {
        const QString style = dayStyle(OADate(double(day)));
        if (!style.isEmpty())
            out.insert(day, style);
    }
    return out;
}

void WorkingPatternsPresenter::setWorking(long day, bool working)
{
    if (working == days_.contains(day))
        return;
    if (working)
        days_.insert(day, savedDays_.value(day));
    else
        days_.remove(day);
    // datesChanged_ and pending are raised only when the date's state really changes.
    datesChanged_ = true;
    markPending();
}

void WorkingPatternsPresenter::toggleDate(OADate date)
{
    // Needs a pattern name, which may belong to a new pattern not yet saved.
    if (name_.isEmpty())
        return;
    const long day = date.day();
    if (!days_.contains(day)) {
        setWorking(day, true);
        return;
    }
    // Answering No leaves the date working and its sessions untouched.
    if (hasSessionsOn(date)) {
        if (promptService().MsgBox(kSessionsExist, vbYesNo + vbQuestion, kSessionsExistTitle) != vbYes)
            return;
        // Kept in memory: Save deletes them with their breaks, Cancel keeps them.
        draftSessions_[day] = {};
    }
    setWorking(day, false);
}

std::vector<ShiftSessionRow> WorkingPatternsPresenter::sessionsOf(long day) const
{
    const auto draft = draftSessions_.constFind(day);
    if (draft != draftSessions_.constEnd())
        return *draft;
    return storedSessions_.value(day);
}

void WorkingPatternsPresenter::repeat(const RepeatRange& range)
{
    if (name_.isEmpty())
        return;
    // Sources are read before any target changes, so a range that overlaps its
    // own block repeats what was there.
    const auto targets = repeatTargets(range);
    QMap<long, bool> sourceWorks;
    QMap<long, QString> sourceSplit;
    QMap<long, std::vector<ShiftSessionRow>> sourceSessions;
    // Each source date is read once, before any target changes.
    for (const auto& [target, source] : targets) {
        const long s = source.day();
        if (sourceWorks.contains(s))
            continue;
        // Whether the source works is taken from its style. Its split and sessions come from the
        // draft-aware views.
        sourceWorks.insert(s, isWorkingStyle(dayStyle(source)));
        sourceSplit.insert(s, days_.value(s));
        sourceSessions.insert(s, sessionsOf(s));
    }
    for (const auto& [target, source] : targets) {
        const long t = target.day();
        const long s = source.day();
        // A target that is its own source is left as it is.
        if (t == s)
            continue;
        // setWorking changes nothing when the state already matches. The split of a working target
        // is overwritten either way.
        setWorking(t, sourceWorks.value(s));
        if (days_.contains(t))
            days_[t] = sourceSplit.value(s);
        std::vector<ShiftSessionRow> copies = sourceSessions.value(s);
        for (ShiftSessionRow& row : copies) {
            // Zeroed ids make writeSessions save the copies as new rows.
            row.Ndx = 0;
            row.day = t;
            for (ShiftBreakRow& b : row.breaks) {
                b.Ndx = 0;
                b.ownerId = 0;
            }
        }
        // A draft is kept when there are copies, or when the target already has sessions that must
        // be cleared; otherwise the target gets no draft entry.
        if (!copies.empty() || hasSessionsOn(target))
            draftSessions_[t] = copies;
        // Every target is marked changed, even when nothing differed.
        datesChanged_ = true;
        markPending();
    }
}

QString WorkingPatternsPresenter::defaultsButtonCaption() const
{
    return hasDayDefaults() ? QStringLiteral("Edit Default Day Settings") : QStringLiteral("Add Default Day Settings");
}

void WorkingPatternsPresenter::reloadSessionsAndDefaults()
{
    // Skipped while pending, since loadPattern would discard the draft. Also skipped for a pattern
    // with no id yet.
    if (pending_ || id_ <= 0)
        return;
    loadPattern(name_);
}

DayViewContent WorkingPatternsPresenter::dayContent(OADate date) const
{
    // Sessions are read from the database for this date, so the date's draft sessions are not part
    // of the content.
    clsShiftSessions sessions(db());
    if (id_ > 0)
        sessions.InitialiseSessions(date, id_, SessionType::Session);
    // Used when defaults_ is null.
    static const clsShiftDayDefaults none;
    return patternDayContent(sessions, defaults_ ? *defaults_ : none);
}

void WorkingPatternsPresenter::beginNew()
{
    if (pending_)
        return;
    // Only the mode is set; nothing is pending until acceptName accepts a name.
    mode_ = PendingMode::CreateNew;
}

bool WorkingPatternsPresenter::beginCopy()
{
    if (pending_)
        return false;
    if (name_.isEmpty()) {
        inform(kSelectToCopy, QStringLiteral("VeltraxC"));
        return false;
    }
    mode_ = PendingMode::CreateCopy;
    return true;
}

WorkingPatternsPresenter::NameAnswer WorkingPatternsPresenter::acceptName(const QString& typed)
{
    NameAnswer answer;
    // Without beginNew or beginCopy, the answer comes back default-constructed.
    if (mode_ == PendingMode::None)
        return answer;
    // A copy needs a source pattern that has been saved.
    if (mode_ == PendingMode::CreateCopy && id_ <= 0) {
        answer.accepted = false;
        return answer;
    }
    const QString name = typed.trimmed();
    // Every statement binds the name, so an apostrophe ("O'Brien's shift") is
    // no longer refused; the other characters still are.
    clsGenericFunctions checker;
    checker.setBadChars(clsGenericFunctions::defaultBadChars().remove(QLatin1Char('\'')));
    // Bad characters are checked before emptiness, so a name made only of bad characters gets the
    // bad-character prompt.
    const QString bad = checker.CheckForBadChars(name);
    answer.title = QStringLiteral("New Plan");
    if (!bad.isEmpty()) {
        answer.prompt = QStringLiteral("'") + name +
                        QStringLiteral("' is not a valid name because it contains the following Characters: :\r\r'") +
                        bad + QStringLiteral("'\r\r Please enter a valid name for the new Plan.\r");
        return answer;
    }
    if (name.isEmpty()) {
        answer.prompt = QStringLiteral(
            "You must enter a name before a new plan can be created.  \rPlease enter a name for the plan.");
        return answer;
    }
    // Names are compared ignoring case. Example: 'night' is taken when 'Night' exists.
    bool taken = false;
    for (const QString& existing : patternNames_)
        taken = taken || existing.compare(name, Qt::CaseInsensitive) == 0;
    // Hidden patterns are not listed but their names are taken all the same.
    if (!taken && db()) {
        RecordsetPtr rs = db()->FetchSQL(QStringLiteral("SELECT Plan_Name FROM REF_SHIFT_PLANS"));
        for (rs && !rs->EOF_() ? rs->MoveFirst() : void(); rs && !rs->EOF_(); rs->MoveNext())
            taken = taken || rs->value(QStringLiteral("Plan_Name")).toString().compare(name, Qt::CaseInsensitive) == 0;
    }
    if (taken) {
        answer.prompt = QStringLiteral("'") + name + QStringLiteral("' is already in the list of plans. Please enter another name.");
        return answer;
    }

    answer.accepted = true;
    // Remembered so that cancel can return to the pattern shown before.
    previousName_ = name_;
    if (mode_ == PendingMode::CreateCopy) {
        // The copy lives in memory until Save: days with their splits, every
        // session with its breaks, and the day defaults with theirs.
        const qint32 oldId = id_;
        // Session and break ids are zeroed so the copies are inserted as new rows on save.
        QMap<long, std::vector<ShiftSessionRow>> sessions = storedSessions_;
        for (auto it = sessions.begin(); it != sessions.end(); ++it)
            for (ShiftSessionRow& row : it.value()) {
                row.Ndx = 0;
                for (ShiftBreakRow& b : row.breaks)
                    b.Ndx = 0;
            }
        const QMap<long, QString> days = days_;
        const Flags old = flags_;
        // The defaults row is read while id_ still holds the source pattern's id.
        const auto defaultsRow = db() ? loadDayDefaultsRow(*db(), oldId, true) : std::nullopt;
        name_ = name;
        id_ = 0;
        // Only the two ignore settings carry over, so the copy starts as neither default nor
        // hidden.
        flags_ = Flags();
        flags_.ignorePublicHolidays = old.ignorePublicHolidays;
        flags_.ignoreCompanyHolidays = old.ignoreCompanyHolidays;
        days_ = days;
        // With savedDays_ empty, writeDraft inserts every day of the copy.
        savedDays_.clear();
        otherDays_.clear();
        storedSessions_.clear();
        draftSessions_ = sessions;
        // Defaults are copied only when the source has a row, meaning a non-zero Ndx.
        if (defaultsRow && defaultsRow->Ndx != 0)
            draftDefaults_ = *defaultsRow;
        defaults_ = std::make_unique<clsShiftDayDefaults>(db());
    } else {
        // A new pattern starts empty: loadPattern with no name clears every field, and then the
        // name is set.
        loadPattern(QString());
        name_ = name;
    }
    // The unsaved name is listed and sorted along with the others.
    patternNames_ << name;
    patternNames_.sort(Qt::CaseInsensitive);
    markPending();
    return answer;
}

void WorkingPatternsPresenter::cancelName()
{
    mode_ = PendingMode::None;
}

bool WorkingPatternsPresenter::writeSessions(qint32 patternId, long day, const std::vector<ShiftSessionRow>& rows)
{
    // Placeholders are bound in order: plan id, session type, then the day and the next day.
    const QList<Value> range = dayRange(day);
    const QList<Value> params = QList<Value>{Value(int(patternId)), Value(QStringLiteral("Session"))} + range;
    // The date's sessions go with their breaks.
    if (!execute(QStringLiteral("DELETE FROM REF_SHIFT_SESSION_BREAKS WHERE Session_Id IN (SELECT Ndx FROM "
                                "REF_SHIFT_SESSIONS WHERE Plan_Id = ? AND Session_Type = ? AND ") +
                     onDay(QStringLiteral("Session_Date")) + QLatin1Char(')'),
                 params) ||
        !execute(QStringLiteral("DELETE FROM REF_SHIFT_SESSIONS WHERE Plan_Id = ? AND Session_Type = ? AND ") +
                     onDay(QStringLiteral("Session_Date")),
                 params))
        return false;
    for (const ShiftSessionRow& row : rows) {
        // Each row is saved as a new session with its breaks, and the first failed save fails the
        // whole write.
        clsShiftSession s;
        s.setServer(db());
        s.setShiftPlanId(patternId);
        s.setShiftSessionType(SessionType::Session);
        s.setSessionDate(OADate(double(day)));
        s.setSessionStartTime(row.start);
        s.setSessionEndTime(row.end);
        s.setOverrideHoursChecked(row.overrides.overrideHoursChecked);
        s.setOverrideHours(row.overrides.overrideHours);
        s.setOverrideBreakHoursChecked(row.overrides.overrideBreakHoursChecked);
        s.setOverrideAMBreakHours(row.overrides.overrideAMBreakHours);
        s.setOverridePMBreakHours(row.overrides.overridePMBreakHours);
        for (const ShiftBreakRow& b : row.breaks)
            s.AddBreakByID(Value(int(b.breakTypeId)), b.start, b.end, 0, b.reduceHours);
        if (!s.SaveSession())
            return false;
    }
    return true;
}

bool WorkingPatternsPresenter::writeDraft(qint32* savedId)
{
    ClsServerExe* server = db();
    if (!server || name_.isEmpty())
        return false;
    // Every early return below leaves the transaction uncommitted.
    TransactionGuard transaction(*server);
    if (!transaction.isOpen())
        return false;
    const Value name(name_);
    const Value pub(flags_.ignorePublicHolidays ? 1 : 0);
    const Value comp(flags_.ignoreCompanyHolidays ? 1 : 0);
    const Value hidden(flags_.hidden ? 1 : 0);
    // An existing plan has its default flag cleared here, and the default rule below sets it again
    // where needed. A new plan is inserted under its name.
    bool ok = id_ > 0 ? execute(QStringLiteral("UPDATE REF_SHIFT_PLANS SET SetToDefault = 0, IgnorePubHol = ?, "
                                               "IgnoreCompHol = ?, HiddenPlan = ? WHERE Ndx = ?"),
                                {pub, comp, hidden, Value(int(id_))})
                      : execute(QStringLiteral("INSERT INTO REF_SHIFT_PLANS (Plan_Name, SetToDefault, IgnorePubHol, "
                                               "IgnoreCompHol, PlanRecursive, HiddenPlan) VALUES (?, 0, ?, ?, 0, ?)"),
                                {name, pub, comp, hidden});
    if (!ok)
        return false;
    // The id is read back by name, which also covers a plan just inserted.
    RecordsetPtr idRow = server->FetchSQL(QStringLiteral("SELECT Ndx FROM REF_SHIFT_PLANS WHERE Plan_Name = ?"), {name});
    if (!idRow || idRow->EOF_())
        return false;
    idRow->MoveFirst();
    const qint32 id = idRow->value(QStringLiteral("Ndx")).toLong();

    // There is always a default pattern.
    bool makeDefault = flags_.isDefault;
    // When this pattern is not marked default and no plan holds the flag, this one takes it.
    // Example: saving the only default pattern clears its flag above, and flags_.isDefault puts it
    // back.
    if (!makeDefault) {
        RecordsetPtr any = server->FetchSQL(QStringLiteral("SELECT Ndx FROM REF_SHIFT_PLANS WHERE SetToDefault <> 0"));
        if (!any)
            return false;
        makeDefault = any->EOF_();
    }
    // Every other plan loses the flag before this one is set to -1, so exactly one plan holds it.
    if (makeDefault && (!execute(QStringLiteral("UPDATE REF_SHIFT_PLANS SET SetToDefault = 0 WHERE SetToDefault <> 0"), {}) ||
                        !execute(QStringLiteral("UPDATE REF_SHIFT_PLANS SET SetToDefault = -1 WHERE Ndx = ?"),
                                 {Value(int(id))})))
        return false;

    // Days: each date changed once, whatever the draft went through.
    const QString byDay = QStringLiteral(" WHERE Plan_Name = ? AND ") + onDay(QStringLiteral("WhichDate"));
    // Dates dropped from the draft are deleted.
    for (auto it = savedDays_.constBegin(); it != savedDays_.constEnd(); ++it)
        if (!days_.contains(it.key()) &&
            !execute(QStringLiteral("DELETE FROM REF_SHIFT_DAYS") + byDay, QList<Value>{name} + dayRange(it.key())))
            return false;
    for (auto it = days_.constBegin(); it != days_.constEnd(); ++it) {
        // An empty split is written as a null value.
        const Value split = it.value().isEmpty() ? Value() : Value(it.value());
        if (savedDays_.contains(it.key())) {
            // A date kept from the last save is written only when its split differs.
            if (savedDays_.value(it.key()) != it.value() &&
                !execute(QStringLiteral("UPDATE REF_SHIFT_DAYS SET AM_PM_Split = ?") + byDay + QStringLiteral(" AND Type = 1"),
                         QList<Value>{split, name} + dayRange(it.key())))
                return false;
            continue;
        }
        // A newly working date first loses any of this plan's rows on that day, of any type, and
        // then gets a Type 1 row.
        if (!execute(QStringLiteral("DELETE FROM REF_SHIFT_DAYS") + byDay, QList<Value>{name} + dayRange(it.key())) ||
            !execute(QStringLiteral("INSERT INTO REF_SHIFT_DAYS (Plan_Name, WhichDate, Type, AM_PM_Split) VALUES (?, ?, 1, ?)"),
                     {name, dayValue(it.key()), split}))
            return false;
    }

    // Only dates with a draft entry are rewritten, and an empty entry deletes that date's
    // sessions.
    for (auto it = draftSessions_.constBegin(); it != draftSessions_.constEnd(); ++it)
        if (!writeSessions(id, it.key(), it.value()))
            return false;

    // draftDefaults_ is set only by a copy in acceptName, so only a copied pattern writes defaults
    // here.
    if (draftDefaults_) {
        const ShiftDefaultsRow& row = *draftDefaults_;
        clsShiftDayDefaults d(db());
        d.setShiftPlanId(id);
        d.setShiftPlanName(name_);
        d.setAMPMSplit(row.amPmSplit);
        d.setDefaultStartTime(row.defaultStart);
        d.setDefaultEndTime(row.defaultEnd);
        d.setDayStartTime(row.dayStart);
        d.setDayEndTime(row.dayEnd);
        d.setOverrideHoursChecked(row.overrides.overrideHoursChecked);
        d.setOverrideHours(row.overrides.overrideHours);
        d.setOverrideBreakHoursChecked(row.overrides.overrideBreakHoursChecked);
        d.setOverrideAMBreakHours(row.overrides.overrideAMBreakHours);
        d.setOverridePMBreakHours(row.overrides.overridePMBreakHours);
        for (const ShiftBreakRow& b : row.breaks)
            d.AddBreakByID(Value(int(b.breakTypeId)), b.start, b.end, 0, b.reduceHours);
        if (!d.SaveDayDefaults())
            return false;
    }
    // savedId is set only after a successful commit.
    if (!transaction.commit())
        return false;
    *savedId = id;
    return true;
}

bool WorkingPatternsPresenter::save()
{
    if (name_.isEmpty())
        return false;
    // Chooses the reminder: changed for an existing pattern, created for a new one.
    const bool existed = id_ > 0;
    qint32 id = 0;
    const bool written = writeDraft(&id);
    // The engine must see the change at once, and a refused save must not
    // leave a stale calendar behind either.
    invalidateWorkingCalendar();
    DropWorkingPatternIdCache(session());
    if (!written) {
        inform(kSaveFailed, QString());
        return false;
    }
    // The reminder appears only where the linked time system's view exists.
    if (hasTimeSystemLink())
        inform(existed ? kZeptalChanged : kZeptalCreated, QStringLiteral("Zeptal"));
    mode_ = PendingMode::None;
    pending_ = false;
    datesChanged_ = false;
    // Reloading by name reads back what was stored and keeps the pattern selected even if it is
    // hidden.
    fillLists(name_);
    return true;
}

void WorkingPatternsPresenter::cancel()
{
    // A new or copied pattern that was never saved has no id, so cancel returns to the pattern
    // shown before it. Otherwise the current pattern is reloaded, dropping every draft.
    const bool created = mode_ != PendingMode::None && id_ <= 0;
    const QString back = created ? previousName_ : name_;
    mode_ = PendingMode::None;
    pending_ = false;
    datesChanged_ = false;
    fillLists(back);
}

bool WorkingPatternsPresenter::deletePattern()
{
    if (pending_ || name_.isEmpty())
        return false;
    // A host that does not answer counts as using it.
    if (!module_ || module_->IsWorkingPatternInUse(name_)) {
        promptService().MsgBox(kInUse, vbOKOnly + vbExclamation, QString());
        return false;
    }
    // The user must confirm before anything is deleted.
    if (promptService().MsgBox(kDeleteQuestion, vbYesNo + vbQuestion, kDeleteTitle) != vbYes)
        return false;
    ClsServerExe* server = db();
    if (!server)
        return false;
    bool deleted = false;
    {
        // The inner block ends the transaction guard before the calendar is invalidated.
        TransactionGuard transaction(*server);
        // Breaks go before their sessions and default breaks before their defaults, so each
        // subquery still finds its parent rows. The plan row goes last. The first failing step
        // stops the chain and skips the commit.
        const Value id{int(id_)};
        const Value session(QStringLiteral("Session"));
        // The pattern goes with everything hanging off it.
        deleted = transaction.isOpen() &&
                  execute(QStringLiteral("DELETE FROM REF_SHIFT_SESSION_BREAKS WHERE Session_Id IN (SELECT Ndx FROM "
                                         "REF_SHIFT_SESSIONS WHERE Plan_Id = ? AND Session_Type = ?)"),
                          {id, session}) &&
                  execute(QStringLiteral("DELETE FROM REF_SHIFT_SESSIONS WHERE Plan_Id = ? AND Session_Type = ?"),
                          {id, session}) &&
                  execute(QStringLiteral("DELETE FROM REF_SHIFT_DEFAULT_BREAKS WHERE Default_Id IN (SELECT Ndx FROM "
                                         "REF_SHIFT_DAY_DEFAULTS WHERE Plan_Id = ?)"),
                          {id}) &&
                  execute(QStringLiteral("DELETE FROM REF_SHIFT_DAY_DEFAULTS WHERE Plan_Id = ?"), {id}) &&
                  execute(QStringLiteral("DELETE FROM REF_SHIFT_DAYS WHERE Plan_Name = ?"), {Value(name_)}) &&
                  execute(QStringLiteral("DELETE FROM REF_SHIFT_PLANS WHERE Plan_Name = ?"), {Value(name_)}) &&
                  transaction.commit();
    }
    // The calendar and id cache are dropped whether or not the delete succeeded.
    invalidateWorkingCalendar();
    DropWorkingPatternIdCache(session());
    if (!deleted) {
        inform(kSaveFailed, QString());
        return false;
    }
    if (hasTimeSystemLink())
        inform(kZeptalChanged, QStringLiteral("Zeptal"));
    // open reloads the holiday plans and names, then selects the default pattern.
    open();
    return true;
}

std::vector<WorkingPatternsPresenter::GridReport>
WorkingPatternsPresenter::reports(bool patternDays, bool publicHolidays, bool customSessions,
                                  bool defaultSettings) const
{
    std::vector<GridReport> out;
    ClsServerExe* server = db();
    if (!server)
        return out;
    // A report is kept only when its query succeeds and returns at least one row.
    auto add = [&](const QString& caption, const QString& sql, const QList<Value>& params) {
        RecordsetPtr rs = server->FetchSQL(sql, params);
        if (rs && rs->RecordCount() > 0)
            out.push_back({caption, rs});
    };
    if (patternDays)
        add(QStringLiteral("Working Pattern days for ") + name_,
            QStringLiteral("SELECT Type, Plan_Name, WhichDate FROM REF_SHIFT_DAYS WHERE Plan_Name = ? "
                           "ORDER BY Type, WhichDate DESC"),
            {Value(name_)});
    if (publicHolidays)
        add(QStringLiteral("Public holiday days: ") + holidayPlan_,
            QStringLiteral("SELECT Type, CASE WHEN Type = 'B' THEN 'Bank Holiday' ELSE 'Company Holiday' END AS "
                           "TypeText, Plan_Name, WhichDate FROM SYS_BANK_HOLIDAYS WHERE Plan_Name = ? "
                           "ORDER BY Type, WhichDate DESC"),
            {Value(holidayPlan_)});
    // The inner joins list only sessions that have breaks and fall on a day row of the same plan.
    if (customSessions)
        add(QStringLiteral("Non default days for working pattern '") + name_ + QLatin1Char('\''),
            QStringLiteral(
                "SELECT D.Plan_Name, D.WhichDate, S.Session_Type, S.Session_Start_Time, S.Session_End_Time, "
                "B.Break_Start_Time, B.Break_End_Time, T.Break_Type, S.Override_Hours_Checked, S.Override_Hours, "
                "S.Override_BreakHours_Checked, S.Override_AM_BreakHours, S.Override_PM_BreakHours "
                "FROM REF_SHIFT_SESSIONS S INNER JOIN REF_SHIFT_SESSION_BREAKS B ON S.Ndx = B.Session_Id "
                "INNER JOIN REF_SHIFT_BREAK_TYPES T ON B.Break_Type_Id = T.Ndx "
                "INNER JOIN REF_SHIFT_PLANS P ON S.Plan_Id = P.Ndx "
                "INNER JOIN REF_SHIFT_DAYS D ON S.Session_Date = D.WhichDate AND P.Plan_Name = D.Plan_Name "
                "WHERE P.Plan_Name = ? ORDER BY D.WhichDate DESC"),
            {Value(name_)});
    if (defaultSettings)
        add(QStringLiteral("Default day and break settings for working pattern '") + name_ + QLatin1Char('\''),
            QStringLiteral(
                "SELECT P.Ndx, P.Plan_Name, D.Default_Start_Time AS Start_Time, D.Default_End_Time AS End_Time, "
                "D.AM_PM_Split, T.Break_Type, B.Break_Start_Time, B.Break_End_Time, D.Override_Hours_Checked, "
                "D.Override_Hours, D.Override_BreakHours_Checked, D.Override_AM_BreakHours, D.Override_PM_BreakHours "
                "FROM REF_SHIFT_PLANS P INNER JOIN REF_SHIFT_DAY_DEFAULTS D ON P.Ndx = D.Plan_Id "
                "INNER JOIN REF_SHIFT_DEFAULT_BREAKS B ON D.Ndx = B.Default_Id "
                "INNER JOIN REF_SHIFT_BREAK_TYPES T ON B.Break_Type_Id = T.Ndx ORDER BY P.Plan_Name"),
            {});
    return out;
}

bool WorkingPatternsPresenter::hasTimeSystemLink() const
{
    // The link is judged by whether the database lists the view named below, matched ignoring
    // case; QSql::AllTables includes views.
    ClsServerExe* server = db();
    if (!server)
        return false;
    // Asked of the driver, so no statement fails on a database without the view.
    for (const QString& table : server->database().tables(QSql::AllTables))
        if (table.compare(QStringLiteral("VIEW_ZEPTAL_TENP"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace osp::ui

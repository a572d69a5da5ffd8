/*
 * Holds the state behind the employee work days screen: the people list, a colour style per date,
 * override-day rows both as loaded and as edited, and pending session copies and deletes held in
 * memory. open fills the people and holiday-plan lists. loadEmployee resets every map and reads
 * work days, holidays, override rows and stored session dates, then colourCalendar derives the
 * styles from them. toggle and repeatOverrideDays change styles and current_ together, with
 * syncOverrideRow keeping current_ matched to a date's style. dayPicture, sessionRequest and
 * importOverrides hand work on to buildDayPicture, the session editor and the module.
 */
#include "ui/person_working_pattern/person_work_days_presenter.h"
#include "facade/module_state.h"
#include "host/session.h"

#include "calendar/shift_sessions.h"
#include "calendar/working_pattern_id.h"
#include "data/cls_server_exe.h"
#include "facade/osp_module.h"
#include "ui/person_working_pattern/common_dialog.h"
#include "ui/person_working_pattern/override_sessions.h"
#include "util/prompt_service.h"

#include <cstdlib>

namespace osp::ui {

const QString PersonWorkDaysPresenter::kCaption = QStringLiteral("View/Modify Employee Work days");
const QString PersonWorkDaysPresenter::kEmployeesHolidays = QStringLiteral("Employees Public Holidays");
const QString PersonWorkDaysPresenter::kNoEmployee =
    QStringLiteral("Either select am existing plan from the dropdown or create a new plan.");
const QString PersonWorkDaysPresenter::kLoading = QStringLiteral("Loading Please Wait..");
const QString PersonWorkDaysPresenter::kSaving = QStringLiteral("Please wait..The Data is being Saved to the database.");
const QString PersonWorkDaysPresenter::kPleaseWait = QStringLiteral("Please Wait..");
const QString PersonWorkDaysPresenter::kImporting = QStringLiteral("Please Wait... Importing Data...");
const QString PersonWorkDaysPresenter::kNonWorkingDay = QStringLiteral("A non-working day is selected.");
const QString PersonWorkDaysPresenter::kSessionsExist =
    QStringLiteral("Manually entered override sessions exist on the selected date.\rIf you continue the sessions will "
                   "be deleted.\r\rAre you sure you want to continue?");
const QString PersonWorkDaysPresenter::kSessionsExistTitle = QStringLiteral("Sessions Exist");
const QString PersonWorkDaysPresenter::kAddSession =
    QStringLiteral("Adding a session will override existing sessions or day defaults configured for the selected "
                   "day.\r\rDo you wish to proceed?");
const QString PersonWorkDaysPresenter::kOverrideSession =
    QStringLiteral("Adding an override session will override any existing day defaults or sessions configured for "
                   "the selected day.\r\rDo you wish to proceed?");
const QString PersonWorkDaysPresenter::kOverrideTitle = QStringLiteral("Override Day Default?");
const QString PersonWorkDaysPresenter::kCreateLog = QStringLiteral("Do you want to create a log file for the operation?");
const QString PersonWorkDaysPresenter::kCreateLogTitle = QStringLiteral("Create Log?");
// Pipe-separated description and pattern pairs, which qtFileFilter turns into Qt's form.
const QString PersonWorkDaysPresenter::kImportFilter =
    QStringLiteral("Comma Seperated File (*.csv)|*.csv|Text File (*.txt)|*.txt");
const QString PersonWorkDaysPresenter::kImportTitle = QStringLiteral("Please select a file to import");
// Not one of the screen's own texts: a save the database refused is still told.
const QString PersonWorkDaysPresenter::kSaveFailed =
    QStringLiteral("The changes could not be saved. Nothing has been changed.");

// Style names for calendar dates. Black, Grey and Green mark override days; Yellow and DrkYellow
// mark working days; Red, Blue, Maroon and Aqua mark holidays.
const QString PersonWorkDaysPresenter::kYellow = QStringLiteral("Yellow");
const QString PersonWorkDaysPresenter::kDrkYellow = QStringLiteral("DrkYellow");
const QString PersonWorkDaysPresenter::kRed = QStringLiteral("Red");
const QString PersonWorkDaysPresenter::kBlue = QStringLiteral("Blue");
const QString PersonWorkDaysPresenter::kMaroon = QStringLiteral("Maroon");
const QString PersonWorkDaysPresenter::kAqua = QStringLiteral("Aqua");
const QString PersonWorkDaysPresenter::kBlack = QStringLiteral("Black");
const QString PersonWorkDaysPresenter::kGrey = QStringLiteral("Grey");
const QString PersonWorkDaysPresenter::kGreen = QStringLiteral("Green");

namespace {

using P = PersonWorkDaysPresenter;

// The override style of a stored Type: 0 off, 2 sessions only, anything else
// (1, or -1 written as an Automation True) a work day.
QString styleOfType(qint16 type)
{
    if (type == 0)
        return P::kGrey;
    if (type == 2)
        return P::kGreen;
    return P::kBlack;
}

// Only these three styles carry a row in current_.
bool isOverrideStyle(const QString& style) { return style == P::kBlack || style == P::kGrey || style == P::kGreen; }

QString dateText(const QDate& date) { return date.toString(QStringLiteral("dd MMM yyyy")); }

} // namespace

// The legend starts on Black, so the first click on a plain date overrides it to work.
PersonWorkDaysPresenter::PersonWorkDaysPresenter(OSPModule& module) : module_(module), legendChoice_(kBlack) {}

OADate PersonWorkDaysPresenter::today() const
{
    // "Today" is the module's point-in-time date, not the clock's date; it is also the as-at date
    // for the people and work-day queries.
    return module_.GetPointInTime()->PointDate().dateOnly();
}

QString PersonWorkDaysPresenter::todayText() const { return dateText(today().toQDate()); }

// Can be called again to refresh the lists, and it resets the legend and holiday plan choices each
// time.
void PersonWorkDaysPresenter::open()
{
    people_.clear();
    RecordsetPtr people = module_.GetPeopleRecordset(todayText());
    if (people) {
        for (people->MoveFirst(); !people->EOF_(); people->MoveNext()) {
            PersonEntry entry;
            entry.id = people->value(QStringLiteral("ID")).toLong();
            entry.name = people->value(QStringLiteral("Name")).toString();
            entry.location = people->value(QStringLiteral("Location")).toString();
            // An empty location gives a null QChar with code 0, so that person is neither skipped
            // nor marked as a leaver.
            const QChar first = entry.location.isEmpty() ? QChar() : entry.location.at(0);
            // The host marks people it wants left out (160) and leavers (183) in the location.
            if (first.unicode() == 160)
                continue;
            entry.shown = entry.name + QStringLiteral(" - ") + entry.location;
            if (first.unicode() == 183)
                entry.shown += QStringLiteral(" (Leaver)");
            people_.push_back(entry);
        }
    }
    // The list is a blank first entry, then each stored plan in name order, then the employee's
    // own holidays, which is also the starting choice.
    holidayPlans_ = QStringList{QString()};
    if (ClsServerExe* server = &module_.engineSession().server(); server) {
        if (RecordsetPtr plans = server->FetchSQL(
                QStringLiteral("SELECT Plan_Name, SetToDefault FROM REF_PUBLIC_HOLIDAYS ORDER BY Plan_Name"))) {
            for (plans->MoveFirst(); !plans->EOF_(); plans->MoveNext())
                holidayPlans_ << plans->value(QStringLiteral("Plan_Name")).toString();
        }
    }
    holidayPlans_ << kEmployeesHolidays;
    holidayPlan_ = kEmployeesHolidays;
    legendChoice_ = kBlack;
}

// Returns -1 when the id is not in the list, which loadEmployee treats as no employee.
int PersonWorkDaysPresenter::indexOf(qint32 masterId) const
{
    for (std::size_t i = 0; i < people_.size(); ++i)
        if (people_[i].id == masterId)
            return int(i);
    return -1;
}

void PersonWorkDaysPresenter::chooseLegend(const QString& style)
{
    // Any other style is ignored, so the legend only ever holds Black (work) or Grey (off).
    if (style == kBlack || style == kGrey)
        legendChoice_ = style;
}

void PersonWorkDaysPresenter::setHolidayPlan(const QString& plan)
{
    // Ignored while there are unsaved changes or when the plan is not in the list. With no
    // employee loaded, only the choice is stored.
    if (hasChanges_ || !holidayPlans_.contains(plan))
        return;
    holidayPlan_ = plan;
    if (masterId_ > 0) {
        readHolidays();
        colourCalendar();
    }
}

void PersonWorkDaysPresenter::loadEmployee(int listIndex)
{
    // Pending session changes and every map are dropped before reading, which is how cancel()
    // discards edits.
    sessionDeletes_.clear();
    sessionCopies_.clear();
    hasChanges_ = false;
    // An index outside the list means no employee: masterId_ becomes 0, the calendar is hidden and
    // the prompt to choose a plan shows.
    employeeIndex_ = listIndex >= 0 && listIndex < int(people_.size()) ? listIndex : -1;
    const PersonEntry* person = employeeIndex_ >= 0 ? &people_[std::size_t(employeeIndex_)] : nullptr;
    calendarCaption_ = QStringLiteral("Working Days for : ") + (person ? person->shown : QString());
    masterId_ = person ? person->id : 0;
    workDays_.reset();
    workDayDates_.clear();
    patternOfDate_.clear();
    holidays_.clear();
    loaded_.clear();
    loadedDuplicates_.clear();
    current_.clear();
    storedSessionDates_.clear();
    styles_.clear();
    if (masterId_ <= 0) {
        calendarVisible_ = false;
        info_ = kNoEmployee;
        return;
    }
    info_ = kLoading;
    calendarVisible_ = false;
    holidayPlan_ = kEmployeesHolidays;

    workDays_ = module_.GetPersonWorkDaysRecordset(masterId_, todayText());
    if (workDays_) {
        // Pattern ids are looked up once per plan name and cached. A plan with no id (0) leaves
        // its dates out of patternOfDate_, so patternIdOf gives 0 for them.
        QHash<QString, qint32> ids;
        for (workDays_->MoveFirst(); !workDays_->EOF_(); workDays_->MoveNext()) {
            const Value type = workDays_->value(QStringLiteral("Type"));
            const Value day = workDays_->value(QStringLiteral("WhichDate"));
            // A working row is Type 1; -1 (an Automation True) reads the same.
            if (type.isEmptyOrNull() || std::abs(type.toLong()) != 1 || day.isEmptyOrNull())
                continue;
            const QDate date = day.toDate().toQDate();
            workDayDates_.insert(date);
            const QString plan = workDays_->value(QStringLiteral("Plan_Name")).toString();
            auto id = ids.find(plan);
            if (id == ids.end())
                id = ids.insert(plan, module_.session() ? GetWorkingPatternId(*module_.session(), plan) : 0);
            if (id.value() > 0)
                patternOfDate_.insert(date, id.value());
        }
        // The recordset is left back at its first row after the scan.
        workDays_->MoveFirst();
    }
    readHolidays();
    // Holidays, override rows and stored session dates are all read before colourCalendar layers
    // them.
    loadOverrideRows();
    if (auto dates = override_sessions::datesWithSessions(SessionOf(&module_).server(), masterId_))
        storedSessionDates_ = *dates;
    colourCalendar();
    calendarVisible_ = true;
    info_.clear();
}

void PersonWorkDaysPresenter::readHolidays()
{
    holidays_.clear();
    RecordsetPtr rows;
    // The employee's own holidays come from the module; any other entry, the blank one included,
    // is read from SYS_BANK_HOLIDAYS by plan name.
    if (holidayPlan_ == kEmployeesHolidays) {
        rows = module_.GetPersonPubHolRecordset(masterId_, todayText());
    } else if (ClsServerExe* server = &module_.engineSession().server(); server) {
        rows = server->FetchSQL(QStringLiteral("SELECT Type, Plan_Name, WhichDate FROM SYS_BANK_HOLIDAYS "
                                               "WHERE Plan_Name = ? ORDER BY WhichDate"),
                                {Value(holidayPlan_)});
    }
    if (!rows)
        return;
    for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext()) {
        const Value day = rows->value(QStringLiteral("WhichDate"));
        if (!day.isEmptyOrNull())
            holidays_.emplace_back(day.toDate().toQDate(), rows->value(QStringLiteral("Type")).toString().trimmed());
    }
}

void PersonWorkDaysPresenter::loadOverrideRows()
{
    ClsServerExe* server = &module_.engineSession().server();
    if (!server)
        return;
    RecordsetPtr rows = server->FetchSQL(QStringLiteral("SELECT Ndx, WhichDate, Type, AM_PM_Split FROM REF_SHIFT_PERSON_DAYS "
                                                        "WHERE Master_Id = ? ORDER BY WhichDate, Ndx"),
                                         {Value(int(masterId_))});
    if (!rows)
        return;
    for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext()) {
        const Value day = rows->value(QStringLiteral("WhichDate"));
        if (day.isEmptyOrNull())
            continue;
        const QDate date = day.toDate().toQDate();
        OverrideDayRow row;
        row.ndx = rows->value(QStringLiteral("Ndx")).toLong();
        const Value type = rows->value(QStringLiteral("Type"));
        // A null Type reads as 1, a work day, matching styleOfType's Black.
        row.type = type.isEmptyOrNull() ? qint16(1) : qint16(type.toLong());
        const Value split = rows->value(QStringLiteral("AM_PM_Split"));
        row.split = split.isEmptyOrNull() ? Value::null() : Value(split.toString());
        // A second row on a date the first one decides (as the calendar does); it
        // goes when the date is saved changed.
        if (loaded_.contains(date))
            loadedDuplicates_.insert(date, row.ndx);
        else
            loaded_.insert(date, row);
    }
    // Edits touch only current_, so loaded_ keeps the stored rows and syncOverrideRow can fall
    // back to them.
    current_ = loaded_;
}

void PersonWorkDaysPresenter::applyHolidayOverlay(const QDate& date, const QString& type)
{
    const QString now = styles_.value(date);
    QString style;
    // A C holiday shows Red, or Maroon on a working day; a B holiday shows Blue, or Aqua. The
    // Maroon and Aqua checks keep the style when the same overlay is applied again. Any other type
    // leaves the style as it is.
    if (type == QLatin1String("C"))
        style = (now == kYellow || now == kDrkYellow || now == kMaroon) ? kMaroon : kRed;
    else if (type == QLatin1String("B"))
        style = (now == kYellow || now == kDrkYellow || now == kAqua) ? kAqua : kBlue;
    if (!style.isEmpty())
        styles_[date] = style;
}

void PersonWorkDaysPresenter::colourCalendar()
{
    // Styles are built in layers, each later one winning: working days as Yellow, then holiday
    // overlays, then override rows by Type, then the DrkYellow pass below.
    styles_.clear();
    for (const QDate& date : workDayDates_)
        styles_[date] = kYellow;
    for (const auto& [date, type] : holidays_)
        applyHolidayOverlay(date, type);
    for (auto it = current_.cbegin(); it != current_.cend(); ++it)
        styles_[it.key()] = styleOfType(it.value().type);

    // Working days that have sessions of their own pattern.
    QList<qint32> patterns;
    // One query covers every distinct pattern id, with one placeholder each: ids 4 and 9 give IN
    // (?,?).
    for (qint32 id : patternOfDate_)
        if (!patterns.contains(id))
            patterns << id;
    ClsServerExe* server = &module_.engineSession().server();
    if (server && !patterns.isEmpty()) {
        QStringList marks;
        QList<Value> params;
        for (qint32 id : patterns) {
            marks << QStringLiteral("?");
            params << Value(int(id));
        }
        RecordsetPtr rows = server->FetchSQL(QStringLiteral("SELECT DISTINCT Session_Date, Plan_Id FROM REF_SHIFT_SESSIONS "
                                                            "WHERE Session_Type = 'Session' AND Plan_Id IN (%1)")
                                                 .arg(marks.join(QLatin1Char(','))),
                                             params);
        if (rows) {
            for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext()) {
                const Value day = rows->value(QStringLiteral("Session_Date"));
                if (day.isEmptyOrNull())
                    continue;
                const QDate date = day.toDate().toQDate();
                // Only a date still plain Yellow changes, and only when the session's Plan_Id is
                // the pattern that date works by; a session of another pattern on the same day
                // does not count.
                if (styles_.value(date) == kYellow && patternOfDate_.value(date) == rows->value(QStringLiteral("Plan_Id")).toLong())
                    styles_[date] = kDrkYellow;
            }
        }
    }
}

void PersonWorkDaysPresenter::removeOverride(const QDate& date)
{
    // Rebuilds the date's style without its override: Yellow if it is a working day, then any
    // holiday overlay, then Green when sessions, stored or pending, still resolve for it.
    styles_.remove(date);
    if (workDayDates_.contains(date))
        styles_[date] = kYellow;
    for (const auto& [day, type] : holidays_)
        if (day == date)
            applyHolidayOverlay(date, type);
    if (hasOverrideSessionsOn(date))
        styles_[date] = kGreen;
}

void PersonWorkDaysPresenter::syncOverrideRow(const QDate& date)
{
    const QString style = styles_.value(date);
    // Any style outside Black, Grey and Green means no override, so the date's row is dropped from
    // current_.
    if (!isOverrideStyle(style)) {
        current_.remove(date);
        return;
    }
    // Ndx and split come from the edited row, else from the stored one; a date with neither starts
    // from a default row.
    OverrideDayRow row = current_.contains(date) ? current_.value(date) : loaded_.value(date);
    // The date's split stays with it whatever its override becomes.
    if (!current_.contains(date) && !loaded_.contains(date))
        row.split = Value::null();
    // The inverse of styleOfType: Black 1, Grey 0, Green 2.
    row.type = style == kBlack ? 1 : style == kGrey ? 0 : 2;
    current_[date] = row;
}

bool PersonWorkDaysPresenter::askSessionsDeleted()
{
    return promptService().MsgBox(kSessionsExist, vbQuestion + vbYesNo, kSessionsExistTitle) == vbYes;
}

bool PersonWorkDaysPresenter::toggle(const QDate& date)
{
    if (masterId_ <= 0 || !date.isValid())
        return false;
    const QString wanted = legendChoice_;
    const QString now = styles_.value(date);
    const long day = OADate::fromQDate(date).day();
    // On an override date with Black chosen, Black returns to its plain style and Grey or Green
    // becomes Black. With Grey chosen, Grey returns to plain, while Black or Green becomes Grey
    // after a prompt when sessions resolve for the date. Answering No changes nothing.
    if (now == kBlack || now == kGrey || now == kGreen) {
        if (wanted == kBlack) {
            if (now == kBlack)
                removeOverride(date);
            else
                styles_[date] = kBlack;
        } else if (now == kGrey) {
            removeOverride(date);
        } else {
            if (hasOverrideSessionsOn(date)) {
                if (!askSessionsDeleted())
                    return false;
                // Held until Save, like every other change of the screen.
                sessionCopies_.remove(day);
                sessionDeletes_.insert(day);
            }
            styles_[date] = kGrey;
        }
    } else {
        // A plain date is empty, Red or Blue (a holiday that is not a working day). Black can only
        // go on plain dates and Grey only on working ones; any other mix returns false and changes
        // nothing.
        const bool plain = now.isEmpty() || now == kRed || now == kBlue;
        if ((wanted == kBlack) != plain)
            return false;
        styles_[date] = wanted;
    }
    // After this, hasChanges_ blocks plan switching and import until the employee is reloaded.
    syncOverrideRow(date);
    hasChanges_ = true;
    return true;
}

// Gives the day whose sessions this day will carry. A pending copy names its source, with -1
// meaning none. A pending delete, or no stored sessions, gives none. Otherwise the day itself is
// returned. Example: after copying day 45000 onto 45007, sessionSourceOf(45007) is 45000.
std::optional<long> PersonWorkDaysPresenter::sessionSourceOf(long day) const
{
    if (sessionCopies_.contains(day)) {
        const long source = sessionCopies_.value(day);
        return source < 0 ? std::nullopt : std::optional<long>(source);
    }
    if (sessionDeletes_.contains(day) || !storedSessionDates_.contains(day))
        return std::nullopt;
    return day;
}

bool PersonWorkDaysPresenter::hasOverrideSessionsOn(const QDate& date) const
{
    return date.isValid() && sessionSourceOf(OADate::fromQDate(date).day()).has_value();
}

void PersonWorkDaysPresenter::repeatOverrideDays(OADate startDate, OADate endDate, OADate fromDate, OADate toDate)
{
    if (masterId_ <= 0)
        return;
    // span counts the days after the start, and block is the inclusive length of the source range.
    // Copying 1 to 7 Jan over 1 to 31 Jan gives span 30 and block 7, so 8 Jan and 15 Jan both take
    // 1 Jan. A reversed range does nothing.
    const long span = endDate.day() - startDate.day();
    const long block = toDate.day() - fromDate.day() + 1;
    if (span < 0 || block <= 0)
        return;
    info_ = kPleaseWait;
    for (long i = 0; i <= span; ++i) {
        const long target = startDate.day() + i;
        const long source = fromDate.day() + i % block;
        // A date copied onto itself is left untouched, including its pending changes.
        if (target == source)
            continue;
        const QDate targetDate = OADate(double(target)).toQDate();
        const QDate sourceDate = OADate(double(source)).toQDate();
        // The target takes the source's sessions (none when it has none) and its
        // override day: one change held in memory, written once by Save.
        const std::optional<long> from = sessionSourceOf(source);
        sessionDeletes_.remove(target);
        // -1 makes sessionSourceOf report none for the target even when it has stored sessions.
        sessionCopies_[target] = from ? *from : -1;
        if (current_.contains(sourceDate))
            current_[targetDate] = current_.value(sourceDate);
        else
            current_.remove(targetDate);
    }
    // The styles are recomputed from current_, which now holds the copied override rows.
    colourCalendar();
    hasChanges_ = true;
    info_.clear();
}

// Reloading the same employee drops every pending change.
void PersonWorkDaysPresenter::cancel() { loadEmployee(employeeIndex_); }

qint32 PersonWorkDaysPresenter::patternIdOf(const QDate& date)
{
    // A date overridden to work (Black) asks the module which pattern the employee has that day,
    // since the date may have no work-day row. Otherwise, or when the module names none, the
    // work-day row's pattern is used, or 0.
    if (styles_.value(date) == kBlack && masterId_ > 0) {
        const QString pattern = module_.GetEmployeeWorkingPattern(OADate::fromQDate(date), masterId_);
        if (!pattern.isEmpty())
            return module_.session() ? GetWorkingPatternId(*module_.session(), pattern) : 0;
    }
    return patternOfDate_.value(date, 0);
}

DayPicture PersonWorkDaysPresenter::dayPicture(const QDate& date)
{
    DayPicture p;
    if (masterId_ <= 0 || !date.isValid())
        return p;
    const QString style = styles_.value(date);
    // Non-working styles give a disabled picture with the non-working caption. Every other style
    // is built from the database through the module's session server.
    if (style.isEmpty() || style == kGrey || style == kRed || style == kBlue) {
        p.disabledCaption = kNonWorkingDay;
        return p;
    }
    return buildDayPicture(SessionOf(&module_).server(), masterId_, patternIdOf(date), date);
}

OverrideSessionRequest PersonWorkDaysPresenter::sessionRequest(const QDate& date, int editMode, const QString& startTime)
{
    OverrideSessionRequest request;
    request.patternId = patternIdOf(date);
    request.masterId = masterId_;
    if (employeeIndex_ >= 0)
        request.employeeName = QString(people_[std::size_t(employeeIndex_)].name).replace(QLatin1String(","),
                                                                                         QLatin1String(", "));
    request.date = OADate::fromQDate(date);
    request.editMode = editMode;
    request.sessionStartTime = startTime;
    request.module = &module_;
    return request;
}

bool PersonWorkDaysPresenter::importOverrides(QWidget* dialogParent)
{
    // Refused while there are unsaved changes, since the reload after the import would drop them.
    if (masterId_ <= 0 || hasChanges_)
        return false;
    const QString file =
        ShowCommonDialog(dialogParent, DialogShowStyle::m_ShowOpen, kImportFilter, kImportTitle).toString();
    // A cancelled dialog imports nothing (and asks nothing).
    if (file.isEmpty())
        return false;
    info_ = kImporting;
    calendarVisible_ = false;
    // The log question comes only after a file has been chosen.
    const bool log = promptService().MsgBox(kCreateLog, vbQuestion + vbYesNo, kCreateLogTitle) == vbYes;
    module_.ImportOverRideDays(file, masterId_, log, false);
    info_ = kLoading;
    // The reload resets the plan to the employee's holidays. Because hasChanges_ is false again,
    // setHolidayPlan can reapply the plan that was chosen before.
    const QString plan = holidayPlan_;
    loadEmployee(employeeIndex_);
    setHolidayPlan(plan);
    return true;
}

} // namespace osp::ui

/*
 * Keeps the public-holiday plan names and the shown plan's days as a map from date to type, where
 * "B" is a public holiday and "C" is a company day, and edits them in memory. load() reads the
 * names and shows the first plan through showHolidayPlan. clickDay and setDefaultTicked change the
 * in-memory plan and set editing_, and touched_ records each clicked date. save() writes the plan
 * and only the touched days in one transaction, then rereads it. createPlan asks for a name
 * through askName_ and checks it with refusal. cancel() either rereads the shown plan or, for a
 * plan never saved, reloads everything.
 */
#include "ui/public_holidays/public_holidays_presenter.h"
#include "facade/module_state.h"

#include "calendar/working_calendar.h"
#include "data/cls_server_exe.h"
#include "data/transaction_guard.h"
#include "util/generic_functions.h"
#include "util/prompt_service.h"

#include <algorithm>
#include <vector>

namespace osp::ui {

const QString PublicHolidaysPresenter::kCaption = QStringLiteral("Public Holiday and Company Holiday Definition");
const QString PublicHolidaysPresenter::kCalendarCaption = QStringLiteral("Public Holidays and Company Days Definition");
// Company days ("C") get this style and public holidays ("B") get the next one.
const QString PublicHolidaysPresenter::kCompanyStyle = QStringLiteral("Red");
const QString PublicHolidaysPresenter::kPublicStyle = QStringLiteral("Blue");
const QString PublicHolidaysPresenter::kNewTitle = QStringLiteral("New Public Holiday Plan");
const QString PublicHolidaysPresenter::kNewPrompt =
    QStringLiteral("Please enter a name for the new public holiday plan.");
const QString PublicHolidaysPresenter::kBadNameTitle = QStringLiteral("New Holiday Plan");
const QString PublicHolidaysPresenter::kEmptyNameTitle = QStringLiteral("New Plan");
const QString PublicHolidaysPresenter::kEmptyNamePrompt =
    QStringLiteral("You must enter a name before a new plan can be created.\rPlease enter a name for the new plan.");
const QString PublicHolidaysPresenter::kNameTakenTitle = QStringLiteral("New Holiday Plan");
const QString PublicHolidaysPresenter::kNotCreated = QStringLiteral("The new plan was not created.");
const QString PublicHolidaysPresenter::kNotCreatedTitle = QStringLiteral("New plan cancelled");
// Not one of the window's own texts: a save the database refused is still told.
const QString PublicHolidaysPresenter::kSaveFailed =
    QStringLiteral("The holiday plan could not be saved. Nothing has been changed.");

namespace {

// Turns an ASCII field name into a QString for recordset lookups.
QString F(const char* name) { return QString::fromLatin1(name); }

// ExecuteSQL's result is compared with this text; any other result counts as failure.
const QString kSuccess = QStringLiteral("Success");

// Company gives "C"; every other kind gives "B".
QString typeOf(PublicHolidaysPresenter::Kind kind)
{
    return kind == PublicHolidaysPresenter::Kind::Company ? QStringLiteral("C") : QStringLiteral("B");
}

bool isHolidayType(const QString& type) { return type == QLatin1String("B") || type == QLatin1String("C"); }

// One SYS_BANK_HOLIDAYS row as read back by writePlan.
struct StoredDay {
    qint32 ndx = 0;
    QDate date;
    QString type;
};

} // namespace

PublicHolidaysPresenter::PublicHolidaysPresenter(ClsServerExe* server) : server_(server) {}

// Uses the server given at construction, or the session's server when none was given.
ClsServerExe* PublicHolidaysPresenter::server() const { return server_ ? server_ : &SessionOf(nullptr).server(); }

// Any type other than "C" or "B", including an empty one, has no style.
QString PublicHolidaysPresenter::styleOfType(const QString& type)
{
    if (type == QLatin1String("C"))
        return kCompanyStyle;
    if (type == QLatin1String("B"))
        return kPublicStyle;
    return QString();
}

// A date not in the map yields an empty type, and so an empty style.
QString PublicHolidaysPresenter::styleOf(const QDate& date) const { return styleOfType(days_.value(date)); }

// Resets every piece of state before reading. Without a database or a recordset it returns false
// with the state left empty; with no plans it returns true and shows nothing.
bool PublicHolidaysPresenter::load()
{
    names_.clear();
    plan_.clear();
    default_ = false;
    days_.clear();
    touched_.clear();
    legend_ = Kind::Public;
    mode_ = PlanMode::None;
    settled_ = true;
    editing_ = false;
    ClsServerExe* db = server();
    if (!db)
        return false;
    RecordsetPtr rs = db->FetchSQL(QStringLiteral("SELECT Plan_Name FROM REF_PUBLIC_HOLIDAYS"));
    if (!rs)
        return false;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
        names_ << rs->value(F("Plan_Name")).toString();
    // By name, the same on every database whatever its collation.
    std::stable_sort(names_.begin(), names_.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    if (names_.isEmpty())
        return true;
    return showHolidayPlan(names_.first());
}

bool PublicHolidaysPresenter::showHolidayPlan(const QString& name)
{
    // The name is recorded before the database is checked, so a failed read leaves this plan
    // current with no days and no default.
    plan_ = name;
    default_ = false;
    days_.clear();
    touched_.clear();
    ClsServerExe* db = server();
    if (!db)
        return false;
    RecordsetPtr head =
        db->FetchSQL(QStringLiteral("SELECT SetToDefault FROM REF_PUBLIC_HOLIDAYS WHERE Plan_Name = ?"), {Value(name)});
    RecordsetPtr rows = db->FetchSQL(
        QStringLiteral("SELECT Ndx, WhichDate, Type FROM SYS_BANK_HOLIDAYS WHERE Plan_Name = ? ORDER BY Ndx"),
        {Value(name)});
    if (!head || !rows)
        return false;
    // A plan without a REF_PUBLIC_HOLIDAYS row counts as not the default.
    default_ = !head->EOF_() && head->value(F("SetToDefault")).flag();
    for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext()) {
        const QString type = rows->value(F("Type")).toString();
        const QDate date = rows->value(F("WhichDate")).toDate().toQDate();
        // Other kinds are not shown; where two rows share a day the first decides, as for the working days.
        if (isHolidayType(type) && date.isValid() && !days_.contains(date))
            days_.insert(date, type);
    }
    return true;
}

void PublicHolidaysPresenter::choosePlan(int index)
{
    // Ignored while edits are pending, so switching plans cannot drop unsaved days; out-of-range
    // indexes are also ignored.
    if (editing_ || index < 0 || index >= names_.size())
        return;
    showHolidayPlan(names_.at(index));
}

// Toggles one day and returns its new style. A marked day of either type is cleared; an unmarked
// day takes the legend's type. With the Company legend, a first click on an empty date stores "C"
// and returns "Red", and a second click clears it and returns "". When the calendar is not shown,
// or the date is invalid, it only reports the current style.
QString PublicHolidaysPresenter::clickDay(const QDate& date)
{
    if (!calendarShown() || !date.isValid())
        return styleOf(date);
    editing_ = true;
    touched_.insert(date);
    if (days_.contains(date))
        days_.remove(date);
    else
        days_.insert(date, typeOf(legend_));
    return styleOf(date);
}

void PublicHolidaysPresenter::setDefaultTicked(bool ticked)
{
    // Ticking the box to the value it already has does not start an edit.
    if (!calendarShown() || ticked == default_)
        return;
    default_ = ticked;
    editing_ = true;
}

bool PublicHolidaysPresenter::writePlan()
{
    ClsServerExe* db = server();
    if (!db)
        return false;
    const Value name(plan_);
    // Runs a statement and reports success only when the server returns the success text.
    auto run = [db](const QString& sql, const QList<Value>& params) { return db->ExecuteSQL(sql, params) == kSuccess; };
    TransactionGuard transaction(*db);
    if (!transaction.isOpen())
        return false;

    // The plan's own row: written once, by the first save of a new plan.
    RecordsetPtr head =
        db->FetchSQL(QStringLiteral("SELECT SetToDefault FROM REF_PUBLIC_HOLIDAYS WHERE Plan_Name = ?"), {name});
    if (!head)
        return false;
    const bool exists = !head->EOF_();
    const bool wasDefault = exists && head->value(F("SetToDefault")).flag();
    // A new plan's row is inserted with SetToDefault 0, and the default rule below then sets it
    // when needed.
    if (!exists &&
        !run(QStringLiteral("INSERT INTO REF_PUBLIC_HOLIDAYS (Plan_Name, SetToDefault) VALUES (?, 0)"), {name}))
        return false;

    // There is always exactly one default plan after a save: this one when ticked or when no other is.
    RecordsetPtr others = db->FetchSQL(
        QStringLiteral("SELECT Ndx FROM REF_PUBLIC_HOLIDAYS WHERE SetToDefault <> 0 AND Plan_Name <> ?"), {name});
    if (!others)
        return false;
    // For example, with the box unticked and another plan already default, this plan stays
    // non-default; with no other default plan, it becomes the default even if unticked.
    const bool makeDefault = default_ || others->EOF_();
    // Other plans lose their default flag only when this plan is ticked and at least one other is
    // flagged.
    if (default_ && !others->EOF_() &&
        !run(QStringLiteral("UPDATE REF_PUBLIC_HOLIDAYS SET SetToDefault = 0 WHERE SetToDefault <> 0 AND Plan_Name <> ?"),
             {name}))
        return false;
    // The flag is written only when it changes, with -1 for true and 0 for false.
    if (makeDefault != wasDefault &&
        !run(QStringLiteral("UPDATE REF_PUBLIC_HOLIDAYS SET SetToDefault = ? WHERE Plan_Name = ?"),
             {Value(makeDefault ? -1 : 0), name}))
        return false;

    // The days: only those clicked, compared with what is stored now.
    if (!touched_.isEmpty()) {
        RecordsetPtr rows = db->FetchSQL(
            QStringLiteral("SELECT Ndx, WhichDate, Type FROM SYS_BANK_HOLIDAYS WHERE Plan_Name = ? ORDER BY Ndx"), {name});
        if (!rows)
            return false;
        std::vector<StoredDay> stored;
        for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext())
            stored.push_back({qint32(rows->value(F("Ndx")).toLong()), rows->value(F("WhichDate")).toDate().toQDate(),
                              rows->value(F("Type")).toString()});
        // Touched dates are handled in date order.
        QList<QDate> dates(touched_.begin(), touched_.end());
        std::sort(dates.begin(), dates.end());
        for (const QDate& date : dates) {
            // Empty when the day was cleared, so every stored holiday row on that date is deleted
            // below.
            const QString wanted = days_.value(date);
            bool kept = false;
            // Of the stored holiday rows on this date, the first with the wanted type is kept and
            // all others are deleted. For example, two "B" rows on one date with "B" wanted keep
            // the first and delete the second. Rows of other types are left alone.
            for (const StoredDay& row : stored) {
                if (row.date != date || !isHolidayType(row.type))
                    continue;
                if (!kept && row.type == wanted) {
                    kept = true; // the day is stored as wanted already
                    continue;
                }
                if (!run(QStringLiteral("DELETE FROM SYS_BANK_HOLIDAYS WHERE Ndx = ?"), {Value(int(row.ndx))}))
                    return false;
            }
            // A row is inserted only when a type is wanted and no existing row already matched it.
            if (!wanted.isEmpty() && !kept &&
                !run(QStringLiteral("INSERT INTO SYS_BANK_HOLIDAYS (Plan_Name, WhichDate, Type) VALUES (?, ?, ?)"),
                     {name, Value(OADate::fromQDate(date)), Value(wanted)}))
                return false;
        }
    }
    // Succeeds only if the commit does; every earlier failure returns before this line.
    return transaction.commit();
}

bool PublicHolidaysPresenter::save()
{
    // Nothing is written unless an edit is pending and the calendar is shown.
    if (!editing_ || !calendarShown())
        return false;
    if (!writePlan()) {
        // On failure the message is shown and the state is left alone, so the edits stay pending
        // and can be saved again.
        promptService().MsgBox(kSaveFailed, vbOKOnly + vbExclamation, QString());
        return false;
    }
    // Working days read the holidays afresh from now on.
    invalidateWorkingCalendar();
    editing_ = false;
    settled_ = true;
    mode_ = PlanMode::None;
    // Rereads the saved plan, which also empties touched_.
    showHolidayPlan(plan_);
    return true;
}

void PublicHolidaysPresenter::cancel()
{
    // A copy's days were never written, so there is nothing to remove.
    mode_ = PlanMode::None;
    // settled_ is false only between createPlan and a successful save. Such a plan exists only in
    // memory, in names_, so load() rereads the names and the new name disappears.
    if (settled_) {
        editing_ = false;
        showHolidayPlan(plan_);
        return;
    }
    promptService().MsgBox(kNotCreated, vbOKOnly + vbInformation, kNotCreatedTitle);
    load();
}

// Returns a title and prompt explaining why a name is refused, or nothing when the name is
// acceptable. Bad characters are checked first, then emptiness, then a name already used; the last
// check ignores case, so "summer" is refused when "Summer" exists.
std::optional<std::pair<QString, QString>> PublicHolidaysPresenter::refusal(const QString& name) const
{
    const QString bad = clsGenericFunctions().CheckForBadChars(name);
    if (!bad.isEmpty()) {
        return std::make_pair(kBadNameTitle,
                              QStringLiteral("'") + name +
                                  QStringLiteral("' is not a valid name because it contains the following Characters:") +
                                  QStringLiteral("\r\r'") + bad + QStringLiteral("'\r\r") +
                                  QStringLiteral("Please enter a valid name for the new holiday plan.\r"));
    }
    if (name.isEmpty())
        return std::make_pair(kEmptyNameTitle, kEmptyNamePrompt);
    for (const QString& existing : names_)
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            return std::make_pair(kNameTakenTitle,
                                  QStringLiteral("'") + name +
                                      QStringLiteral("' is already in the list of holiday plans.\rPlease enter another name."));
    return std::nullopt;
}

bool PublicHolidaysPresenter::createPlan(bool copy)
{
    // Needs a name callback and no pending edit.
    if (editing_ || !askName_)
        return false;
    // The mode is set before asking and reset if the user cancels.
    mode_ = copy ? PlanMode::CreateCopy : PlanMode::CreateNew;
    QString title = kNewTitle;
    QString prompt = kNewPrompt;
    QString name;
    // Asks again, with the refusal's own title and prompt, until a name passes or the user
    // cancels.
    for (;;) {
        const std::optional<QString> answer = askName_(title, prompt);
        if (!answer) {
            mode_ = PlanMode::None;
            return false;
        }
        // Spaces around a name are never part of it; a name of spaces is no name.
        name = answer->trimmed();
        const auto again = refusal(name);
        if (!again)
            break;
        title = again->first;
        prompt = again->second;
    }

    // Taken before showHolidayPlan clears days_, so a copy can carry over the days shown before.
    const QMap<QDate, QString> shownBefore = days_;
    names_ << name;
    // Marks the plan as not yet saved, so cancel() reloads everything instead of rereading it.
    settled_ = false;
    showHolidayPlan(name);
    if (copy) {
        // Each copied day is also marked as touched, so the first save inserts all of them for the
        // new name.
        for (auto day = shownBefore.begin(); day != shownBefore.end(); ++day) {
            days_.insert(day.key(), day.value());
            touched_.insert(day.key());
        }
    }
    editing_ = true;
    return true;
}

} // namespace osp::ui

/*
 * Holds one employee's absences, daily breakdown rows, plan assignments and plan years, keeps the
 * daily rows as DayRow values grouped under their absence's bookmark, and writes changes back in
 * one transaction. With a date, load reads day rows only for absences starting on or after it; the
 * rest come in one extra fetch by loadLaterDays when daysOf or dropDaysOf asks for one of those
 * absences, or when dropAllDays or dailyViews runs. readDays_ keeps each stored row as read, so
 * save writes only rows that differ or are new. load must succeed first, since the other methods
 * dereference the recordsets it sets.
 */
#include "engine/employee_workspace.h"

#include "data/cls_server_exe.h"
#include "engine/day_row_view.h"

#include <QSet>

namespace osp {
namespace {

// The daily-row columns by position, looked up once per load: a recalculation
// reads and writes every column of thousands of rows.
const char* const kDayColumnNames[] = {
    "Ndx", "Master_Id", "Absence_Id", "Start_Date", "Day_Of_Week", "Plan_Type", "Working_Day",
    "WorkingDay_Overriden", "Hours", "Hours_Overriden", "Half_Day", "AM_PM_Marker", "Waiting_Day",
    "WaitingDay_Overriden", "Excluded_Day", "ExcludedDay_Overriden", "OSP_Pay_Type", "Full_Pay_Ratio",
    "Reduced_Pay1_Ratio", "Reduced_Pay2_Ratio", "No_Pay_Ratio", "Reduce_Entitlement", "Cost",
    "Cost_Overriden"
};

// An empty or null cell becomes no value, so writeDayRow writes null back and an untouched row
// still compares equal to its stored copy in save.
std::optional<qint16> optionalFlag(const Value& v)
{
    if (v.isEmptyOrNull())
        return std::nullopt;
    return qint16(v.toLong());
}

// The inverse of optionalFlag: no value is written as null.
Value flagValue(const std::optional<qint16>& v) { return v ? Value::integer(*v) : Value::null(); }

} // namespace

namespace {

// Ordered by Absence_Id, so each absence's rows arrive together and in date order, and takeDayRows
// keeps that order when appending to days_.
const QString kAllDays = QStringLiteral(
    "SELECT * FROM DB_OSP_DAILY_BREAKDOWN WHERE Master_Id = ? ORDER BY Absence_Id, Start_Date, Ndx");
// The two halves of a load with a date: the rows of absences starting on or after
// it, and every other row of the employee (rows of no known absence included).
// The absences read with the first half come from the same condition, so the
// halves never disagree on where an absence's rows are.
// The absences' own index finds their rows (in the order asked) without walking
// all of the employee's years.
QString daysFromSql(const SqlDialect& dialect)
{
    // The parameters are the employee for the outer condition, then the employee and the date for
    // the subquery; load binds them in that order.
    return QStringLiteral("SELECT * FROM DB_OSP_DAILY_BREAKDOWN WHERE %1 = ? AND Absence_Id IN "
                          "(SELECT Ndx FROM DB_OSP_ABSENCE WHERE Master_Id = ? AND Start_Date >= ?) "
                          "ORDER BY Absence_Id, Start_Date, Ndx")
        .arg(dialect.withoutIndex(QStringLiteral("Master_Id")));
}
// The same subquery as in daysFromSql and kDaysBefore; its keys tell load which absences already
// have their day rows.
const QString kAbsencesFrom = QStringLiteral("SELECT Ndx FROM DB_OSP_ABSENCE WHERE Master_Id = ? AND Start_Date >= ?");
// The complement of daysFromSql's rows. It includes rows with a null Absence_Id, which takeDayRows
// skips, but they still join dailyRows_, so dropAllDays can queue them for deletion.
const QString kDaysBefore = QStringLiteral(
    "SELECT * FROM DB_OSP_DAILY_BREAKDOWN WHERE Master_Id = ? AND (Absence_Id IS NULL OR Absence_Id NOT IN "
    "(SELECT Ndx FROM DB_OSP_ABSENCE WHERE Master_Id = ? AND Start_Date >= ?)) ORDER BY Absence_Id, Start_Date, Ndx");

} // namespace

bool EmployeeWorkspace::load(qint32 masterId, QString* error, std::optional<OADate> daysFrom)
{
    // All per-employee state is reset, so one workspace can be loaded again for another employee.
    masterId_ = masterId;
    days_.clear();
    removedDayRows_.clear();
    unreadDays_.clear();
    readDays_.clear();
    ClsServerExe* server = &server_;
    // statements_ counts only the statements this load issued, taken as the difference of the
    // server's running count.
    const qint64 before = server->statementCount();
    const QList<Value> id = {Value(int(masterId))};
    std::vector<ClsServerExe::Read> reads = {
        {QStringLiteral("SELECT * FROM DB_OSP_ABSENCE WHERE Master_Id = ? ORDER BY Start_Date, Ndx"), id},
        {kAllDays, id},
        {QStringLiteral("SELECT * FROM DB_OSP_PLANS WHERE Master_Id = ? ORDER BY Start_Date, Ndx"), id},
        {QStringLiteral("SELECT * FROM DB_OSP_YEARLY_BREAKDOWN WHERE Master_Id = ? ORDER BY Start_Date, Ndx"), id},
    };
    // Only with a date does the fifth read exist, so read.value()[4] is touched below only in that
    // case.
    if (daysFrom) {
        daysFrom_ = daysFrom->dateOnly();
        reads[1] = {daysFromSql(server->dialect()), {Value(int(masterId)), Value(int(masterId)), Value(daysFrom_)}};
        reads.push_back({kAbsencesFrom, {Value(int(masterId)), Value(daysFrom_)}});
    }
    // The reads go together: on PostgreSQL one round trip instead of four or five.
    const Result<std::vector<RecordsetPtr>> read = server->fetchTogether(reads);
    statements_ = server->statementCount() - before;
    // On failure all four recordsets are nulled; datesOutsideWorkingYears skips null ones.
    if (!read) {
        absences_ = dailyRows_ = plans_ = years_ = nullptr;
        *error = read.error().text;
        return false;
    }
    absences_ = read.value()[0];
    dailyRows_ = read.value()[1];
    plans_ = read.value()[2];
    years_ = read.value()[3];
    const RecordsetPtr absencesWithDays = daysFrom ? read.value()[4] : nullptr;
    absences_->setSort(QStringLiteral("Start_Date ASC, Ndx ASC"));
    for (std::size_t i = 0; i < dayColumns_.size(); ++i)
        dayColumns_[i] = dailyRows_->fieldIndex(QLatin1String(kDayColumnNames[i]));

    // Day rows are grouped by absence bookmark rather than key, so an absence not yet written,
    // which has no key, still has a place in days_.
    QHash<qint32, Recordset::Bookmark> absenceByNdx;
    const int ndxField = absences_->fieldIndex(QStringLiteral("Ndx"));
    for (int r = 0; r < absences_->visibleRowCount(); ++r)
        absenceByNdx.insert(absences_->valueAt(r, ndxField).toLong(), absences_->bookmarkAt(r));
    // unreadDays_ gets every absence whose rows were not fetched, that is, those starting before
    // daysFrom_: with a date of 1 March and absences starting 10 January and 5 March, only the
    // January one is listed.
    if (absencesWithDays) {
        QSet<qint32> withDays;
        for (int r = 0; r < absencesWithDays->visibleRowCount(); ++r)
            withDays.insert(absencesWithDays->valueAt(r, 0).toLong());
        for (auto it = absenceByNdx.constBegin(); it != absenceByNdx.constEnd(); ++it)
            if (!withDays.contains(it.key()))
                unreadDays_.emplace(it.value(), it.key());
    }
    takeDayRows(0, absenceByNdx);
    absences_->MoveFirst();
    readAbsenceRows();
    assignmentRows_.read(*plans_, nullptr);
    yearRows_.read(*years_);
    return true;
}

void EmployeeWorkspace::takeDayRows(int fromRow, const QHash<qint32, Recordset::Bookmark>& absenceByNdx)
{
    Recordset& rows = *dailyRows_;
    const int absenceField = rows.fieldIndex(QStringLiteral("Absence_Id"));
    for (int r = fromRow; r < rows.visibleRowCount(); ++r) {
        // dayRowFrom reads the recordset's current row, so the cursor is moved to each row first.
        rows.setBookmark(rows.bookmarkAt(r));
        const auto owner = absenceByNdx.constFind(rows.value(absenceField).toLong());
        if (owner == absenceByNdx.constEnd())
            continue; // a row of no known absence is not the calculation's to touch
        DayRow row = dayRowFrom(rows);
        row.sourceBookmark = rows.bookmark();
        // The copy in readDays_ is the baseline save compares against to skip unchanged rows.
        readDays_.emplace(row.sourceBookmark, row);
        days_[owner.value()].push_back(std::move(row));
    }
}

void EmployeeWorkspace::loadLaterDays()
{
    if (unreadDays_.empty())
        return;
    // Only absences read at load can have stored rows; their keys are as read.
    QHash<qint32, Recordset::Bookmark> absenceByNdx;
    // unreadDays_ maps bookmark to key; takeDayRows needs the reverse.
    for (const auto& [absence, ndx] : unreadDays_)
        absenceByNdx.insert(ndx, absence);
    // Cleared before the fetch, so the extra read runs at most once per load.
    unreadDays_.clear();
    const qint64 before = server_.statementCount();
    const Result<RecordsetPtr> read = server_.fetch(kDaysBefore, {Value(int(masterId_)), Value(int(masterId_)), Value(daysFrom_)});
    statements_ += server_.statementCount() - before;
    if (!read)
        return;
    const RecordsetPtr& older = read.value();
    // Appended rows start after the existing ones, so takeDayRows starts there and does not add
    // rows already in days_ a second time.
    const int first = dailyRows_->visibleRowCount();
    for (int r = 0; r < older->visibleRowCount(); ++r) {
        std::vector<Value> values;
        values.reserve(std::size_t(older->FieldCount()));
        for (int f = 0; f < older->FieldCount(); ++f)
            values.push_back(older->valueAt(r, f));
        // The fetched rows become part of dailyRows_, so save and dropAllDays see them. Both
        // queries read every column of the same table, so the column positions match.
        dailyRows_->appendFetchedRow(std::move(values));
    }
    takeDayRows(first, absenceByNdx);
}

// operator[] creates an empty list for an absence with no rows, so a new absence gets a place to
// collect its days.
std::vector<DayRow>& EmployeeWorkspace::daysOf(Recordset::Bookmark absence)
{
    if (unreadDays_.count(absence) > 0)
        loadLaterDays();
    return days_[absence];
}

void EmployeeWorkspace::dropDaysOf(Recordset::Bookmark absence)
{
    if (unreadDays_.count(absence) > 0)
        loadLaterDays();
    auto it = days_.find(absence);
    if (it == days_.end())
        return;
    // Only rows that came from storage are queued for deletion; rows built in memory simply
    // disappear.
    for (const DayRow& row : it->second)
        if (row.sourceBookmark >= 0)
            removedDayRows_.push_back(row.sourceBookmark);
    days_.erase(it);
}

void EmployeeWorkspace::dropAllDays()
{
    // The list is cleared before refilling so no bookmark is queued twice, and every row of
    // dailyRows_ is queued, including rows no absence owns.
    loadLaterDays(); // the rows of no known absence go too
    days_.clear();
    removedDayRows_.clear();
    Recordset& rows = *dailyRows_;
    for (int r = 0; r < rows.visibleRowCount(); ++r)
        removedDayRows_.push_back(rows.bookmarkAt(r));
}

// The order must match kDayColumnNames; Count is the number of columns.
enum class EmployeeWorkspace::DayColumn : int {
    Ndx, Master_Id, Absence_Id, Start_Date, Day_Of_Week, Plan_Type, Working_Day, WorkingDay_Overriden, Hours,
    Hours_Overriden, Half_Day, AM_PM_Marker, Waiting_Day, WaitingDay_Overriden, Excluded_Day,
    ExcludedDay_Overriden, OSP_Pay_Type, Full_Pay_Ratio, Reduced_Pay1_Ratio, Reduced_Pay2_Ratio,
    No_Pay_Ratio, Reduce_Entitlement, Cost, Cost_Overriden, Count
};

int EmployeeWorkspace::dayColumn(DayColumn which) const
{
    static_assert(std::size(kDayColumnNames) == std::size_t(DayColumn::Count));
    static_assert(std::tuple_size_v<decltype(dayColumns_)> == std::size_t(DayColumn::Count));
    return dayColumns_[std::size_t(which)];
}

DayRow EmployeeWorkspace::dayRowFrom(const Recordset& rs) const
{
    DayRow row;
    // A row read from storage is not new; Start_Date is cut to the date so it compares with days
    // computed by the calculation.
    row.isNew = false;
    row.Ndx = rs.value(dayColumn(DayColumn::Ndx)).toLong();
    row.Master_Id = rs.value(dayColumn(DayColumn::Master_Id)).toLong();
    row.Absence_Id = rs.value(dayColumn(DayColumn::Absence_Id)).toLong();
    row.Start_Date = rs.value(dayColumn(DayColumn::Start_Date)).toDate().dateOnly();
    row.Day_Of_Week = qint16(rs.value(dayColumn(DayColumn::Day_Of_Week)).toLong());
    row.Plan_Type = rs.value(dayColumn(DayColumn::Plan_Type)).toString();
    row.Working_Day = optionalFlag(rs.value(dayColumn(DayColumn::Working_Day)));
    row.WorkingDay_Overriden = optionalFlag(rs.value(dayColumn(DayColumn::WorkingDay_Overriden)));
    row.Hours = rs.value(dayColumn(DayColumn::Hours)).toDouble();
    row.Hours_Overriden = optionalFlag(rs.value(dayColumn(DayColumn::Hours_Overriden)));
    row.Half_Day = qint16(rs.value(dayColumn(DayColumn::Half_Day)).toLong());
    row.AM_PM_Marker = rs.value(dayColumn(DayColumn::AM_PM_Marker)).toString();
    row.Waiting_Day = optionalFlag(rs.value(dayColumn(DayColumn::Waiting_Day)));
    row.WaitingDay_Overriden = optionalFlag(rs.value(dayColumn(DayColumn::WaitingDay_Overriden)));
    row.Excluded_Day = optionalFlag(rs.value(dayColumn(DayColumn::Excluded_Day)));
    row.ExcludedDay_Overriden = optionalFlag(rs.value(dayColumn(DayColumn::ExcludedDay_Overriden)));
    row.OSP_Pay_Type = qint16(rs.value(dayColumn(DayColumn::OSP_Pay_Type)).toLong());
    row.Full_Pay_Ratio = rs.value(dayColumn(DayColumn::Full_Pay_Ratio)).toDouble();
    row.Reduced_Pay1_Ratio = rs.value(dayColumn(DayColumn::Reduced_Pay1_Ratio)).toDouble();
    row.Reduced_Pay2_Ratio = rs.value(dayColumn(DayColumn::Reduced_Pay2_Ratio)).toDouble();
    row.No_Pay_Ratio = rs.value(dayColumn(DayColumn::No_Pay_Ratio)).toDouble();
    row.Reduce_Entitlement = optionalFlag(rs.value(dayColumn(DayColumn::Reduce_Entitlement)));
    row.Cost = rs.value(dayColumn(DayColumn::Cost)).toCurrency();
    row.Cost_Overriden = optionalFlag(rs.value(dayColumn(DayColumn::Cost_Overriden)));
    return row;
}

// Writes every column except Ndx into rs's current row; the caller positions it or adds a new row
// first.
void EmployeeWorkspace::writeDayRow(Recordset& rs, const DayRow& row) const
{
    rs.setValue(dayColumn(DayColumn::Master_Id), Value(int(row.Master_Id)));
    rs.setValue(dayColumn(DayColumn::Absence_Id), Value(int(row.Absence_Id)));
    rs.setValue(dayColumn(DayColumn::Start_Date), Value(row.Start_Date));
    rs.setValue(dayColumn(DayColumn::Day_Of_Week), Value::integer(row.Day_Of_Week));
    rs.setValue(dayColumn(DayColumn::Plan_Type), Value(row.Plan_Type));
    rs.setValue(dayColumn(DayColumn::Working_Day), flagValue(row.Working_Day));
    rs.setValue(dayColumn(DayColumn::WorkingDay_Overriden), flagValue(row.WorkingDay_Overriden));
    rs.setValue(dayColumn(DayColumn::Hours), Value(row.Hours));
    rs.setValue(dayColumn(DayColumn::Hours_Overriden), flagValue(row.Hours_Overriden));
    rs.setValue(dayColumn(DayColumn::Half_Day), Value::integer(row.Half_Day));
    rs.setValue(dayColumn(DayColumn::AM_PM_Marker), Value(row.AM_PM_Marker));
    rs.setValue(dayColumn(DayColumn::Waiting_Day), flagValue(row.Waiting_Day));
    rs.setValue(dayColumn(DayColumn::WaitingDay_Overriden), flagValue(row.WaitingDay_Overriden));
    rs.setValue(dayColumn(DayColumn::Excluded_Day), flagValue(row.Excluded_Day));
    rs.setValue(dayColumn(DayColumn::ExcludedDay_Overriden), flagValue(row.ExcludedDay_Overriden));
    rs.setValue(dayColumn(DayColumn::OSP_Pay_Type), Value::integer(row.OSP_Pay_Type));
    rs.setValue(dayColumn(DayColumn::Full_Pay_Ratio), Value(row.Full_Pay_Ratio));
    rs.setValue(dayColumn(DayColumn::Reduced_Pay1_Ratio), Value(row.Reduced_Pay1_Ratio));
    rs.setValue(dayColumn(DayColumn::Reduced_Pay2_Ratio), Value(row.Reduced_Pay2_Ratio));
    rs.setValue(dayColumn(DayColumn::No_Pay_Ratio), Value(row.No_Pay_Ratio));
    rs.setValue(dayColumn(DayColumn::Reduce_Entitlement), flagValue(row.Reduce_Entitlement));
    rs.setValue(dayColumn(DayColumn::Cost), Value(row.Cost));
    rs.setValue(dayColumn(DayColumn::Cost_Overriden), flagValue(row.Cost_Overriden));
}

// Returns the message for the first Start_Date or End_Date of an absence, assignment or plan year
// outside the working years, or an empty string when none is. A recordset without the column is
// skipped, as are empty dates. For an End_Date of plan year 12 outside the range, the text given
// to outsideWorkingYearsMessage is "End Date of the plan year 12 (date)"; a row with key 0 or null
// gives "the plan year" alone.
QString EmployeeWorkspace::datesOutsideWorkingYears() const
{
    struct Rows {
        const RecordsetPtr& rows;
        const char* what;
    };
    for (const Rows& kind : {Rows{absences_, "the absence"}, Rows{plans_, "the plan assignment"},
                             Rows{years_, "the plan year"}}) {
        if (!kind.rows)
            continue;
        const Recordset& rs = *kind.rows;
        const int ndx = rs.fieldIndex(QStringLiteral("Ndx"));
        for (const char* column : {"Start_Date", "End_Date"}) {
            const int field = rs.fieldIndex(QLatin1String(column));
            if (field < 0)
                continue;
            for (int r = 0; r < rs.visibleRowCount(); ++r) {
                const Value v = rs.valueAt(r, field);
                if (v.isEmptyOrNull() || isWithinWorkingYears(v.toDate()))
                    continue;
                const QString which = rs.valueAt(r, ndx).isEmptyOrNull() || rs.valueAt(r, ndx).toLong() == 0
                                          ? QString::fromLatin1(kind.what)
                                          : QStringLiteral("%1 %2").arg(QLatin1String(kind.what)).arg(rs.valueAt(r, ndx).toLong());
                return outsideWorkingYearsMessage(QStringLiteral("%1 of %2 (%3)")
                                                      .arg(QString::fromLatin1(column).replace(QLatin1Char('_'), QLatin1Char(' ')),
                                                           which, formatIsoDate(v.toDate())));
            }
        }
    }
    return QString();
}

std::vector<AbsenceRowView> EmployeeWorkspace::absenceViews() const
{
    return absenceRowViews(*absences_);
}

std::vector<DailyRowView> EmployeeWorkspace::dailyViews()
{
    // Brings in the rows of earlier absences first, so the views cover every absence.
    loadLaterDays();
    std::vector<DailyRowView> views;
    const int ndxField = absences_->fieldIndex(QStringLiteral("Ndx"));
    for (int r = 0; r < absences_->visibleRowCount(); ++r) {
        const auto it = days_.find(absences_->bookmarkAt(r));
        if (it == days_.end())
            continue;
        // A new absence has no key yet: its rows are matched by the view's key 0... which
        // no other absence uses, since stored keys are positive.
        const qint32 absenceId = absences_->valueAt(r, ndxField).toLong();
        for (const DayRow& row : it->second) {
            views.push_back(dailyRowViewOf(row, absenceId));
        }
    }
    return views;
}

bool EmployeeWorkspace::save(const RecordsetPtr& audit, const std::function<bool()>& afterAbsences, QString* error)
{
    // fail rolls the whole transaction back, including absences already written in it, and still
    // counts the statements used.
    ClsServerExe* server = &server_;
    const qint64 before = server->statementCount();
    auto fail = [&](const QString& why) {
        *error = why;
        server->RollbackTrans();
        statements_ += server->statementCount() - before;
        return false;
    };
    if (const Status begun = server->BeginTrans(); !begun) {
        *error = begun.error().text;
        return false;
    }
    // A new absence gets its key only once written, and its day and audit rows
    // need that key: then the absences go first. Otherwise everything goes together.
    // An absence still being added is part of the save, as the write would take it.
    if (absences_->EditMode() != EditModeEnum::adEditNone)
        absences_->Update();
    const bool newAbsence = absences_->hasPendingAdditions();
    // A new absence is written alone first so it gets its key; afterAbsences and the day rows
    // below can then use that key.
    if (newAbsence) {
        if (const Status written = server->batchUpdateTogether({absences_}); !written)
            return fail(written.error().text);
    }
    // A false result rolls back everything, including the absence just written.
    if (afterAbsences && !afterAbsences())
        return fail(server->lastError());

    // Day rows take their absence's key, which a new absence has only now.
    Recordset& rows = *dailyRows_;
    // A bookmark no longer found by setBookmark is skipped.
    for (Recordset::Bookmark removed : removedDayRows_)
        if (rows.setBookmark(removed))
            rows.Delete();
    const int ndxField = absences_->fieldIndex(QStringLiteral("Ndx"));
    for (int r = 0; r < absences_->visibleRowCount(); ++r) {
        const auto it = days_.find(absences_->bookmarkAt(r));
        if (it == days_.end())
            continue;
        const qint32 absenceId = absences_->valueAt(r, ndxField).toLong();
        for (DayRow& row : it->second) {
            // The key is set before the comparison, so a row whose absence key changed differs
            // from its stored copy and is rewritten.
            row.Absence_Id = absenceId;
            if (row.sourceBookmark >= 0) {
                const auto read = readDays_.find(row.sourceBookmark);
                if (read != readDays_.end() && read->second == row)
                    continue;
            }
            // A stored row whose bookmark is no longer found is added as a new row instead.
            if (row.sourceBookmark >= 0 && rows.setBookmark(row.sourceBookmark)) {
                writeDayRow(rows, row);
            } else {
                rows.AddNew();
                writeDayRow(rows, row);
            }
            rows.Update();
            // A new row keeps its bookmark, so the next save updates it rather than adding it
            // again.
            if (row.sourceBookmark < 0)
                row.sourceBookmark = rows.bookmark();
        }
    }
    std::vector<RecordsetPtr> together{dailyRows_, plans_, years_, audit};
    // The absences go in this batch only when they were not already written above.
    if (!newAbsence)
        together.insert(together.begin(), absences_);
    if (const Status written = server->batchUpdateTogether(together); !written)
        return fail(written.error().text);
    if (const Status committed = server->CommitTrans(); !committed)
        return fail(committed.error().text);
    removedDayRows_.clear();
    // What is stored now is what the next save compares with.
    readDays_.clear();
    for (const auto& [absence, daysOfAbsence] : days_)
        for (const DayRow& row : daysOfAbsence)
            if (row.sourceBookmark >= 0)
                readDays_.emplace(row.sourceBookmark, row);
    statements_ += server->statementCount() - before;
    return true;
}

} // namespace osp

#pragma once

#include "data/recordset.h"
#include "plans/absence_row_views.h"
#include "engine/absence_rows.h"
#include "engine/day_row.h"
#include "engine/plan_assignment_rows.h"
#include "engine/plan_year_rows.h"

#include <QHash>
#include <array>
#include <QString>
#include <functional>
#include <map>
#include <unordered_map>
#include <optional>
#include <vector>

namespace osp {

class ClsServerExe;

// Everything of one employee that a calculation reads and writes, loaded with
// a fixed number of statements and written back in one transaction: the
// absences (all types), their daily rows, the plan assignments and the plan
// years. The calculation changes these in memory only.
class EmployeeWorkspace {
public:
    // Reads from and writes to the given server.
    explicit EmployeeWorkspace(ClsServerExe& server) : server_(server) {}

    // False when the employee's rows could not be read. With `daysFrom`, only the
    // daily rows of absences starting on or after it are read now; the others are
    // read, all in one statement, the first time any of them is asked for (a save
    // of a recent absence seldom looks years back, and a long history is most of
    // what a load reads).
    bool load(qint32 masterId, QString* error, std::optional<OADate> daysFrom = std::nullopt);
    qint32 masterId() const { return masterId_; }

    // All absences of the employee in "Start_Date ASC" order (then by Ndx).
    Recordset& absences() { return *absences_; }
    RecordsetPtr absencesPtr() const { return absences_; }
    // The absences as typed rows, read at load and again by each calculation run
    // (callers may add or change absences in between); changed through their Edit.
    AbsenceRows& absenceRows() { return absenceRows_; }
    void readAbsenceRows() { absenceRows_.read(*absences_); }
    // The plan assignments and plan years, typed, read at load; nothing else
    // changes their record sets, so they are not read again. Changed through their Edits.
    PlanAssignmentRows& assignmentRows() { return assignmentRows_; }
    PlanYearRows& yearRows() { return yearRows_; }

    // The working day rows of an absence (by its bookmark in absences()), in date order.
    std::vector<DayRow>& daysOf(Recordset::Bookmark absence);
    void dropDaysOf(Recordset::Bookmark absence);
    // Every daily row of the employee goes, hand-set ones and those of no known
    // absence included; the calculation then builds them afresh.
    void dropAllDays();

    // Why the rows cannot be worked on: an absence, assignment or plan year with a
    // date outside the working years (one such date would mean unbounded work).
    // "" when every date is inside.
    QString datesOutsideWorkingYears() const;

    // Views for period totals, from what is in memory now.
    std::vector<AbsenceRowView> absenceViews() const;
    std::vector<DailyRowView> dailyViews();

    // Writes every change: absences, daily rows, plan years and the audit rows
    // given, in one transaction. False (and nothing written) on any failure.
    // `afterAbsences` runs once new absences are written and have their keys
    // (with none new, before anything is written, so that all goes to the
    // database together); its false fails the whole save.
    bool save(const RecordsetPtr& audit, const std::function<bool()>& afterAbsences, QString* error);
    // Statements the last load and save ran.
    qint64 statementsUsed() const { return statements_; }

private:
    DayRow dayRowFrom(const Recordset& rs) const;
    enum class DayColumn : int;
    int dayColumn(DayColumn which) const;
    void writeDayRow(Recordset& rs, const DayRow& row) const;
    void takeDayRows(int fromRow, const QHash<qint32, Recordset::Bookmark>& absenceByNdx);
    // Reads the daily rows a load with `daysFrom` left unread; a failed read is
    // counted by the server, so the save that follows refuses to write.
    void loadLaterDays();

    ClsServerExe& server_;
    qint32 masterId_ = 0;
    RecordsetPtr absences_;
    AbsenceRows absenceRows_;
    RecordsetPtr dailyRows_;
    RecordsetPtr plans_;
    PlanAssignmentRows assignmentRows_;
    RecordsetPtr years_;
    PlanYearRows yearRows_;
    // Working rows per absence bookmark; each remembers its bookmark in dailyRows_ (or -1 when new).
    std::map<Recordset::Bookmark, std::vector<DayRow>> days_;
    std::vector<Recordset::Bookmark> removedDayRows_;
    // Each stored row as it was read (by its bookmark): a row the calculation left
    // as it was is not written again.
    std::unordered_map<Recordset::Bookmark, DayRow> readDays_;
    // Absences whose daily rows are not read yet (bookmark to key as read), and the
    // date that split them.
    std::map<Recordset::Bookmark, qint32> unreadDays_;
    OADate daysFrom_;
    qint64 statements_ = 0;
    std::array<int, 24> dayColumns_{}; // daily-row field positions, by DayColumn
};

} // namespace osp

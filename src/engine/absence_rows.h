#pragma once

#include "engine/absence_row.h"
#include "plans/absence_row_views.h"

#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

namespace osp {

// The employee's absences as typed rows in the record set's order (Start_Date,
// then Ndx), with their positions indexed: the row before an absence, and the
// absences starting in a span of days, are found without scanning.
// The record set stays the one written to the database: every change goes
// through an Edit, which writes the record set's row by column position and
// reads the typed row back from it, so both always agree (values converted to
// the column's type as stored).
class AbsenceRows {
public:
    // Reads every visible row of the record set (its order must not change while read rows are used).
    void read(Recordset& absences);
    bool isRead() const { return absences_ != nullptr; }

    int size() const { return int(rows_.size()); }
    const AbsenceRow& operator[](int position) const { return rows_[std::size_t(position)]; }
    // -1 when the row is not among those read.
    int positionOf(Recordset::Bookmark bookmark) const;
    // Positions [first, last) of the absences starting in [from, to] (days).
    std::pair<int, int> startingBetween(long from, long to) const;
    // Days of the longest absence.
    long longest() const { return longest_; }
    // The row as period totals read it.
    AbsenceRowView viewAt(int position) const;

    // Changes one row: set() writes the record set's column; when the Edit
    // ends the row is updated and read back.
    class Edit {
    public:
        Edit(AbsenceRows& rows, int position);
        ~Edit();
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;
        Edit& set(AbsenceColumn column, const Value& value);

    private:
        AbsenceRows& rows_;
        int position_;
        bool typedColumnSet_ = false;
    };
    Edit edit(int position) { return Edit(*this, position); }

private:
    int column(AbsenceColumn which) const { return columns_[std::size_t(which)]; }
    Value at(int visibleRow, AbsenceColumn which) const;
    Value current(AbsenceColumn which) const;
    template <typename Read>
    static void fill(AbsenceRow& row, Read read);
    // Whether the typed row holds the column (an Edit that sets none of them
    // leaves the typed row as it is).
    static bool isTyped(AbsenceColumn column);

    Recordset* absences_ = nullptr;
    std::vector<AbsenceRow> rows_;
    std::vector<long> starts_; // start days, same order (0 when Null)
    std::unordered_map<Recordset::Bookmark, int> positionOf_;
    long longest_ = 0;
    std::array<int, std::size_t(AbsenceColumn::Count)> columns_{};
};

} // namespace osp

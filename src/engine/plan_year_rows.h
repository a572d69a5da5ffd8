#pragma once

#include "engine/plan_year_row.h"

#include <array>
#include <functional>
#include <unordered_map>
#include <vector>

namespace osp {

// The employee's plan years as typed rows in the record set's order, indexed
// by assignment and start day: the year of an assignment that holds a date is
// found by a binary search, not by reading every row by name.
// The record set stays the one written to the database: every change goes
// through an Edit (or add / remove), which writes the record set by column
// position and reads the typed row back, so both always agree.
class PlanYearRows {
public:
    // Reads every visible row of the record set.
    void read(Recordset& years);
    bool isRead() const { return years_ != nullptr; }

    int size() const { return int(rows_.size()); }
    const PlanYearRow& operator[](int position) const { return rows_[std::size_t(position)]; }
    // -1 when the row is not among those read (a removed one).
    int positionOf(Recordset::Bookmark bookmark) const;
    // The assignment's year holding the date; when years overlap, the first in
    // the record set's order. -1 when none.
    int find(qint32 assignmentNdx, OADate date) const;

    // Changes one row: set() writes the record set's column; when the Edit
    // ends the row is updated and read back.
    class Edit {
    public:
        Edit(PlanYearRows& rows, int position);
        ~Edit();
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;
        Edit& set(PlanYearColumn column, const Value& value);

    private:
        friend class PlanYearRows;
        struct Adding {};
        Edit(PlanYearRows& rows, Adding);
        PlanYearRows& rows_;
        int position_; // -1 while adding
    };
    Edit edit(int position) { return Edit(*this, position); }
    // Adds a row whose columns `fill` sets; returns its position.
    int add(const std::function<void(Edit&)>& fill);
    // Deletes a row: the rows after it move up one position.
    void remove(int position);

private:
    int column(PlanYearColumn which) const { return columns_[std::size_t(which)]; }
    Value current(PlanYearColumn which) const;
    template <typename Read>
    static void fill(PlanYearRow& row, Read read);
    void reindex() const;

    Recordset* years_ = nullptr;
    std::vector<PlanYearRow> rows_;
    std::unordered_map<Recordset::Bookmark, int> positionOf_;
    std::array<int, std::size_t(PlanYearColumn::Count)> columns_{};
    // Per assignment, its positions by start day, and its longest year in days;
    // rebuilt when a year's assignment or dates change.
    struct Years {
        std::vector<int> byStart;
        long longest = 0;
    };
    mutable std::unordered_map<qint32, Years> index_;
    mutable bool indexed_ = false;
};

} // namespace osp

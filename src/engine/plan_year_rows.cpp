/*
 * Keeps the employee's plan years as typed PlanYearRow copies beside the record set they came
 * from, and finds the year of an assignment that holds a date. read fills the rows, a
 * bookmark-to-position map and the column positions. find builds a per-assignment index of
 * positions sorted by start day on first use after a change, then searches it. Changes go through
 * Edit, which moves the record set's cursor, writes columns by position and, when it ends, calls
 * Update and reads the row back. read must come first, because years_ stays null until then.
 */
#include "engine/plan_year_rows.h"

#include <algorithm>

namespace osp {
namespace {

// Listed in PlanYearColumn order, because a column's enum value indexes this array; the
// static_assert checks only the count, not the order.
const char* const kColumnNames[] = {
    "Ndx", "Master_Id", "Parent_Id", "Plan_Type", "Start_Date", "End_Date", "Reason", "Full_Entitlement",
    "Reduced1_Entitlement", "Reduced2_Entitlement", "Full_Taken", "Reduced1_Taken", "Reduced2_Taken", "NoPay_Taken",
    "Full_Adjusted", "Brought_Forward_Amount", "Full_Remaining"};
static_assert(std::size(kColumnNames) == std::size_t(PlanYearColumn::Count));

} // namespace

// Shared by both load paths: read passes a reader for a given row index, and Edit passes one for
// the cursor's current row. Dates keep only their date part.
template <typename Read>
void PlanYearRows::fill(PlanYearRow& row, Read read)
{
    using C = PlanYearColumn;
    row.Ndx = read(C::Ndx).toLong();
    row.Parent_Id = read(C::Parent_Id).toLong();
    row.Plan_Type = read(C::Plan_Type).toString();
    row.Start_Date = read(C::Start_Date).toDate().dateOnly();
    row.End_Date = read(C::End_Date).toDate().dateOnly();
    row.Full_Entitlement = read(C::Full_Entitlement).toDouble();
    row.Reduced1_Entitlement = read(C::Reduced1_Entitlement).toDouble();
    row.Reduced2_Entitlement = read(C::Reduced2_Entitlement).toDouble();
    row.Full_Taken = read(C::Full_Taken).toDouble();
    row.Reduced1_Taken = read(C::Reduced1_Taken).toDouble();
    row.Reduced2_Taken = read(C::Reduced2_Taken).toDouble();
    row.NoPay_Taken = read(C::NoPay_Taken).toDouble();
    row.Full_Adjusted = read(C::Full_Adjusted).toDouble();
    row.Brought_Forward_Amount = read(C::Brought_Forward_Amount).toDouble();
    row.Full_Remaining = read(C::Full_Remaining).toDouble();
}

void PlanYearRows::read(Recordset& years)
{
    years_ = &years;
    // A negative field index means the column is missing; such a column is read as Null below.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        columns_[i] = years.fieldIndex(QLatin1String(kColumnNames[i]));
    const int count = years.visibleRowCount();
    rows_.assign(std::size_t(count), PlanYearRow());
    // Rebuilt from scratch, since add and remove shift the positions of later rows.
    positionOf_.clear();
    positionOf_.reserve(std::size_t(count));
    for (int r = 0; r < count; ++r) {
        PlanYearRow& row = rows_[std::size_t(r)];
        row.bookmark = years.bookmarkAt(r);
        fill(row, [&](PlanYearColumn c) {
            const int field = column(c);
            return field < 0 ? Value::null() : years.valueAt(r, field);
        });
        positionOf_.emplace(row.bookmark, r);
    }
    // The index is marked stale and is rebuilt only when find next needs it.
    indexed_ = false;
}

Value PlanYearRows::current(PlanYearColumn which) const
{
    const int field = column(which);
    // Reads the cursor's current row, which is where an Edit has just written.
    return field < 0 ? Value::null() : years_->value(field);
}

int PlanYearRows::positionOf(Recordset::Bookmark bookmark) const
{
    const auto it = positionOf_.find(bookmark);
    return it == positionOf_.end() ? -1 : it->second;
}

// Groups positions by Parent_Id and records each group's longest span as End minus Start in days.
// The stable sort keeps record-set order among years with the same start day.
void PlanYearRows::reindex() const
{
    index_.clear();
    for (int p = 0; p < size(); ++p) {
        const PlanYearRow& row = rows_[std::size_t(p)];
        Years& years = index_[row.Parent_Id];
        years.byStart.push_back(p);
        years.longest = std::max(years.longest, row.End_Date.day() - row.Start_Date.day());
    }
    for (auto& [parent, years] : index_)
        std::stable_sort(years.byStart.begin(), years.byStart.end(), [this](int a, int b) {
            return rows_[std::size_t(a)].Start_Date.day() < rows_[std::size_t(b)].Start_Date.day();
        });
    indexed_ = true;
}

int PlanYearRows::find(qint32 assignmentNdx, OADate date) const
{
    if (!indexed_)
        reindex();
    const auto it = index_.find(assignmentNdx);
    if (it == index_.end())
        return -1;
    const Years& years = it->second;
    const long day = date.day();
    auto startOf = [this](int p) { return rows_[std::size_t(p)].Start_Date.day(); };
    // Only a year starting at most the longest year before the day can hold it.
    const auto first = std::lower_bound(years.byStart.begin(), years.byStart.end(), day - years.longest,
                                        [&](int p, long d) { return startOf(p) < d; });
    // The range stops after the last year that starts on or before the day. For example, with
    // longest 365 and day 45000, only years starting between 44635 and 45000 are tested.
    const auto last = std::upper_bound(first, years.byStart.end(), day,
                                       [&](long d, int p) { return d < startOf(p); });
    // Among the candidates, the lowest position wins, so overlapping years resolve to the first in
    // record-set order, not the first in start-day order.
    int found = -1;
    for (auto p = first; p != last; ++p)
        if (rows_[std::size_t(*p)].contains(date) && (found < 0 || *p < found))
            found = *p;
    return found;
}

PlanYearRows::Edit::Edit(PlanYearRows& rows, int position) : rows_(rows), position_(position)
{
    // The cursor stays on this row for the Edit's life, because set() writes to whatever row is
    // current.
    rows_.years_->setBookmark(rows_.rows_[std::size_t(position)].bookmark);
}

PlanYearRows::Edit::Edit(PlanYearRows& rows, Adding) : rows_(rows), position_(-1)
{
    // AddNew starts a fresh record that set() fills; the destructor's Update stores it.
    rows_.years_->AddNew();
}

PlanYearRows::Edit::~Edit()
{
    Recordset& rs = *rows_.years_;
    // For an added row, the typed rows are left alone here because add() rereads everything.
    rs.Update();
    if (position_ < 0)
        return; // add() reads the rows again
    PlanYearRow& row = rows_.rows_[std::size_t(position_)];
    const PlanYearRow before = row;
    // The row is read back from the cursor; the index is marked stale only if its assignment,
    // start or end moved.
    fill(row, [&](PlanYearColumn c) { return rows_.current(c); });
    if (row.Parent_Id != before.Parent_Id || row.Start_Date.day() != before.Start_Date.day()
        || row.End_Date.day() != before.End_Date.day())
        rows_.indexed_ = false;
}

PlanYearRows::Edit& PlanYearRows::Edit::set(PlanYearColumn column, const Value& value)
{
    rows_.years_->setValue(rows_.column(column), value);
    return *this;
}

int PlanYearRows::add(const std::function<void(Edit&)>& fillRow)
{
    // The inner scope makes the Edit's destructor run Update before the new row's bookmark is
    // taken.
    Recordset::Bookmark added = -1;
    {
        Edit edit(*this, Edit::Adding{});
        fillRow(edit);
    }
    added = years_->bookmark(); // Update leaves the cursor on the new row
    // Rereading gives the new row its place and rebuilds positionOf_, so its position is found
    // through its bookmark.
    read(*years_);
    return positionOf(added);
}

void PlanYearRows::remove(int position)
{
    // The row is deleted only if its bookmark can still be reached; the rows are reread either
    // way.
    if (years_->setBookmark(rows_[std::size_t(position)].bookmark))
        years_->Delete();
    read(*years_);
}

} // namespace osp

/*
 * Keeps an employee's absence record set alongside typed copies of its rows, a list of start days
 * and a bookmark-to-position map, all three filled at once by read(). Column positions are looked
 * up by name when reading, through kColumnNames. Changes go through Edit, which writes the record
 * set's current row and then refills the typed row from it. fill is shared by read, Edit and
 * isTyped, so which columns count as typed is decided only by what fill reads.
 */
#include "engine/absence_rows.h"

#include <algorithm>
#include <bitset>

namespace osp {
namespace {

// Indexed by AbsenceColumn, so the order must match the enum; the static_assert checks only the
// count.
const char* const kColumnNames[] = {
    "Ndx", "Reason", "Start_Date", "End_Date", "Start_Time", "End_Time", "Legacy_Record", "Half_Day_Start",
    "Half_Day_End", "OSP_Sick_Start_Date", "Continuous_Period", "Is_Long_Term_Sick", "Exclude_From_Entitlement",
    "Full_Pay", "Unpaid", "Working_Days_Lost", "Full_Pay_Entitlement", "ReducedPay1_Entitlement",
    "ReducedPay2_Entitlement", "Taken_At_Full_Pay", "Taken_At_ReducedPay1", "Taken_At_ReducedPay2", "Taken_At_No_Pay",
    "Is_Projected", "Service_Date", "Length_Of_Service_Years", "Length_Of_Service_Months", "Plan_Name",
    "Entitlement_Units", "Absence_Cost_To_Date", "Absence_Cost_Currency", "Working_Days_Lost_In_Period",
    "Full_Pay_Days_In_Period", "ReducedPay1_Pay_Days_In_Period", "ReducedPay2_Pay_Days_In_Period",
    "No_Pay_Days_In_Period", "Absence_Cost_In_Period"};
static_assert(std::size(kColumnNames) == std::size_t(AbsenceColumn::Count));

// Null or empty is never a date; a Date value, or text that reads as one, is.
bool isDate(const Value& v) { return !v.isEmptyOrNull() && (v.type() == ValueType::Date || v.isDateLike()); }

std::optional<OADate> dateOrNone(const Value& v)
{
    if (v.isEmptyOrNull())
        return std::nullopt;
    return v.toDate().dateOnly();
}

// Null or empty gives an empty text; otherwise the value is formatted as hours and minutes.
QString timeText(const Value& v) { return v.isEmptyOrNull() ? QString() : formatHoursMinutes(v.toDate()); }

} // namespace

// Every value comes through `read`, so the same code fills a row from a visible row, from the
// current row after an Edit, or only records which columns are read.
template <typename Read>
void AbsenceRows::fill(AbsenceRow& row, Read read)
{
    using C = AbsenceColumn;
    row.Ndx = read(C::Ndx).toLong();
    const Value reason = read(C::Reason);
    row.Reason = reason.toString();
    // Kept beside Reason so that a Null reason can be told apart from an empty one after
    // conversion to text.
    row.reasonIsNull = reason.isNull();
    const Value start = read(C::Start_Date);
    const Value end = read(C::End_Date);
    row.Start_Date = dateOrNone(start);
    row.End_Date = dateOrNone(end);
    row.startIsDate = isDate(start);
    row.endIsDate = isDate(end);
    row.startTime = timeText(read(C::Start_Time));
    row.endTime = timeText(read(C::End_Time));
    row.Legacy_Record = read(C::Legacy_Record).flag();
    row.Half_Day_Start = qint16(read(C::Half_Day_Start).toLong());
    row.Half_Day_End = qint16(read(C::Half_Day_End).toLong());
    row.OSP_Sick_Start_Date = dateOrNone(read(C::OSP_Sick_Start_Date));
    row.Continuous_Period = read(C::Continuous_Period).flag();
    row.Is_Long_Term_Sick = read(C::Is_Long_Term_Sick).flag();
    row.Exclude_From_Entitlement = read(C::Exclude_From_Entitlement).flag();
    row.Full_Pay = read(C::Full_Pay).flag();
    row.Unpaid = read(C::Unpaid).flag();
    row.Working_Days_Lost = read(C::Working_Days_Lost).toDouble();
    row.Full_Pay_Entitlement = read(C::Full_Pay_Entitlement).toDouble();
    row.ReducedPay1_Entitlement = read(C::ReducedPay1_Entitlement).toDouble();
    row.ReducedPay2_Entitlement = read(C::ReducedPay2_Entitlement).toDouble();
    row.Taken_At_Full_Pay = read(C::Taken_At_Full_Pay).toDouble();
    row.Taken_At_ReducedPay1 = read(C::Taken_At_ReducedPay1).toDouble();
    row.Taken_At_ReducedPay2 = read(C::Taken_At_ReducedPay2).toDouble();
}

// Built on the first call by running fill with a reader that marks each column it is asked for and
// returns Null, so a column newly read in fill is counted here without further changes.
bool AbsenceRows::isTyped(AbsenceColumn column)
{
    // The columns fill() reads, found by letting it read.
    static const std::bitset<std::size_t(AbsenceColumn::Count)> typed = [] {
        std::bitset<std::size_t(AbsenceColumn::Count)> read;
        AbsenceRow scratch;
        fill(scratch, [&](AbsenceColumn c) {
            read.set(std::size_t(c));
            return Value::null();
        });
        return read;
    }();
    return typed.test(std::size_t(column));
}

void AbsenceRows::read(Recordset& absences)
{
    absences_ = &absences;
    for (std::size_t i = 0; i < columns_.size(); ++i)
        columns_[i] = absences.fieldIndex(QLatin1String(kColumnNames[i]));
    const int count = absences.visibleRowCount();
    // assign replaces any earlier rows, so read may be called again after the record set changes.
    rows_.assign(std::size_t(count), AbsenceRow());
    starts_.assign(std::size_t(count), 0);
    positionOf_.clear();
    positionOf_.reserve(std::size_t(count));
    longest_ = 0;
    for (int r = 0; r < count; ++r) {
        AbsenceRow& row = rows_[std::size_t(r)];
        row.bookmark = absences.bookmarkAt(r);
        fill(row, [&](AbsenceColumn c) { return at(r, c); });
        positionOf_.emplace(row.bookmark, r);
        // Null starts are stored as day 0; startingBetween's binary search needs starts_
        // ascending, which holds only while the record set is ordered by Start_Date.
        starts_[std::size_t(r)] = row.start().day();
        // Only rows with both dates count; this is the difference in days, e.g. start 45000 and
        // end 45004 give 4.
        if (row.Start_Date && row.End_Date)
            longest_ = std::max(longest_, row.End_Date->day() - row.Start_Date->day());
    }
}

Value AbsenceRows::at(int visibleRow, AbsenceColumn which) const
{
    const int field = column(which);
    return field < 0 ? Value::null() : absences_->valueAt(visibleRow, field);
}

Value AbsenceRows::current(AbsenceColumn which) const
{
    const int field = column(which);
    return field < 0 ? Value::null() : absences_->value(field);
}

int AbsenceRows::positionOf(Recordset::Bookmark bookmark) const
{
    const auto it = positionOf_.find(bookmark);
    return it == positionOf_.end() ? -1 : it->second;
}

// Example: starts_ {10, 12, 12, 15}, from 12 to 14: lower_bound gives 1, upper_bound gives 3, so
// positions 1 and 2.
std::pair<int, int> AbsenceRows::startingBetween(long from, long to) const
{
    const auto first = std::lower_bound(starts_.begin(), starts_.end(), from);
    const auto last = std::upper_bound(first, starts_.end(), to);
    return {int(first - starts_.begin()), int(last - starts_.begin())};
}

// Null start or end dates become day 0 in the view, while the sick start stays optional.
AbsenceRowView AbsenceRows::viewAt(int position) const
{
    const AbsenceRow& row = rows_[std::size_t(position)];
    AbsenceRowView view;
    view.Ndx = row.Ndx;
    view.Reason = row.Reason;
    view.Start_Date = row.start();
    view.End_Date = row.end();
    view.OSP_Sick_Start_Date = row.OSP_Sick_Start_Date;
    view.Continuous_Period = row.Continuous_Period;
    view.Exclude_From_Entitlement = row.Exclude_From_Entitlement;
    view.Is_Long_Term_Sick = row.Is_Long_Term_Sick;
    return view;
}

// Moving the cursor here is what makes set() write this row; moving it elsewhere while the Edit
// lives would send writes to another row.
AbsenceRows::Edit::Edit(AbsenceRows& rows, int position) : rows_(rows), position_(position)
{
    rows_.absences_->setBookmark(rows_.rows_[std::size_t(position)].bookmark);
}

AbsenceRows::Edit::~Edit()
{
    Recordset& rs = *rows_.absences_;
    // Update stores the row first, so the refill through current() reads the values as the record
    // set keeps them, converted to the column's type.
    rs.Update();
    // When only columns fill does not read were set (costs, plan name), the typed row cannot have
    // changed and is not read again.
    if (typedColumnSet_)
        rows_.fill(rows_.rows_[std::size_t(position_)], [&](AbsenceColumn c) { return rows_.current(c); });
}

AbsenceRows::Edit& AbsenceRows::Edit::set(AbsenceColumn column, const Value& value)
{
    rows_.absences_->setValue(rows_.column(column), value);
    // Once any typed column has been set, the flag stays set until the Edit ends.
    typedColumnSet_ = typedColumnSet_ || isTyped(column);
    return *this;
}

} // namespace osp

/*
 * Holds the employee's plan assignments as clsOSPPlan objects alongside their record-set
 * bookmarks, reading every column by a position looked up once per read. A read fills the objects
 * from the record set. An Edit moves the record set to the row's bookmark and writes its fields
 * there. When the Edit is destroyed it updates the row and refills the same object, so the record
 * set stays the copy that gets saved and the objects mirror it.
 */
#include "engine/plan_assignment_rows.h"

namespace osp {
namespace {

// Names must follow PlanAssignmentColumn order; the static_assert checks only the count, not the
// order.
const char* const kColumnNames[] = {"Ndx",      "Master_Id", "Plan_Id",    "Plan_Type",           "Start_Date",
                                    "End_Date", "Reason",    "End_Reason", "Current_Valid_Start", "Current_Valid_End"};
static_assert(std::size(kColumnNames) == std::size_t(PlanAssignmentColumn::Count));

} // namespace

// As clsOSPPlan::readRow reads a row, by position.
template <typename Read>
void PlanAssignmentRows::fill(clsOSPPlan& plan, Read read)
{
    using C = PlanAssignmentColumn;
    plan.setNdx(read(C::Ndx).toLong());
    plan.setMaster_Id(read(C::Master_Id).toLong());
    plan.setPlan_Id(read(C::Plan_Id).toLong());
    plan.setPlan_Type(read(C::Plan_Type).toString());
    // A Null date becomes a default OADate, and dateOnly drops any time of day.
    plan.setStart_Date(read(C::Start_Date).dateOr(OADate()).dateOnly());
    plan.setEnd_Date(read(C::End_Date).dateOr(OADate()).dateOnly());
    plan.setReason(read(C::Reason).stringOr(QString()));
    plan.setEnd_Reason(read(C::End_Reason).stringOr(QString()));
    plan.setCurrent_Valid_Start(read(C::Current_Valid_Start).dateOr(OADate()).dateOnly());
    plan.setCurrent_Valid_End(read(C::Current_Valid_End).dateOr(OADate()).dateOnly());
}

void PlanAssignmentRows::read(Recordset& plans, Session* session)
{
    plans_ = &plans;
    session_ = session;
    // A name the record set lacks gives a negative position, which stored() and the Edit's refill
    // both read as Null.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        columns_[i] = plans.fieldIndex(QLatin1String(kColumnNames[i]));
    const int count = plans.visibleRowCount();
    rows_.clear();
    bookmarks_.clear();
    rows_.reserve(std::size_t(count));
    bookmarks_.reserve(std::size_t(count));
    for (int r = 0; r < count; ++r) {
        auto plan = std::make_shared<clsOSPPlan>();
        plan->setSession(session);
        fill(*plan, [&](PlanAssignmentColumn c) { return stored(r, c); });
        rows_.push_back(std::move(plan));
        bookmarks_.push_back(plans.bookmarkAt(r));
    }
}

void PlanAssignmentRows::setSession(Session* session)
{
    session_ = session;
    for (const OSPPlanPtr& plan : rows_)
        plan->setSession(session);
}

int PlanAssignmentRows::positionOfNdx(qint32 ndx) const
{
    for (int p = 0; p < size(); ++p)
        if (rows_[std::size_t(p)]->Ndx() == ndx)
            return p;
    return -1;
}

Value PlanAssignmentRows::stored(int position, PlanAssignmentColumn which) const
{
    const int field = column(which);
    return field < 0 ? Value::null() : plans_->valueAt(position, field);
}

PlanAssignmentRows::Edit::Edit(PlanAssignmentRows& rows, int position) : rows_(rows), position_(position)
{
    rows_.plans_->setBookmark(rows_.bookmarks_[std::size_t(position)]);
}

// Update runs first, so the refill reads back the values the record set now holds, with Nulls
// turned into defaults as in a read.
PlanAssignmentRows::Edit::~Edit()
{
    Recordset& rs = *rows_.plans_;
    rs.Update();
    fill(*rows_.rows_[std::size_t(position_)], [&](PlanAssignmentColumn c) {
        const int field = rows_.column(c);
        return field < 0 ? Value::null() : rs.value(field);
    });
}

PlanAssignmentRows::Edit& PlanAssignmentRows::Edit::set(PlanAssignmentColumn column, const Value& value)
{
    rows_.plans_->setValue(rows_.column(column), value);
    return *this;
}

} // namespace osp

#pragma once

#include "data/recordset.h"
#include "plans/cls_osp_plan.h"

#include <array>
#include <vector>

namespace osp {

// The plan-assignment columns the calculation reads or writes, by position.
enum class PlanAssignmentColumn : int {
    Ndx, Master_Id, Plan_Id, Plan_Type, Start_Date, End_Date, Reason, End_Reason, Current_Valid_Start,
    Current_Valid_End, Count
};

// The employee's plan assignments as objects, read once per load with the
// column positions looked up once, in the record set's order (Start_Date,
// then Ndx). The calculation asks for the assignment of a type at a date
// several times per absence; it no longer reads every row by name each time.
// Every change goes through an Edit, which writes the record set (the one
// saved) and reads the object back from it.
class PlanAssignmentRows {
public:
    // Reads every visible row; the objects read through `session`.
    void read(Recordset& plans, Session* session);
    // The session the objects read through from now on.
    void setSession(Session* session);

    int size() const { return int(rows_.size()); }
    // The objects stay the same while the rows are changed through edits.
    const std::vector<OSPPlanPtr>& all() const { return rows_; }
    // The first row with the key; -1 when none.
    int positionOfNdx(qint32 ndx) const;
    // A column as stored (a Null stays Null).
    Value stored(int position, PlanAssignmentColumn which) const;

    class Edit {
    public:
        Edit(PlanAssignmentRows& rows, int position);
        ~Edit();
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;
        Edit& set(PlanAssignmentColumn column, const Value& value);

    private:
        PlanAssignmentRows& rows_;
        int position_;
    };
    Edit edit(int position) { return Edit(*this, position); }

private:
    int column(PlanAssignmentColumn which) const { return columns_[std::size_t(which)]; }
    template <typename Read>
    static void fill(clsOSPPlan& plan, Read read);

    Recordset* plans_ = nullptr;
    Session* session_ = nullptr;
    std::vector<OSPPlanPtr> rows_;
    std::vector<Recordset::Bookmark> bookmarks_;
    std::array<int, std::size_t(PlanAssignmentColumn::Count)> columns_{};
};

} // namespace osp

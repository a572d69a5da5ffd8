#pragma once

#include "util/oadate.h"
#include "util/value.h"

#include "data/sql_selection.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace osp {

class Session;
class clsOSPFixedYear;
class Recordset;

// One assignment of a plan template to an employee: a row of DB_OSP_PLANS.
class clsOSPPlan {
public:
    // The session the assignment is read through (none: reading fails); the
    // years it finds get it too.
    Session* OwnerSession() const { return session_; }
    void setSession(Session* session) { session_ = session; }

    qint32 Ndx() const { return ndx_; }
    void setNdx(qint32 value) { ndx_ = value; }
    qint32 Master_Id() const { return masterId_; }
    void setMaster_Id(qint32 value) { masterId_ = value; }
    qint32 Plan_Id() const { return planId_; }
    void setPlan_Id(qint32 value) { planId_ = value; }
    QString Plan_Type() const { return planType_; }
    void setPlan_Type(const QString& value) { planType_ = value; }
    OADate Start_Date() const { return startDate_; }
    void setStart_Date(OADate value) { startDate_ = value; }
    // 0 while the assignment is open.
    OADate End_Date() const { return endDate_; }
    void setEnd_Date(OADate value) { endDate_ = value; }
    QString Reason() const { return reason_; }
    void setReason(const QString& value) { reason_ = value; }
    QString End_Reason() const { return endReason_; }
    void setEnd_Reason(const QString& value) { endReason_ = value; }
    OADate Current_Valid_Start() const { return currentValidStart_; }
    void setCurrent_Valid_Start(OADate value) { currentValidStart_ = value; }
    OADate Current_Valid_End() const { return currentValidEnd_; }
    void setCurrent_Valid_End(OADate value) { currentValidEnd_ = value; }

    // Loads the row with that Ndx; with no row the object is left as it is.
    // False when there was no row (or it could not be read).
    bool LoadData(qint32 lNdx);
    // The assignment's stored plan year that contains the date; none without one.
    std::shared_ptr<clsOSPFixedYear> GetFixedYear(OADate StartDate) const;

    // Fills the object from the current row of a DB_OSP_PLANS record set.
    void readRow(const Recordset& rs);
    // In force on the date: started on or before it and not ended before it.
    bool isInForceAt(OADate date) const;

private:
    Session* session_ = nullptr;
    qint32 ndx_ = 0;
    qint32 masterId_ = 0;
    qint32 planId_ = 0;
    QString planType_;
    OADate startDate_;
    OADate endDate_;
    QString reason_;
    QString endReason_;
    OADate currentValidStart_;
    OADate currentValidEnd_;
};

using OSPPlanPtr = std::shared_ptr<clsOSPPlan>;


// The employee's assignment of the type in force on the date; none without one.
// When assignments overlap the latest-starting one is taken.
OSPPlanPtr GetPersonPlanAtDate(Session& session, qint32 Master_Id, const QString& planType, OADate date);
// The same choice over assignments already in memory (no database statement).
OSPPlanPtr SelectPersonPlanAtDate(const std::vector<OSPPlanPtr>& plans, const QString& planType, OADate date);

// The employee's assignments of some types, by start date (ties: newest row first).
// The types text is one type ("Sick"), a list written as "Sick','Holiday" (with
// or without the outer apostrophes), or "ALL" for every type.
SqlSelection BuildPersonPlansSQL(qint32 Master_Id, const QString& planTypes);
// The types a types text names; empty for "ALL".
QStringList ParsePlanTypesList(const QString& planTypes);

} // namespace osp

#pragma once

#include "calendar/session_break.h"
#include "calendar/session_hours.h"
#include "calendar/session_types.h"
#include "calendar/shift_rows.h"
#include "util/oadate.h"
#include "util/value.h"

#include <QString>
#include <memory>
#include <optional>

namespace osp {

class ClsServerExe;

// The default day of a working pattern: one timed block with its breaks, used on
// dates that have no sessions. Ndx is 0 while the pattern has none.
class clsShiftDayDefaults {
public:
    clsShiftDayDefaults();
    explicit clsShiftDayDefaults(ClsServerExe* server);

    // The server the defaults read and write through (none: every read or write fails).
    ClsServerExe* Server() const { return server_; }
    void setServer(ClsServerExe* server) { server_ = server; }

    OADate DayDate() const { return dayDate_; }
    void setDayDate(OADate value) { dayDate_ = value; }
    SessionBreaksPtr DefaultBreaks() const { return breaks_; }
    void setDefaultBreaks(SessionBreaksPtr value) { breaks_ = value ? std::move(value) : std::make_shared<clsSessionBreaks>(); }
    qint32 Ndx() const { return ndx_; }
    void setNdx(qint32 value) { ndx_ = value; }
    // "24:00" held as the start reads as "00:00".
    QString DefaultStartTime() const;
    void setDefaultStartTime(const QString& value) { defaultStartTime_ = value; }
    QString DayStartTime() const { return dayStartTime_; }
    void setDayStartTime(const QString& value) { dayStartTime_ = value; }
    // "00:00" held as the end reads as "24:00".
    QString DefaultEndTime() const;
    void setDefaultEndTime(const QString& value) { defaultEndTime_ = value; }
    QString DayEndTime() const { return dayEndTime_; }
    void setDayEndTime(const QString& value) { dayEndTime_ = value; }
    QString AMPMSplit() const { return amPmSplit_; }
    void setAMPMSplit(const QString& value) { amPmSplit_ = value; }
    QString ShiftPlanName() const { return planName_; }
    void setShiftPlanName(const QString& value) { planName_ = value; }
    qint32 ShiftPlanId() const { return planId_; }
    void setShiftPlanId(qint32 value) { planId_ = value; }
    bool OverrideHoursChecked() const { return overrideHoursChecked_; }
    void setOverrideHoursChecked(bool value) { overrideHoursChecked_ = value; }
    double OverrideHours() const { return overrideHours_; }
    void setOverrideHours(double value) { overrideHours_ = value; }
    bool OverrideBreakHoursChecked() const { return overrideBreakHoursChecked_; }
    void setOverrideBreakHoursChecked(bool value) { overrideBreakHoursChecked_ = value; }
    double OverrideAMBreakHours() const { return overrideAMBreakHours_; }
    void setOverrideAMBreakHours(double value) { overrideAMBreakHours_ = value; }
    double OverridePMBreakHours() const { return overridePMBreakHours_; }
    void setOverridePMBreakHours(double value) { overridePMBreakHours_ = value; }

    // Reads the pattern's day defaults and their breaks; without a row Ndx stays 0
    // and the values are those of a new object. False when a statement failed.
    bool InitialiseDayDefaults(qint32 Shift_Plan_Id);
    // Validates, then writes the defaults and their breaks in one transaction.
    // Invalid: the items are shown ("Validate Defaults") and nothing is written.
    bool SaveDayDefaults();
    void ClearBreaks();
    SessionBreakPtr AddBreakByName(const QString& BreakTypeName, const QString& BreakStartTime,
                                   const QString& BreakEndTime, qint32 BreakNdx = 0, bool ReduceHours = false);
    SessionBreakPtr AddBreakByID(const Value& BreakTypeId, const QString& BreakStartTime, const QString& BreakEndTime,
                                 qint32 BreakNdx = 0, bool ReduceHours = false);
    // Deletes the stored breaks, then the defaults row, in one transaction.
    bool DeleteDayDefaults();
    QString ValidateDayDefaults() const;
    // Hours of the default day inside the window, as "hh:mm".
    QString GetHours(const QString& StartTime = QString(), const QString& EndTime = QString(),
                     AMorPM HalfDayType = AMorPM::Both) const;

    // Fills the object from a row already read (Ndx 0: no defaults), without a statement.
    void initialiseFromRow(qint32 Shift_Plan_Id, const std::optional<QString>& planName, const ShiftDefaultsRow& row);

    HoursBlock hoursBlock() const;

private:
    void resetToNew();

    ClsServerExe* server_ = nullptr;
    OADate dayDate_;
    SessionBreaksPtr breaks_;
    qint32 ndx_ = 0;
    QString defaultStartTime_;
    QString dayStartTime_;
    QString defaultEndTime_;
    QString dayEndTime_;
    QString amPmSplit_;
    QString planName_;
    qint32 planId_ = 0;
    bool overrideHoursChecked_ = false;
    double overrideHours_ = 0.0;
    bool overrideBreakHoursChecked_ = false;
    double overrideAMBreakHours_ = 0.0;
    double overridePMBreakHours_ = 0.0;
};

using ShiftDayDefaultsPtr = std::shared_ptr<clsShiftDayDefaults>;

// True when the pattern has a day-defaults row.
bool HasDayDefaults(ClsServerExe& server, qint32 patternId);

} // namespace osp

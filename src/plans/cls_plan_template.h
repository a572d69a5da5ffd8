#pragma once

#include "plans/cls_entitlement_bands.h"
#include "plans/plan_enums.h"
#include "util/oadate.h"
#include "util/result.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace osp {

class ClsServerExe;
class Recordset;

// Every stored value of a plan template, named as its property.
struct clsPlanTemplateValues {
    qint32 Plan_Id = 0;
    QString Plan_Name{};
    QString Plan_Type{};
    eOSPYear_Type_Flag Year_Type_Flag = FixedYear;
    qint16 Fixed_Year_Start_Month = 1;
    qint16 Fixed_Year_Start_Day = 1;
    eOSPFixed_Year_By_Service_Date Fixed_Year_By_Service_Date = eNo;
    eOSPFixed_Year_Overlap_Behaviour Fixed_Year_Overlap_Behaviour = NewYear;
    eOSPService_Calc_Type Service_Calc_Type = OSPStartdate;
    QString Calculation_Type = QStringLiteral("End of fixed period");
    eOSPServiceDateUsed ServiceDateType = ePermanentStartDate;
    eOSPEntitlement_Units Entitlement_Units = OSPDays;
    double Working_Days = 5.0; // as read from the column; read back rounded
    double Working_Hours = 37.5;
    qint16 Pro_Rata_Part_Week_Worker = 0;
    eCalcRoundingType PWW_Rounding = CalcRoundUpToHalfDay;
    qint16 Pro_Rata_Weeks_Of_Service = 0;
    eCalcRoundingType WOS_Rounding = CalcRoundUpToHalfDay;
    qint32 WOS_NoOfWeeks = 0;
    qint16 Pro_Rata_Leaver = 0;
    eCalcRoundingType Leaver_Rounding = CalcRoundUpToHalfDay;
    eOSPLeaverRoundingType Pro_Rata_Rounding_Type_Leaver = OSPLeaverRoundingNone;
    eOSPRoundingType Pro_Rata_Rounding_Type = OSPRoundingNone;
    qint16 Override_Service_Month = 0;
    qint16 Grace_Period = 0;
    qint16 Waiting_Days = 0;
    qint16 Return_To_Work_Exclusion_Period = 0;
    qint16 Alert_Occurrences = 10;
    qint16 Alert_Remaining_Full_Days = 2;
    float Max_Brought_Forward = 0.0f;
    double ReducedPay1_Percentage = 0.0;
    double ReducedPay2_Percentage = 0.0;
    qint16 Long_Term_Sick_Threshold = 0;
    qint16 Pro_Rata_Long_Term_Sick = 0;
    qint16 Payable_Saturdays = 0;
    qint16 Include_Sundays = 0;
    OADate Current_Valid_Start{};
    OADate Current_Valid_End{};
    QString Notes{};
};

// One absence plan: the rule book for one absence type, stored in
// REF_OSP_PLAN_TEMPLATES with its bands in REF_OSP_PLAN_ENTITLEMENT_BANDS.
// Writing a property marked Dirty stores the value and sets Dirty; the first
// such write on a clean plan raises DataChanged.
class clsPlanTemplate : public QObject {
    Q_OBJECT

public:
    explicit clsPlanTemplate(QObject* parent = nullptr);
    ~clsPlanTemplate() override;

    // The server the plan loads from and saves to (none: loading and saving
    // fail). The module gives its own to the plans it hands out.
    ClsServerExe* Server() const { return server_; }
    void setServer(ClsServerExe* server) { server_ = server; }

    // 0 until the plan is first saved.
    qint32 Plan_Id() const { return v_.Plan_Id; }
    QString Plan_Name() const { return v_.Plan_Name; }
    void setPlan_Name(const QString& value) { v_.Plan_Name = value; setDirty(true); }
    // "Sick", "Holiday" or another absence type.
    QString Plan_Type() const { return v_.Plan_Type; }
    void setPlan_Type(const QString& value) { v_.Plan_Type = value; setDirty(true); }
    eOSPYear_Type_Flag Year_Type_Flag() const { return v_.Year_Type_Flag; }
    void setYear_Type_Flag(eOSPYear_Type_Flag value) { v_.Year_Type_Flag = value; setDirty(true); }
    qint16 Fixed_Year_Start_Month() const { return v_.Fixed_Year_Start_Month; }
    void setFixed_Year_Start_Month(qint16 value) { v_.Fixed_Year_Start_Month = value; setDirty(true); }
    // Also the day that starts each monthly period for starter cut-offs.
    qint16 Fixed_Year_Start_Day() const { return v_.Fixed_Year_Start_Day; }
    void setFixed_Year_Start_Day(qint16 value) { v_.Fixed_Year_Start_Day = value; setDirty(true); }
    eOSPFixed_Year_By_Service_Date Fixed_Year_By_Service_Date() const { return v_.Fixed_Year_By_Service_Date; }
    void setFixed_Year_By_Service_Date(eOSPFixed_Year_By_Service_Date value) { v_.Fixed_Year_By_Service_Date = value; setDirty(true); }
    eOSPFixed_Year_Overlap_Behaviour Fixed_Year_Overlap_Behaviour() const { return v_.Fixed_Year_Overlap_Behaviour; }
    void setFixed_Year_Overlap_Behaviour(eOSPFixed_Year_Overlap_Behaviour value) { v_.Fixed_Year_Overlap_Behaviour = value; setDirty(true); }
    eOSPService_Calc_Type Service_Calc_Type() const { return v_.Service_Calc_Type; }
    void setService_Calc_Type(eOSPService_Calc_Type value) { v_.Service_Calc_Type = value; setDirty(true); }
    // "End of fixed period" or "Start of fixed period". Not marked Dirty.
    QString Calculation_Type() const { return v_.Calculation_Type; }
    void setCalculation_Type(const QString& value) { v_.Calculation_Type = value; }
    eOSPServiceDateUsed ServiceDateType() const { return v_.ServiceDateType; }
    void setServiceDateType(eOSPServiceDateUsed value) { v_.ServiceDateType = value; setDirty(true); }
    eOSPEntitlement_Units Entitlement_Units() const { return v_.Entitlement_Units; }
    void setEntitlement_Units(eOSPEntitlement_Units value) { v_.Entitlement_Units = value; setDirty(true); }
    // Held as the column's Double; read rounded half to even, written as a whole number.
    qint16 Working_Days() const;
    void setWorking_Days(qint16 value);
    double Working_Hours() const { return v_.Working_Hours; }
    void setWorking_Hours(double value) { v_.Working_Hours = value; setDirty(true); }
    qint16 Pro_Rata_Part_Week_Worker() const { return v_.Pro_Rata_Part_Week_Worker; }
    void setPro_Rata_Part_Week_Worker(qint16 value) { v_.Pro_Rata_Part_Week_Worker = value; setDirty(true); }
    eCalcRoundingType PWW_Rounding() const { return v_.PWW_Rounding; }
    void setPWW_Rounding(eCalcRoundingType value) { v_.PWW_Rounding = value; setDirty(true); }
    qint16 Pro_Rata_Weeks_Of_Service() const { return v_.Pro_Rata_Weeks_Of_Service; }
    void setPro_Rata_Weeks_Of_Service(qint16 value) { v_.Pro_Rata_Weeks_Of_Service = value; setDirty(true); }
    eCalcRoundingType WOS_Rounding() const { return v_.WOS_Rounding; }
    void setWOS_Rounding(eCalcRoundingType value) { v_.WOS_Rounding = value; setDirty(true); }
    // Stored in the column WOS_NumberOfWeeks.
    qint32 WOS_NoOfWeeks() const { return v_.WOS_NoOfWeeks; }
    void setWOS_NoOfWeeks(qint32 value) { v_.WOS_NoOfWeeks = value; setDirty(true); }
    qint16 Pro_Rata_Leaver() const { return v_.Pro_Rata_Leaver; }
    void setPro_Rata_Leaver(qint16 value) { v_.Pro_Rata_Leaver = value; setDirty(true); }
    eCalcRoundingType Leaver_Rounding() const { return v_.Leaver_Rounding; }
    void setLeaver_Rounding(eCalcRoundingType value) { v_.Leaver_Rounding = value; setDirty(true); }
    eOSPLeaverRoundingType Pro_Rata_Rounding_Type_Leaver() const { return v_.Pro_Rata_Rounding_Type_Leaver; }
    void setPro_Rata_Rounding_Type_Leaver(eOSPLeaverRoundingType value) { v_.Pro_Rata_Rounding_Type_Leaver = value; setDirty(true); }
    eOSPRoundingType Pro_Rata_Rounding_Type() const { return v_.Pro_Rata_Rounding_Type; }
    void setPro_Rata_Rounding_Type(eOSPRoundingType value) { v_.Pro_Rata_Rounding_Type = value; setDirty(true); }
    // "Round service up to full year".
    qint16 Override_Service_Month() const { return v_.Override_Service_Month; }
    void setOverride_Service_Month(qint16 value) { v_.Override_Service_Month = value; setDirty(true); }
    qint16 Grace_Period() const { return v_.Grace_Period; }
    void setGrace_Period(qint16 value) { v_.Grace_Period = value; setDirty(true); }
    qint16 Waiting_Days() const { return v_.Waiting_Days; }
    void setWaiting_Days(qint16 value) { v_.Waiting_Days = value; setDirty(true); }
    qint16 Return_To_Work_Exclusion_Period() const { return v_.Return_To_Work_Exclusion_Period; }
    void setReturn_To_Work_Exclusion_Period(qint16 value) { v_.Return_To_Work_Exclusion_Period = value; setDirty(true); }
    qint16 Alert_Occurrences() const { return v_.Alert_Occurrences; }
    void setAlert_Occurrences(qint16 value) { v_.Alert_Occurrences = value; setDirty(true); }
    qint16 Alert_Remaining_Full_Days() const { return v_.Alert_Remaining_Full_Days; }
    void setAlert_Remaining_Full_Days(qint16 value) { v_.Alert_Remaining_Full_Days = value; setDirty(true); }
    float Max_Brought_Forward() const { return v_.Max_Brought_Forward; }
    void setMax_Brought_Forward(float value) { v_.Max_Brought_Forward = value; setDirty(true); }
    double ReducedPay1_Percentage() const { return v_.ReducedPay1_Percentage; }
    void setReducedPay1_Percentage(double value) { v_.ReducedPay1_Percentage = value; setDirty(true); }
    double ReducedPay2_Percentage() const { return v_.ReducedPay2_Percentage; }
    void setReducedPay2_Percentage(double value) { v_.ReducedPay2_Percentage = value; setDirty(true); }
    qint16 Long_Term_Sick_Threshold() const { return v_.Long_Term_Sick_Threshold; }
    void setLong_Term_Sick_Threshold(qint16 value) { v_.Long_Term_Sick_Threshold = value; setDirty(true); }
    qint16 Pro_Rata_Long_Term_Sick() const { return v_.Pro_Rata_Long_Term_Sick; }
    void setPro_Rata_Long_Term_Sick(qint16 value) { v_.Pro_Rata_Long_Term_Sick = value; setDirty(true); }
    qint16 Payable_Saturdays() const { return v_.Payable_Saturdays; }
    void setPayable_Saturdays(qint16 value) { v_.Payable_Saturdays = value; setDirty(true); }
    qint16 Include_Sundays() const { return v_.Include_Sundays; }
    void setInclude_Sundays(qint16 value) { v_.Include_Sundays = value; setDirty(true); }
    // Maintained by the yearly rebuild; not marked Dirty.
    OADate Current_Valid_Start() const { return v_.Current_Valid_Start; }
    void setCurrent_Valid_Start(OADate value) { v_.Current_Valid_Start = value; }
    OADate Current_Valid_End() const { return v_.Current_Valid_End; }
    void setCurrent_Valid_End(OADate value) { v_.Current_Valid_End = value; }
    QString Notes() const { return v_.Notes; }
    void setNotes(const QString& value) { v_.Notes = value; setDirty(true); }

    // Never none: the plan's bands (a new plan has one band of 0 years 0 months, all zero).
    EntitlementBandsPtr Entitlement_Bands() const { return bands_; }
    void setEntitlement_Bands(EntitlementBandsPtr bands);

    bool Dirty() const { return dirty_; }
    // Setting True on a clean plan raises DataChanged; setting False raises nothing.
    void setDirty(bool value);

    // Loads the plan and its bands. An id that has no row gives False with no
    // change and no event; an id of 0 or less gives False but raises PlanLoaded.
    // A stored Null where the plan has no rule for one also gives False, with no change.
    bool LoadPlanFromDB(qint32 lPlanId = 0);
    // False, with no change, when no plan has that name.
    bool LoadPlanFromDBName(const QString& strPlanName);
    // Writes the plan and replaces its bands in one transaction. Nothing happens
    // (False, no event) without a name and a type. On failure the stored plan
    // stays as it was, Plan_Id keeps its value, Dirty stays and no PlanSaved is raised.
    bool SavePlanToDB();
    // SavePlanToDB, saying why nothing was saved (the database's reason when it refused).
    [[nodiscard]] Status SavePlanWithReason();
    // Why the plan may not be saved as it stands ("" when it may): a plan year
    // start that not every year has, a reduced-pay percentage outside 0 to 100,
    // a current plan year outside the working years. SavePlanToDB refuses it then.
    QString SaveRefusal() const;
    // Turns the plan into an unsaved copy named "New Plan"; raises PlanLoaded.
    void MakeCopy();

    // A detached copy of the values and bands (no connections, same Dirty), for
    // callers that adjust a plan in memory for one calculation.
    std::shared_ptr<clsPlanTemplate> clone() const;
    const clsPlanTemplateValues& values() const { return v_; }

    // Reads a REF_OSP_PLAN_TEMPLATES row (the current row of rs). False when a
    // column without a Null rule holds Null. Used by loaders that read many plans at once.
    static bool readTemplateRow(const Recordset& rs, clsPlanTemplateValues* out);
    // Replaces values and bands as a load does, then raises PlanLoaded and clears Dirty.
    void applyLoaded(const clsPlanTemplateValues& values, EntitlementBandsPtr bands);
    // The templates of `templateRows` (REF_OSP_PLAN_TEMPLATES rows) with their bands
    // among `bandRows` (any plans' bands, in service order within a plan), each as
    // LoadPlanFromDB loads it; a template LoadPlanFromDB would refuse is left out.
    static std::vector<std::shared_ptr<clsPlanTemplate>> templatesFromRows(ClsServerExe* server, Recordset& templateRows,
                                                                           Recordset& bandRows);

Q_SIGNALS:
    void DataChanged();
    void PlanLoaded();
    void PlanSaved();

private:
    Result<qint32> saveInTransaction();
    Result<qint32> writePlanRows();
    void normaliseBeforeSave();

    clsPlanTemplateValues v_;
    EntitlementBandsPtr bands_;
    bool dirty_ = false;
    ClsServerExe* server_ = nullptr;
};

using PlanTemplatePtr = std::shared_ptr<clsPlanTemplate>;

} // namespace osp

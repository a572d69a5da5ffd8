/*
 * Builds the declarative description of the "component" schema, version 2, as plain table
 * definitions with their columns and indexes, returned by componentSchema; nothing here touches a
 * database. Helpers in the anonymous namespace build each ColumnDef by value: c sets name, kind
 * and length, and wrappers such as required, zero, flag, now and generated each add one property
 * to a copy, so they nest freely. Each table function returns one TableDef. patternTables groups
 * the shift-pattern, break and holiday tables and reuses two shared column lists across them.
 * Generated columns carry separate SQLite and PostgreSQL expressions.
 */
#include "data/schema_catalog.h"

namespace osp {
namespace {

using K = ColumnKind;

// Length defaults to 0 and is only passed for Text columns here, for example c("Reason", K::Text,
// 50).
ColumnDef c(const char* name, K kind, int length = 0)
{
    ColumnDef col;
    col.name = QString::fromLatin1(name);
    col.kind = kind;
    col.length = length;
    return col;
}
// Every table in this file opens with one of these Identity columns, usually named Ndx;
// REF_OSP_PLAN_TEMPLATES uses Plan_Id instead.
ColumnDef key(const char* name) { return c(name, K::Identity); }
// Takes the column by value and returns the changed copy, so it wraps any other helper, as in
// required(c("Master_Id", K::Integer)).
ColumnDef required(ColumnDef col) { col.notNull = true; return col; }
// The default is stored as SQL text, so it is the literal "0" and not a typed value.
ColumnDef zero(ColumnDef col) { col.defaultSql = QStringLiteral("0"); return col; }
// Flag columns built through flag() default to 0. The two built directly with c(..., K::Flag),
// Reduce_Entitlement and HiddenPlan, get no default.
ColumnDef flag(const char* name) { return zero(c(name, K::Flag)); }
// Change_Date in LOG_OSP_AUDIT is the only column built this way. It is not null and defaults to
// the current time.
ColumnDef now(const char* name)
{
    ColumnDef col = c(name, K::DateTime);
    col.defaultNow = true;
    col.notNull = true;
    return col;
}
// The kind is still recorded for generated columns. Two expressions are kept because the dialects
// differ, as in the Year column: strftime for SQLite and EXTRACT for PostgreSQL.
ColumnDef generated(const char* name, K kind, const char* sqlite, const char* postgres)
{
    ColumnDef col = c(name, kind);
    col.generatedSqlite = QString::fromLatin1(sqlite);
    col.generatedPostgres = QString::fromLatin1(postgres);
    return col;
}
// A running total kept by the database: what was taken before plus what this absence took.
ColumnDef sumOf(const char* name, K kind, const char* a, const char* b)
{
    // For example, sumOf("Total_Taken_At_FullPay", ..., "Taken_At_Full_Pay",
    // "Full_Pay_Days_In_Period") yields "COALESCE(Taken_At_Full_Pay, 0) +
    // COALESCE(Full_Pay_Days_In_Period, 0)". COALESCE keeps a NULL operand from making the sum
    // NULL, so 3 and NULL total 3.
    const QString expr = QStringLiteral("COALESCE(%1, 0) + COALESCE(%2, 0)").arg(QLatin1String(a), QLatin1String(b));
    // COALESCE and + read the same in both dialects, so one Latin-1 string serves as both
    // expressions. The byte array lives until the return, which covers the call to generated,
    // where fromLatin1 copies it.
    const QByteArray text = expr.toLatin1();
    return generated(name, kind, text.constData(), text.constData());
}
// Column order in the list is the order of the index key. Indexes are not unique unless asked.
IndexDef idx(const char* name, QStringList columns, bool unique = false)
{
    IndexDef i;
    i.name = QString::fromLatin1(name);
    i.columns = std::move(columns);
    i.unique = unique;
    return i;
}
// The few pattern days split into morning and afternoon, found without walking
// every working day of the years asked for.
IndexDef splitDaysIndex()
{
    // The WHERE clause makes this a partial index that only holds REF_SHIFT_DAYS rows whose
    // AM_PM_Split is set.
    IndexDef i = idx("IX_SHIFT_DAYS_SPLITS", {"Plan_Name", "WhichDate"});
    i.where = QStringLiteral("AM_PM_Split IS NOT NULL");
    // Tagged with version 2, the same number componentSchema gives the whole schema.
    i.sinceVersion = 2;
    return i;
}
// Indexes default to none, as for REF_SHIFT_BREAK_TYPES and LOG_BAD_ABSENCE_MASTERIDS.
TableDef table(const char* name, std::vector<ColumnDef> columns, std::vector<IndexDef> indexes = {})
{
    TableDef t;
    t.name = QString::fromLatin1(name);
    t.columns = std::move(columns);
    t.indexes = std::move(indexes);
    return t;
}

// Master_Id is the only required column besides the key. The six Total_ columns are computed by
// sumOf from pairs of stored columns that all default to 0. For example, Taken_At_No_Pay 2 and
// No_Pay_Days_In_Period 1.5 give Total_Taken_At_No_Pay 3.5. Both indexes lead with Master_Id, for
// per-employee lookups by date range or by reason.
TableDef absenceTable()
{
    return table("DB_OSP_ABSENCE",
                 {key("Ndx"), required(c("Master_Id", K::Integer)), c("Reason", K::Text, 50),
                  c("Start_Date", K::Date), c("End_Date", K::Date), c("Start_Time", K::DateTime),
                  c("End_Time", K::DateTime), zero(c("Half_Day_Start", K::SmallInt)),
                  zero(c("Half_Day_End", K::SmallInt)), flag("Completed_Absence"), flag("Continuous_Period"),
                  c("OSP_Sick_Start_Date", K::Date), c("Reason_For_Absence", K::Text, 100),
                  c("Reason_For_Absence_Code", K::Text, 50), c("Certification", K::Text, 100),
                  c("Certification_Code", K::Text, 50), c("Certificate_Expiry", K::Date), flag("Unpaid"),
                  flag("Full_Pay"), flag("Exclude_From_Entitlement"), flag("Is_Long_Term_Sick"),
                  flag("Is_Projected"), flag("Legacy_Record"), c("Plan_Name", K::Text, 100),
                  zero(c("Entitlement_Units", K::SmallInt)), c("Service_Date", K::Text, 30),
                  zero(c("Length_Of_Service_Years", K::Integer)), zero(c("Length_Of_Service_Months", K::Integer)),
                  zero(c("Full_Pay_Entitlement", K::Double)), zero(c("ReducedPay1_Entitlement", K::Double)),
                  zero(c("ReducedPay2_Entitlement", K::Double)), zero(c("Taken_At_Full_Pay", K::Double)),
                  zero(c("Taken_At_ReducedPay1", K::Double)), zero(c("Taken_At_ReducedPay2", K::Double)),
                  zero(c("Taken_At_No_Pay", K::Double)), zero(c("Working_Days_Lost_In_Period", K::Double)),
                  zero(c("Full_Pay_Days_In_Period", K::Double)), zero(c("ReducedPay1_Pay_Days_In_Period", K::Double)),
                  zero(c("ReducedPay2_Pay_Days_In_Period", K::Double)), zero(c("No_Pay_Days_In_Period", K::Double)),
                  zero(c("Working_Days_Lost", K::Double)), zero(c("Absence_Cost_To_Date", K::Currency)),
                  zero(c("Absence_Cost_In_Period", K::Currency)), c("Absence_Cost_Currency", K::Text, 10),
                  sumOf("Total_Taken_At_FullPay", K::Double, "Taken_At_Full_Pay", "Full_Pay_Days_In_Period"),
                  sumOf("Total_Taken_At_ReducedPay1", K::Double, "Taken_At_ReducedPay1", "ReducedPay1_Pay_Days_In_Period"),
                  sumOf("Total_Taken_At_ReducedPay2", K::Double, "Taken_At_ReducedPay2", "ReducedPay2_Pay_Days_In_Period"),
                  sumOf("Total_Taken_At_No_Pay", K::Double, "Taken_At_No_Pay", "No_Pay_Days_In_Period"),
                  sumOf("Total_Working_Days_Lost", K::Double, "Working_Days_Lost_In_Period", "Working_Days_Lost"),
                  sumOf("Total_Absence_Cost", K::Currency, "Absence_Cost_To_Date", "Absence_Cost_In_Period"),
                  c("End_Reason", K::Text, 100), c("End_Reason_Code", K::Text, 50), c("Notes", K::Text, 2000),
                  c("UpdState", K::Text, 1)},
                 {idx("IX_OSP_ABSENCE_EMP_DATES", {"Master_Id", "Start_Date", "End_Date"}),
                  idx("IX_OSP_ABSENCE_EMP_REASON", {"Master_Id", "Reason", "Start_Date"})});
}

// Both Master_Id and Absence_Id are required here. The indexes serve lookups by absence then date,
// and by employee then date. Every pay ratio, the hours and the cost default to 0.
TableDef dailyBreakdownTable()
{
    return table("DB_OSP_DAILY_BREAKDOWN",
                 {key("Ndx"), required(c("Master_Id", K::Integer)), required(c("Absence_Id", K::Integer)),
                  c("Start_Date", K::Date), c("Day_Of_Week", K::SmallInt), c("Plan_Type", K::Text, 50),
                  flag("Working_Day"), flag("WorkingDay_Overriden"), zero(c("Hours", K::Double)), flag("Hours_Overriden"),
                  flag("Half_Day"), c("AM_PM_Marker", K::Text, 2), flag("Waiting_Day"), flag("WaitingDay_Overriden"),
                  flag("Excluded_Day"), flag("ExcludedDay_Overriden"), zero(c("OSP_Pay_Type", K::SmallInt)),
                  zero(c("Full_Pay_Ratio", K::Double)), zero(c("Reduced_Pay1_Ratio", K::Double)),
                  zero(c("Reduced_Pay2_Ratio", K::Double)), zero(c("No_Pay_Ratio", K::Double)),
                  c("Reduce_Entitlement", K::Flag), zero(c("Cost", K::Currency)), flag("Cost_Overriden")},
                 {idx("IX_OSP_DAILY_ABSENCE", {"Absence_Id", "Start_Date"}),
                  idx("IX_OSP_DAILY_EMP_DATE", {"Master_Id", "Start_Date"})});
}

// Plan_Id is indexed on its own as well as through the per-employee index on plan type and start
// date.
TableDef plansTable()
{
    return table("DB_OSP_PLANS",
                 {key("Ndx"), required(c("Master_Id", K::Integer)), c("Plan_Id", K::Integer), c("Plan_Type", K::Text, 50),
                  c("Start_Date", K::Date), c("End_Date", K::Date), c("Reason", K::Text, 100),
                  c("End_Reason", K::Text, 100), c("Current_Valid_Start", K::Date), c("Current_Valid_End", K::Date)},
                 {idx("IX_OSP_PLANS_EMP", {"Master_Id", "Plan_Type", "Start_Date"}), idx("IX_OSP_PLANS_PLAN", {"Plan_Id"})});
}

// Year is derived from Start_Date and not stored. The full-pay totals add Full_Adjusted and
// Brought_Forward_Amount, while the reduced-pay remainders use only entitlement minus taken. For
// example, Full_Entitlement 10, Full_Adjusted 2, Brought_Forward_Amount 3 and Full_Taken 4 give
// Total_Full_Entitlement 15 and Full_Remaining 11.
TableDef yearlyBreakdownTable()
{
    return table(
        "DB_OSP_YEARLY_BREAKDOWN",
        {key("Ndx"), required(c("Master_Id", K::Integer)), c("Parent_Id", K::Integer), c("Plan_Type", K::Text, 50),
         generated("Year", K::Integer, "CAST(strftime('%Y', Start_Date) AS INTEGER)",
                   "CAST(EXTRACT(YEAR FROM Start_Date) AS INTEGER)"),
         c("Start_Date", K::Date), c("End_Date", K::Date), c("Reason", K::Text, 100), c("End_Reason", K::Text, 100),
         zero(c("Full_Entitlement", K::Single)), zero(c("Reduced1_Entitlement", K::Single)),
         zero(c("Reduced2_Entitlement", K::Single)),
         generated("Total_Full_Entitlement", K::Single,
                   "COALESCE(Full_Entitlement, 0) + COALESCE(Full_Adjusted, 0) + COALESCE(Brought_Forward_Amount, 0)",
                   "COALESCE(Full_Entitlement, 0) + COALESCE(Full_Adjusted, 0) + COALESCE(Brought_Forward_Amount, 0)"),
         zero(c("Full_Taken", K::Single)), zero(c("Reduced1_Taken", K::Single)), zero(c("Reduced2_Taken", K::Single)),
         zero(c("NoPay_Taken", K::Single)),
         generated("Full_Remaining", K::Single,
                   "COALESCE(Full_Entitlement, 0) + COALESCE(Full_Adjusted, 0) + COALESCE(Brought_Forward_Amount, 0) - COALESCE(Full_Taken, 0)",
                   "COALESCE(Full_Entitlement, 0) + COALESCE(Full_Adjusted, 0) + COALESCE(Brought_Forward_Amount, 0) - COALESCE(Full_Taken, 0)"),
         generated("Reduced1_Remaining", K::Single, "COALESCE(Reduced1_Entitlement, 0) - COALESCE(Reduced1_Taken, 0)",
                   "COALESCE(Reduced1_Entitlement, 0) - COALESCE(Reduced1_Taken, 0)"),
         generated("Reduced2_Remaining", K::Single, "COALESCE(Reduced2_Entitlement, 0) - COALESCE(Reduced2_Taken, 0)",
                   "COALESCE(Reduced2_Entitlement, 0) - COALESCE(Reduced2_Taken, 0)"),
         zero(c("Brought_Forward_Amount", K::Single)), zero(c("Full_Adjusted", K::Single)), c("Notes", K::Text, 2000)},
        {idx("IX_OSP_YEARLY_PARENT", {"Parent_Id", "Start_Date"}), idx("IX_OSP_YEARLY_EMP", {"Master_Id", "Plan_Type", "Start_Date"})});
}

// Each change records Prev_ and New_ values side by side: dates, reason, certification and the
// four taken-at-pay amounts. No column other than the key and Change_Date is required, so any pair
// may be left NULL.
TableDef auditTable()
{
    return table("LOG_OSP_AUDIT",
                 {key("Ndx"), now("Change_Date"), c("Master_Id", K::Integer), c("Absence_Id", K::Integer),
                  c("Absence_Type", K::Text, 50), c("UserName", K::Text, 100), c("Prev_Start_Date", K::Date),
                  c("Prev_End_Date", K::Date), c("New_Start_Date", K::Date), c("New_End_Date", K::Date),
                  c("Prev_Reason_For_Absence", K::Text, 100), c("New_Reason_For_Absence", K::Text, 100),
                  c("Prev_Certification", K::Text, 100), c("New_Certification", K::Text, 100),
                  c("Prev_Taken_At_Full_Pay", K::Double), c("Prev_Taken_At_ReducedPay1", K::Double),
                  c("Prev_Taken_At_ReducedPay2", K::Double), c("Prev_Taken_At_No_Pay", K::Double),
                  c("New_Taken_At_Full_Pay", K::Double), c("New_Taken_At_ReducedPay1", K::Double),
                  c("New_Taken_At_ReducedPay2", K::Double), c("New_Taken_At_No_Pay", K::Double)},
                 {idx("IX_OSP_AUDIT_EMP", {"Master_Id", "Change_Date"}), idx("IX_OSP_AUDIT_ABSENCE", {"Absence_Id"})});
}

// Keyed by Plan_Id rather than Ndx, which matches the Plan_Id columns in
// REF_OSP_PLAN_ENTITLEMENT_BANDS and DB_OSP_PLANS. Plan_Name is required, but its index is not
// unique, unlike the name indexes on REF_SHIFT_PLANS and REF_PUBLIC_HOLIDAYS.
TableDef templatesTable()
{
    return table(
        "REF_OSP_PLAN_TEMPLATES",
        {key("Plan_Id"), required(c("Plan_Name", K::Text, 100)), c("Plan_Type", K::Text, 50), c("Notes", K::Text, 2000),
         zero(c("Year_Type_Flag", K::SmallInt)), zero(c("Fixed_Year_Start_Day", K::SmallInt)),
         zero(c("Fixed_Year_Start_Month", K::SmallInt)), zero(c("Fixed_Year_By_Service_Date", K::SmallInt)),
         zero(c("Fixed_Year_Overlap_Behaviour", K::SmallInt)), c("Calculation_Type", K::Text, 50),
         zero(c("Service_Calc_Type", K::SmallInt)), zero(c("ServiceDateType", K::SmallInt)),
         flag("Override_Service_Month"), zero(c("Entitlement_Units", K::SmallInt)), zero(c("Working_Days", K::Double)),
         zero(c("Working_Hours", K::Double)), zero(c("WOS_NumberOfWeeks", K::Integer)),
         flag("Pro_Rata_Weeks_Of_Service"), flag("Pro_Rata_Part_Week_Worker"), flag("Pro_Rata_Leaver"),
         flag("Pro_Rata_Long_Term_Sick"), zero(c("Pro_Rata_Rounding_Type", K::Integer)),
         zero(c("Pro_Rata_Rounding_Type_Leaver", K::Integer)), zero(c("Leaver_Rounding", K::Integer)),
         zero(c("WOS_Rounding", K::Integer)), zero(c("PWW_Rounding", K::Integer)),
         zero(c("ReducedPay1_Percentage", K::Double)), zero(c("ReducedPay2_Percentage", K::Double)),
         zero(c("Max_Brought_Forward", K::Single)), zero(c("Waiting_Days", K::SmallInt)),
         zero(c("Return_To_Work_Exclusion_Period", K::SmallInt)), zero(c("Grace_Period", K::SmallInt)),
         zero(c("Long_Term_Sick_Threshold", K::SmallInt)), zero(c("Alert_Occurrences", K::SmallInt)),
         zero(c("Alert_Remaining_Full_Days", K::SmallInt)), flag("Payable_Saturdays"), flag("Include_Sundays"),
         c("Current_Valid_Start", K::Date), c("Current_Valid_End", K::Date)},
        {idx("IX_OSP_TEMPLATES_NAME", {"Plan_Name"})});
}

// Several band rows may share one Plan_Id, each with its own service years and months. Plan_Id is
// required and indexed.
TableDef bandsTable()
{
    return table("REF_OSP_PLAN_ENTITLEMENT_BANDS",
                 {key("Ndx"), required(c("Plan_Id", K::Integer)), zero(c("Length_Of_Service_Years", K::Integer)),
                  zero(c("Length_Of_Service_Months", K::Integer)), zero(c("Full_Pay_Entitlement", K::Double)),
                  zero(c("ReducedPay1_Entitlement", K::Double)), zero(c("ReducedPay2_Entitlement", K::Double))},
                 {idx("IX_OSP_BANDS_PLAN", {"Plan_Id"})});
}

// The unique index allows at most one row per Param, which SaveOSPSetting relies on when it
// updates the row it finds.
TableDef settingsTable()
{
    return table("REF_OSP_SETTINGS", {key("Ndx"), required(c("Param", K::Text, 100)), c("Val", K::Text, 2000)},
                 {idx("UX_OSP_SETTINGS_PARAM", {"Param"}, true)});
}

// Shift patterns, their days, sessions, breaks and defaults, and holiday calendars, returned in
// this order for componentSchema to append.
std::vector<TableDef> patternTables()
{
    std::vector<TableDef> tables;
    tables.push_back(table("REF_SHIFT_PLANS",
                           {key("Ndx"), required(c("Plan_Name", K::Text, 100)), zero(c("SetToDefault", K::SmallInt)),
                            flag("IgnorePubHol"), flag("IgnoreCompHol"), flag("PlanRecursive"), c("HiddenPlan", K::Flag)},
                           {idx("UX_SHIFT_PLANS_NAME", {"Plan_Name"}, true)}));
    tables.push_back(table("REF_SHIFT_DAYS",
                           {key("Ndx"), c("Plan_Name", K::Text, 100), c("WhichDate", K::Date), zero(c("Type", K::SmallInt)),
                            c("AM_PM_Split", K::Text, 5)},
                           {idx("IX_SHIFT_DAYS_PLAN_DATE", {"Plan_Name", "WhichDate"}), splitDaysIndex()}));
    tables.push_back(table("REF_SHIFT_PERSON_DAYS",
                           {key("Ndx"), c("Master_Id", K::Integer), c("WhichDate", K::Date), zero(c("Type", K::SmallInt)),
                            c("AM_PM_Split", K::Text, 5)},
                           {idx("IX_SHIFT_PERSON_DAYS_EMP_DATE", {"Master_Id", "WhichDate"})}));
    // Shared by REF_SHIFT_SESSIONS and REF_SHIFT_DAY_DEFAULTS. insert copies the definitions into
    // each table's list, so the two tables end with identical override columns.
    const std::vector<ColumnDef> overrideHours = {zero(c("Override_Hours", K::Double)), flag("Override_Hours_Checked"),
                                                  zero(c("Override_AM_BreakHours", K::Double)),
                                                  zero(c("Override_PM_BreakHours", K::Double)),
                                                  flag("Override_BreakHours_Checked")};
    // Times are five-character text, not DateTime. Master_Id defaults to 0 here, while Plan_Id has
    // no default.
    std::vector<ColumnDef> sessions = {key("Ndx"), c("Plan_Id", K::Integer), zero(c("Master_Id", K::Integer)),
                                       c("Session_Type", K::Text, 20), c("Session_Date", K::Date),
                                       c("Session_Start_Time", K::Text, 5), c("Session_End_Time", K::Text, 5)};
    sessions.insert(sessions.end(), overrideHours.begin(), overrideHours.end());
    tables.push_back(table("REF_SHIFT_SESSIONS", sessions,
                           {idx("IX_SHIFT_SESSIONS_PLAN_DATE", {"Plan_Id", "Session_Date"}),
                            idx("IX_SHIFT_SESSIONS_EMP_DATE", {"Master_Id", "Session_Date"})}));
    // Shared the same way by REF_SHIFT_SESSION_BREAKS and REF_SHIFT_DEFAULT_BREAKS, which differ
    // only in their parent column.
    const std::vector<ColumnDef> breakColumns = {c("Break_Start_Time", K::Text, 5), c("Break_End_Time", K::Text, 5),
                                                 c("Break_Type_Id", K::Integer), flag("Reduce_Hours")};
    // Each break row points to its session through Session_Id, which is indexed.
    std::vector<ColumnDef> sessionBreaks = {key("Ndx"), c("Session_Id", K::Integer)};
    sessionBreaks.insert(sessionBreaks.end(), breakColumns.begin(), breakColumns.end());
    tables.push_back(table("REF_SHIFT_SESSION_BREAKS", sessionBreaks, {idx("IX_SHIFT_SESSION_BREAKS", {"Session_Id"})}));
    // Each row carries the AM_PM_Split value and default and day start and end times for one
    // Plan_Id, stored as five-character text.
    std::vector<ColumnDef> defaults = {key("Ndx"),
                                       c("Plan_Id", K::Integer),
                                       c("AM_PM_Split", K::Text, 5),
                                       c("Default_Start_Time", K::Text, 5),
                                       c("Default_End_Time", K::Text, 5),
                                       c("Day_Start_Time", K::Text, 5),
                                       c("Day_End_Time", K::Text, 5)};
    defaults.insert(defaults.end(), overrideHours.begin(), overrideHours.end());
    tables.push_back(table("REF_SHIFT_DAY_DEFAULTS", defaults, {idx("IX_SHIFT_DAY_DEFAULTS_PLAN", {"Plan_Id"})}));
    // Each row points to a REF_SHIFT_DAY_DEFAULTS row through Default_Id.
    std::vector<ColumnDef> defaultBreaks = {key("Ndx"), c("Default_Id", K::Integer)};
    defaultBreaks.insert(defaultBreaks.end(), breakColumns.begin(), breakColumns.end());
    tables.push_back(table("REF_SHIFT_DEFAULT_BREAKS", defaultBreaks, {idx("IX_SHIFT_DEFAULT_BREAKS", {"Default_Id"})}));
    // Gives no index list, so it takes the empty default.
    tables.push_back(table("REF_SHIFT_BREAK_TYPES",
                           {key("Ndx"), c("Break_Type", K::Text, 100), c("Default_Start_Time", K::Text, 5),
                            c("Default_End_Time", K::Text, 5), flag("Reduce_Hours")}));
    // Plan_Name is required and unique, as on REF_SHIFT_PLANS.
    tables.push_back(table("REF_PUBLIC_HOLIDAYS", {key("Ndx"), required(c("Plan_Name", K::Text, 100)),
                                                   zero(c("SetToDefault", K::SmallInt))},
                           {idx("UX_PUBLIC_HOLIDAYS_NAME", {"Plan_Name"}, true)}));
    // Type here is one-character text, while the Type columns of the shift-day tables are
    // SmallInt.
    tables.push_back(table("SYS_BANK_HOLIDAYS",
                           {key("Ndx"), c("Plan_Name", K::Text, 100), c("WhichDate", K::Date), c("Type", K::Text, 1)},
                           {idx("IX_BANK_HOLIDAYS_PLAN_DATE", {"Plan_Name", "WhichDate"})}));
    return tables;
}

} // namespace

// The nine non-pattern tables come first in fixed order, then the pattern tables are appended in
// the order patternTables built them.
SchemaComponent componentSchema()
{
    SchemaComponent schema;
    schema.name = QStringLiteral("component");
    // Matches the sinceVersion that splitDaysIndex puts on its index.
    schema.version = 2;
    // LOG_BAD_ABSENCE_MASTERIDS is small enough to build inline: a key plus an optional Master_Id,
    // with no indexes.
    schema.tables = {absenceTable(), dailyBreakdownTable(), plansTable(), yearlyBreakdownTable(), auditTable(),
                     table("LOG_BAD_ABSENCE_MASTERIDS", {key("Ndx"), c("Master_Id", K::Integer)}),
                     templatesTable(), bandsTable(), settingsTable()};
    // The range-for keeps the returned vector alive for the loop, so moving its elements out is
    // sound.
    for (TableDef& t : patternTables())
        schema.tables.push_back(std::move(t));
    return schema;
}

} // namespace osp

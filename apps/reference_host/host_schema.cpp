#include "reference_host/host_schema.h"

namespace osp::refhost {
namespace {

using K = ColumnKind;

ColumnDef col(const char* name, K kind, int length = 0, bool notNull = false)
{
    ColumnDef c;
    c.name = QString::fromLatin1(name);
    c.kind = kind;
    c.length = length;
    c.notNull = notNull;
    return c;
}

// A column added by a later version of the host's tables.
ColumnDef since(int version, ColumnDef c)
{
    c.sinceVersion = version;
    return c;
}

IndexDef index(const char* name, QStringList columns, bool unique = false)
{
    IndexDef i;
    i.name = QString::fromLatin1(name);
    i.columns = std::move(columns);
    i.unique = unique;
    return i;
}

TableDef table(const char* name, std::vector<ColumnDef> columns, std::vector<IndexDef> indexes)
{
    TableDef t;
    t.name = QString::fromLatin1(name);
    t.columns = std::move(columns);
    t.indexes = std::move(indexes);
    return t;
}

} // namespace

SchemaComponent hostSchema()
{
    SchemaComponent schema;
    schema.name = QStringLiteral("reference_host");
    // 2: the employee's reference, cost centre, birth date, sex and ethnic origin (for the absence summary).
    schema.version = 2;
    // Column names shared with the component's tables keep the component's kinds,
    // so that joined results stay typed by name.
    schema.tables = {
        table("HOST_EMPLOYEE",
              {col("Ndx", K::Identity), col("Master_Id", K::Integer, 0, true), col("Surname", K::Text, 100),
               col("Forenames", K::Text, 100), col("ServiceDate", K::Date), col("StatusDate", K::Date),
               col("LeaveDate", K::Date), col("DaysPerWeek", K::Single), col("BasicHours", K::Single),
               col("HourlyRate", K::Currency), col("CurrencySymbol", K::Text, 10), col("WorkingPattern", K::Text, 100),
               col("PublicHolidayPlan", K::Text, 100), col("Location_Id", K::Integer),
               since(2, col("Reference", K::Text, 20)), since(2, col("Cost_Code1", K::Text, 20)),
               since(2, col("DOB", K::Date)), since(2, col("Sex", K::Text, 10)),
               since(2, col("Ethnic_Origin", K::Text, 50))},
              {index("UX_HOST_EMPLOYEE_ID", {"Master_Id"}, true)}),
        // Working pattern and public holiday plan over time; End_Date Null = open.
        table("DB_CAREER",
              {col("Ndx", K::Identity), col("Master_Id", K::Integer, 0, true), col("Start_Date", K::Date),
               col("End_Date", K::Date), col("Public_Plan", K::Text, 100), col("Working_Pattern", K::Text, 100)},
              {index("IX_DB_CAREER_EMP", {"Master_Id", "Start_Date"})}),
        // A rate holds from its Start_Date until the next one's.
        table("HOST_HOURLY_RATE",
              {col("Ndx", K::Identity), col("Master_Id", K::Integer, 0, true), col("Start_Date", K::Date),
               col("Hourly_Rate", K::Currency)},
              {index("IX_HOST_HOURLY_RATE_EMP", {"Master_Id", "Start_Date"})}),
        // A job holds from its Start_Date until the next one's.
        table("HOST_JOB",
              {col("Ndx", K::Identity), col("Master_Id", K::Integer, 0, true), col("Start_Date", K::Date),
               col("Basic_Hours", K::Double), col("Days_Per_Week", K::Double)},
              {index("IX_HOST_JOB_EMP", {"Master_Id", "Start_Date"})}),
        table("HOST_UNIT",
              {col("Ndx", K::Identity), col("Location_Id", K::Integer, 0, true), col("Location_Name", K::Text, 100),
               col("Parent_Location_Id", K::Integer)},
              {index("UX_HOST_UNIT_ID", {"Location_Id"}, true)}),
        // Who belonged to which unit when; End_Date Null = open.
        table("HOST_UNIT_MEMBER",
              {col("Ndx", K::Identity), col("Master_Id", K::Integer, 0, true), col("Location_Id", K::Integer, 0, true),
               col("Start_Date", K::Date), col("End_Date", K::Date)},
              {index("IX_HOST_UNIT_MEMBER_UNIT", {"Location_Id", "Start_Date"})}),
        table("HOST_LOOKUP",
              {col("Ndx", K::Identity), col("Lookup_Table", K::Text, 50, true), col("Code", K::Text, 50),
               col("Description", K::Text, 100)},
              {index("IX_HOST_LOOKUP_TABLE", {"Lookup_Table"})}),
    };
    return schema;
}

void registerHostSchema() { SchemaCatalog::instance().registerComponent(hostSchema()); }

} // namespace osp::refhost

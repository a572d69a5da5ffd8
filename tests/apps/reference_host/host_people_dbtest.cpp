// The reference host's answers about units, people, lookup lists, working
// patterns and the record sets of the employee work-days screen and the import.
#include "host_world.h"

#include "host/cls_list_of_people.h"
#include "host/cls_location.h"

#include <algorithm>

namespace osp::test {
namespace {

// Adds organisation-specific helpers on top of the HostTest employee 7.
class HostPeople : public HostTest {
protected:
    // Units: 1 Head Office > 2 Sales > 3 North. People: 11 in 1, 12 in 2 (moved to 3
    // in 2024), 13 in 3 until March 2023, 14 in 3 from 2024, 15 a leaver in 1.
    void addOrganisation()
    {
        QString why;
        // Each unit is given with its parent id; 0 for Head Office makes it the top of the tree.
        ASSERT_TRUE(refhost::addUnit(server(), 1, QStringLiteral("Head Office"), 0, &why)) << why.toStdString();
        ASSERT_TRUE(refhost::addUnit(server(), 2, QStringLiteral("Sales"), 1, &why));
        ASSERT_TRUE(refhost::addUnit(server(), 3, QStringLiteral("North"), 2, &why));
        addEmployee(11, QStringLiteral("Adams"), QStringLiteral("Ann"), D(2010, 1, 1), OADate(), 1);
        // The last argument is the unit on the employee record. It can differ from the dated
        // memberships added below: 12 is recorded at 3 but was in unit 2 until the end of 2023.
        addEmployee(12, QStringLiteral("Brown"), QStringLiteral("Bob"), D(2012, 1, 1), OADate(), 3);
        addEmployee(13, QStringLiteral("Cole"), QStringLiteral("Cy"), D(2018, 1, 1), D(2023, 3, 31), 3);
        addEmployee(14, QStringLiteral("Dunn"), QStringLiteral("Di"), D(2024, 1, 1), OADate(), 3);
        addEmployee(15, QStringLiteral("Eve"), QStringLiteral("Ed"), D(2011, 1, 1), D(2022, 6, 30), 1);
        ASSERT_TRUE(refhost::addUnitMember(server(), 11, 1, D(2010, 1, 1), OADate(), &why));
        ASSERT_TRUE(refhost::addUnitMember(server(), 12, 2, D(2012, 1, 1), D(2023, 12, 31), &why));
        ASSERT_TRUE(refhost::addUnitMember(server(), 12, 3, D(2024, 1, 1), OADate(), &why));
        ASSERT_TRUE(refhost::addUnitMember(server(), 13, 3, D(2018, 1, 1), D(2023, 3, 31), &why));
        ASSERT_TRUE(refhost::addUnitMember(server(), 14, 3, D(2024, 1, 1), OADate(), &why));
        ASSERT_TRUE(refhost::addUnitMember(server(), 15, 1, D(2011, 1, 1), D(2022, 6, 30), &why));
    }

    // The list is read with 1-based indexes, from 1 to Count(), and turned into Master_Ids in list
    // order.
    QList<qint32> people(qint32 unit, OADate from, OADate to, bool subUnits)
    {
        auto location = std::make_shared<clsLocation>();
        location->setLocationID(unit);
        std::shared_ptr<clsListOfPeople> list = module_->GetListOfPeople(location, from, to, subUnits);
        QList<qint32> ids;
        for (int i = 1; i <= list->Count(); ++i)
            ids << list->Item(i)->Master_Id();
        return ids;
    }
};

TEST_P(HostPeople, ListOfPeopleHoldsTheUnitsMembersOverThePeriod)
{
    addOrganisation();
    struct Case {
        const char* name;
        qint32 unit;
        OADate from, to;
        bool subUnits;
        QList<qint32> ids; // by surname
    };
    // Memberships decide the lists. 12 counts for unit 1 with sub-units through unit 2 in 2023, 13
    // is kept for a period that overlaps their time before leaving on 2023-03-31, and 15, who left
    // on 2022-06-30, is dropped. An open end takes in 12 and 14, who join unit 3 from 2024.
    const Case cases[] = {
        {"unit only", 1, D(2023, 6, 1), D(2023, 12, 31), false, {11}},
        {"with sub-units at any depth", 1, D(2023, 6, 1), D(2023, 12, 31), true, {11, 12}},
        {"a member who left during the period", 1, D(2023, 1, 1), D(2023, 12, 31), true, {11, 12, 13}},
        {"a leaver before the period is left out", 1, D(2022, 7, 1), D(2022, 12, 31), false, {11}},
        {"an open end takes later starters", 3, D(2023, 6, 1), OADate(), false, {12, 14}},
        {"a leaf unit has no sub-units to add", 3, D(2023, 1, 1), D(2023, 2, 28), true, {13}},
        {"an unknown unit has nobody", 9, D(2023, 1, 1), D(2023, 12, 31), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(people(c.unit, c.from, c.to, c.subUnits), c.ids);
    }
}

TEST_P(HostPeople, ListedPersonCarriesNamesUnitAndMembershipDates)
{
    addOrganisation();
    auto location = std::make_shared<clsLocation>();
    location->setLocationID(3);
    // In January 2023 only 13 belongs to unit 3, because 12 was still in Sales.
    std::shared_ptr<clsListOfPeople> list = module_->GetListOfPeople(location, D(2023, 1, 1), D(2023, 1, 31), false);
    ASSERT_EQ(list->Count(), 1);
    const auto person = list->Item(1);
    EXPECT_EQ(person->Master_Id(), 13);
    EXPECT_EQ(person->Surname(), QStringLiteral("Cole"));
    EXPECT_EQ(person->Forename(), QStringLiteral("Cy"));
    EXPECT_EQ(person->Full_Name(), QStringLiteral("Cy Cole"));
    EXPECT_EQ(person->LocationID(), 3);
    EXPECT_EQ(person->LocationName(), QStringLiteral("North"));
    // StartDate and EndDate are those of 13's membership of unit 3.
    EXPECT_EQ(person->StartDate(), D(2018, 1, 1));
    EXPECT_EQ(person->EndDate(), D(2023, 3, 31));
}

TEST_P(HostPeople, LocationIsTheTopUnitUnlessOneIsChosen)
{
    addOrganisation();
    std::shared_ptr<clsLocation> top = module_->GetLocation();
    // Without a chosen unit, the location is unit 1, the unit whose parent is 0.
    EXPECT_EQ(top->LocationID(), 1);
    EXPECT_EQ(top->LocationName(), QStringLiteral("Head Office"));
    // After setLocation(3), GetLocation answers with unit 3.
    host_->setLocation(3);
    EXPECT_EQ(module_->GetLocation()->LocationName(), QStringLiteral("North"));
}

TEST_P(HostPeople, PeopleRecordSetHoldsThoseOnTheBooksAtTheDate)
{
    addOrganisation();
    // The import asks with "DD MMM YYYY" dates; 13 left at the end of March, 14 starts in 2024.
    RecordsetPtr rows = module_->GetPeopleRecordset(QStringLiteral("05 Mar 2023"));
    ASSERT_TRUE(rows);
    QStringList seen;
    for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext())
        seen << QStringLiteral("%1 %2 %3")
                    .arg(rows->value(QStringLiteral("ID")).toLong())
                    .arg(rows->value(QStringLiteral("Name")).toString(), rows->value(QStringLiteral("Location")).toString());
    // Names come as "Surname, Forename". Bob shows North, the unit on his employee record, even
    // though his membership on that day is in Sales.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("11 Adams, Ann Head Office"), QStringLiteral("12 Brown, Bob North"),
                                 QStringLiteral("13 Cole, Cy North")}));
    // An ISO date is read as well.
    RecordsetPtr later = module_->GetPeopleRecordset(QStringLiteral("2024-01-01"));
    EXPECT_EQ(later->RecordCount(), 3); // 11, 12 and the new starter 14
    // A date the host cannot read leaves the module's empty record set.
    EXPECT_EQ(module_->GetPeopleRecordset(QStringLiteral("not a date"))->FieldCount(), 0);
}

TEST_P(HostPeople, WorkDaysAndHolidaysFollowTheEmployeesCareers)
{
    addChangingEmployee();
    // Pattern days and holidays on both sides of the career change at 2022-01-01.
    const struct {
        const char* plan;
        OADate day;
    } patternDays[] = {{"Full", D(2021, 12, 30)}, {"Full", D(2022, 1, 3)}, {"Part", D(2021, 12, 29)}, {"Part", D(2022, 1, 4)}};
    for (const auto& d : patternDays)
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_DAYS (Plan_Name, WhichDate, Type) VALUES (?, ?, 1)"),
                                      {Value(QLatin1String(d.plan)), Value(d.day)}),
                  QStringLiteral("Success"));
    const struct {
        const char* plan;
        OADate day;
        const char* type;
    } holidays[] = {{"England", D(2021, 12, 27), "B"}, {"England", D(2022, 1, 3), "B"},
                    {"Scotland", D(2021, 12, 28), "B"}, {"Scotland", D(2022, 1, 2), "C"}};
    for (const auto& h : holidays)
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO SYS_BANK_HOLIDAYS (Plan_Name, WhichDate, Type) VALUES (?, ?, ?)"),
                                      {Value(QLatin1String(h.plan)), Value(h.day), Value(QLatin1String(h.type))}),
                  QStringLiteral("Success"));

    // Only the days of each pattern inside the career that uses it come back. Full days after 2021
    // and Part days before 2022 are dropped.
    RecordsetPtr work = module_->GetPersonWorkDaysRecordset(kChanging, QStringLiteral("01 Jun 2024"));
    QStringList workDays;
    for (work->MoveFirst(); !work->EOF_(); work->MoveNext())
        workDays << work->value(QStringLiteral("Plan_Name")).toString() + QLatin1Char(' ')
                        + formatIsoDate(work->value(QStringLiteral("WhichDate")).toDate())
                        + QLatin1Char(' ') + work->value(QStringLiteral("Type")).toString();
    // Full 2022-01-03 and Part 2021-12-29 fall outside their careers.
    EXPECT_EQ(workDays, (QStringList{QStringLiteral("Full 2021-12-30 1"), QStringLiteral("Part 2022-01-04 1")}));

    RecordsetPtr hols = module_->GetPersonPubHolRecordset(kChanging, QStringLiteral("01 Jun 2024"));
    QStringList holidayDays;
    for (hols->MoveFirst(); !hols->EOF_(); hols->MoveNext())
        holidayDays << hols->value(QStringLiteral("Plan_Name")).toString() + QLatin1Char(' ')
                           + formatIsoDate(hols->value(QStringLiteral("WhichDate")).toDate()) + QLatin1Char(' ')
                           + hols->value(QStringLiteral("TypeText")).toString();
    // The same career filter applies to holidays. Type "B" is shown as "Bank Holiday" and type "C"
    // as "Company Holiday".
    EXPECT_EQ(holidayDays, (QStringList{QStringLiteral("England 2021-12-27 Bank Holiday"),
                                        QStringLiteral("Scotland 2022-01-02 Company Holiday")}));
}

TEST_P(HostPeople, LookupListsPatternUseAndChoosingAnEmployee)
{
    addChangingEmployee();
    QString why;
    ASSERT_TRUE(refhost::addLookup(server(), QStringLiteral("LKP_SICK_REASON"), QStringLiteral("FLU"), QStringLiteral("Influenza"), &why));
    ASSERT_TRUE(refhost::addLookup(server(), QStringLiteral("LKP_CERTIFICATION"), QStringLiteral("SC"), QStringLiteral("Self certified"), &why));
    ASSERT_TRUE(refhost::addLookup(server(), QStringLiteral("LKP_SICK_REASON"), QStringLiteral("BK"), QStringLiteral("Back pain"), &why));
    // Only the two LKP_SICK_REASON entries come back, read with 1-based Item(), in the order
    // added: FLU before BK.
    std::shared_ptr<clsLookUpValues> reasons = module_->GetLookupValues(QStringLiteral("LKP_SICK_REASON"));
    ASSERT_EQ(reasons->Count(), 2);
    EXPECT_EQ(reasons->Item(1)->Code(), QStringLiteral("FLU"));
    EXPECT_EQ(reasons->Item(1)->Description(), QStringLiteral("Influenza"));
    EXPECT_EQ(reasons->Item(2)->Code(), QStringLiteral("BK"));
    // A list with no entries gives an empty collection, not a null one.
    EXPECT_EQ(module_->GetLookupValues(QStringLiteral("LKP_REASON_FOR_ABSENCE"))->Count(), 0);

    EXPECT_TRUE(module_->IsWorkingPatternInUse(QStringLiteral("Full")));     // a career names it
    EXPECT_TRUE(module_->IsWorkingPatternInUse(QStringLiteral("Standard"))); // an employee record names it
    EXPECT_FALSE(module_->IsWorkingPatternInUse(QStringLiteral("Nobody's")));

    // With no employee chosen on the host, ChooseEmployee gives -1.
    EXPECT_EQ(module_->ChooseEmployee(), -1);
    host_->setChosenEmployee(kChanging);
    EXPECT_EQ(module_->ChooseEmployee(), kChanging);
}

TEST_P(HostPeople, SummaryStatementKeepsOnlyWholeNumberUnitIdsAndRuns)
{
    addOrganisation();
    // Only the whole-number pieces 1 and 3 survive. The remaining text is dropped, including the
    // DELETE that follows it.
    const QString sql = module_->GetAbsenceSummarySQL(QStringLiteral("1,3,x'); DELETE FROM HOST_UNIT; --"));
    EXPECT_TRUE(sql.contains(QStringLiteral("IN (1,3)"))) << sql.toStdString();
    EXPECT_FALSE(sql.contains(QStringLiteral("DELETE")));
    RecordsetPtr rows = server().FetchSQL(sql);
    ASSERT_TRUE(rows) << server().lastError().toStdString();
    // The statement must run and give every column the summary reads.
    for (const char* column : {"Day_Date", "Reason", "Master_Id", "Absence_Id", "Working_Day", "Hours", "Cost", "Location",
                               "Forenames", "Surname"})
        EXPECT_TRUE(rows->hasField(QLatin1String(column))) << column;
    // An empty leading piece is dropped. A 14-digit id, too large for qint32, is kept as it was
    // written.
    EXPECT_TRUE(module_->GetAbsenceSummarySQL(QStringLiteral(",99999999999999")).contains(QStringLiteral("IN (99999999999999)")));
}

// Without this instantiation the TEST_P cases above would not run.
OSP_INSTANTIATE_DB_TESTS(HostPeople);

} // namespace
} // namespace osp::test

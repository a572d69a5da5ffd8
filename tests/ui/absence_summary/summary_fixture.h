/*
 * Gives each absence summary test a fresh module, a test host that answers the summary statement,
 * a scripted output service and a recording screen service, wired up in SetUp and taken down in
 * reverse order in TearDown. Tests fill TEST_SUMMARY_PEOPLE, DB_OSP_ABSENCE and
 * DB_OSP_DAILY_BREAKDOWN directly, through addStandardUnit or through addAbsence, addDay and
 * addPlanType, and hostSql joins exactly those three tables. File dialogs, opening files and print
 * previews go through ScriptedOutputService, while message boxes are answered from the prompt
 * script that tests reach through prompts_.
 */
#pragma once

// A small unit for the absence summary's tests, on either database: three
// people of "North" (2) and its sub-unit "South" (4), a few absences whose days
// are written straight into the breakdown table (the summary only reads), and
// a host whose summary statement reads them.
//
//   Ann Abel  (1, North, CC1)  Holiday 4-8 Mar 2024 (Mon-Fri, the 6th not taken:
//                              4, 5, 7, 8), 7.5 h and 100.00 a day; Sick 1 May, 7.5 h, 100.00
//   Ben Baker (2, North, CC2)  Sick 4-6 Mar: 7.5 h/80.00, 7.5 h/80.00, 3.75 h/40.00
//   Cat Cole  (3, South, CC1)  Sick Sat 9 - Sun 10 Mar, no working days;
//                              "Training" 1 Apr, 7.5 h, 50.00
//   Plan types beyond Holiday and Sick: "Training", "Jury Service", "Doctor's visit".

#include "facade/module_state.h"
#include "facade/osp_module.h"
#include "facade/screen_service.h"
#include "support/db_fixture.h"
#include "support/test_host.h"
#include "ui/absence_summary/absence_summary_presenter.h"
#include "ui/absence_summary/summary_output_service.h"

#include <QDate>
#include <QPrinter>
#include <QStringList>
#include <memory>
#include <ostream>

// Readable QStrings in the test messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace osp::ui::test {

inline OADate D(int y, int m, int d) { return OADate::fromQDate(QDate(y, m, d)); }

// Answers the summary's file dialogs from a queue, records the files opened and
// prints previews into a PDF instead of showing them.
class ScriptedOutputService : public SummaryOutputService {
public:
    // saveFileName takes these front first; once the queue is empty it returns an empty QString,
    // which reads as a cancelled dialog.
    QStringList answers;     // taken in turn; "" = cancelled
    QStringList dialogTitles;
    QStringList filters;
    QStringList opened;
    bool openSucceeds = true;
    QString previewPdf;      // where previews go; "" = nowhere
    int previews = 0;
    QStringList previewTitles;

    // Records the title and filter of every dialog before answering, so tests can check them even
    // when the answer is a cancel.
    QString saveFileName(QWidget*, const QString& title, const QString& filter) override
    {
        dialogTitles << title;
        filters << filter;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    bool openWithDefaultProgram(const QString& path) override
    {
        opened << path;
        return openSucceeds;
    }
    // Every preview is counted and its title kept; the paint callback runs only when previewPdf is
    // set, drawing onto a high-resolution PDF printer so tests can judge the output by the file's
    // size.
    void printPreview(QWidget*, const QString& title, std::function<void(QPrinter&)> paint) override
    {
        ++previews;
        previewTitles << title;
        if (previewPdf.isEmpty())
            return;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(previewPdf);
        paint(printer);
    }
};

// Records the screens the summary asks the module to open.
class RecordingScreens : public ScreenService {
public:
    // Master ids passed to ShowScreenAbsenceEntry, in call order; the options are dropped and
    // every other screen request does nothing.
    QList<qint32> absenceEntries;
    void ShowScreenPlanSetup() override {}
    void ShowScreenPublicHolidaySetup() override {}
    void ShowScreenWorkingPatternSetup() override {}
    void ShowScreenPersonWorkingPattern() override {}
    void ShowScreenAbsenceSummary() override {}
    void ShowScreenAbsenceEntry(qint32 lMasterId, std::shared_ptr<clsAbsenceEntryOptions>) override
    {
        absenceEntries << lMasterId;
    }
    void ShowScreenYearEnd() override {}
    void CloseAllForms() override {}
};

// Adds to DbTest the module, host, services and prompt script that the summary windows need, plus
// helpers that write absences straight into the tables.
class SummaryTest : public osp::test::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    qint32 addAbsence(qint32 masterId, const QString& reason, OADate start, OADate end);
    void addDay(qint32 masterId, qint32 absenceId, OADate day, bool working, double hours, double cost,
                double fullPay = 1, double reduced1 = 0, double noPay = 0);
    void addPlanType(const QString& planName, const QString& planType);
    // The standard unit above (the tests that need less build their own).
    void addStandardUnit();

    // The statement the host answers with: every absence day of the people table.
    static QString hostSql();

    // The module the windows under test are made for.
    OSPModule& module() { return *module_; }

    std::unique_ptr<OSPModule> module_;
    std::unique_ptr<osp::test::TestHost> host_;
    std::shared_ptr<ScriptedOutputService> output_;
    std::shared_ptr<RecordingScreens> screens_;
    osp::test::ScopedPromptScript* prompts_ = nullptr;
    // Ndx values of the standard unit's absences, set by addStandardUnit from addAbsence and 0
    // before it runs.
    qint32 annHoliday_ = 0, annSick_ = 0, benSick_ = 0, catSick_ = 0, catTraining_ = 0;

private:
    // Owns the prompt script; prompts_ is a non-owning pointer to it, valid only between SetUp and
    // TearDown.
    std::unique_ptr<osp::test::ScopedPromptScript> promptScript_;
};


// Returns early when DbTest skipped or failed, so nothing is built on a missing database. Summary
// memory and office type are reset first so a previous test cannot leak into this one, and the
// module is made current before the session and host are attached to it.
inline void SummaryTest::SetUp()
{
    DbTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    clearSummaryMemory();
    setOfficeType(QString());
    module_ = std::make_unique<OSPModule>();
    setCurrentModule(module_.get());
    ::osp::test::attachTestSession(*module_);
    host_ = std::make_unique<osp::test::TestHost>(*module_);
    host_->setToday(D(2024, 6, 15));
    host_->setLocation(2, QStringLiteral("North"));
    host_->addSubUnit(2, 4);
    host_->setAbsenceSummarySQL(hostSql());
    output_ = std::make_shared<ScriptedOutputService>();
    setSummaryOutputService(output_);
    screens_ = std::make_shared<RecordingScreens>();
    module_->setScreenService(screens_);
    promptScript_ = std::make_unique<osp::test::ScopedPromptScript>();
    prompts_ = promptScript_.get();
    // The people table is created for each test because hostSql joins it; on failure the server's
    // last error is printed.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("CREATE TABLE TEST_SUMMARY_PEOPLE (Master_Id INTEGER, Surname VARCHAR(50), "
                                                 "Forenames VARCHAR(50), Location VARCHAR(50), Cost_Code1 VARCHAR(10))")),
              QStringLiteral("Success"))
        << server().lastError().toStdString();
}

// Undoes SetUp in reverse: the output service is detached and the host destroyed before the
// module, and the current module is cleared before the module it points to is freed.
inline void SummaryTest::TearDown()
{
    promptScript_.reset();
    setSummaryOutputService(nullptr);
    host_.reset();
    setCurrentModule(nullptr);
    module_.reset();
    clearSummaryMemory();
    setOfficeType(QString());
    DbTest::TearDown();
}

// Inner joins drop days without an absence and absences without a person; rows come ordered by
// surname and then day, so Abel's days precede Baker's and Cole's.
inline QString SummaryTest::hostSql()
{
    return QStringLiteral(
        "SELECT d.Start_Date AS Day_Date, a.Reason, a.Start_Date, a.End_Date, a.Master_Id, d.Absence_Id, d.Working_Day, "
        "d.Hours, d.Cost, d.Full_Pay_Ratio, d.Reduced_Pay1_Ratio, d.Reduced_Pay2_Ratio, d.No_Pay_Ratio, p.Location, "
        "p.Forenames, p.Surname, p.Cost_Code1, a.Reason_For_Absence, a.Plan_Name, a.Notes "
        "FROM DB_OSP_DAILY_BREAKDOWN d JOIN DB_OSP_ABSENCE a ON a.Ndx = d.Absence_Id "
        "JOIN TEST_SUMMARY_PEOPLE p ON p.Master_Id = a.Master_Id ORDER BY p.Surname, d.Start_Date");
}

// Every absence gets Reason_For_Absence "Flu" and Plan_Name of the reason plus " plan". The new
// key is read back as MAX(Ndx), and 0 is returned when that fetch yields no recordset.
inline qint32 SummaryTest::addAbsence(qint32 masterId, const QString& reason, OADate start, OADate end)
{
    EXPECT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO DB_OSP_ABSENCE (Master_Id, Reason, Start_Date, End_Date, "
                                                 "Reason_For_Absence, Plan_Name) VALUES (?, ?, ?, ?, ?, ?)"),
                                  {Value(int(masterId)), Value(reason), Value(start), Value(end),
                                   Value(QStringLiteral("Flu")), Value(reason + QStringLiteral(" plan"))}),
              QStringLiteral("Success"));
    RecordsetPtr id = server().FetchSQL(QStringLiteral("SELECT MAX(Ndx) AS Ndx FROM DB_OSP_ABSENCE"));
    return id ? id->value(0).toLong() : 0;
}

// On a non-working day all pay ratios are written as 0 whatever is passed, and Reduced_Pay2_Ratio
// is always 0; for example Ann's sick day passes fullPay 0 and reduced1 1.
inline void SummaryTest::addDay(qint32 masterId, qint32 absenceId, OADate day, bool working, double hours, double cost,
                         double fullPay, double reduced1, double noPay)
{
    EXPECT_EQ(server().ExecuteSQL(
                  QStringLiteral("INSERT INTO DB_OSP_DAILY_BREAKDOWN (Master_Id, Absence_Id, Start_Date, Working_Day, Hours, "
                                 "Cost, Full_Pay_Ratio, Reduced_Pay1_Ratio, Reduced_Pay2_Ratio, No_Pay_Ratio) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                  {Value(int(masterId)), Value(int(absenceId)), Value(day), Value(working ? 1 : 0), Value(hours),
                   Value(Currency::fromDouble(cost)), Value(working ? fullPay : 0.0), Value(working ? reduced1 : 0.0),
                   Value(working ? noPay : 0.0)}),
              QStringLiteral("Success"));
}

inline void SummaryTest::addPlanType(const QString& planName, const QString& planType)
{
    EXPECT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO REF_OSP_PLAN_TEMPLATES (Plan_Name, Plan_Type) VALUES (?, ?)"),
                                  {Value(planName), Value(planType)}),
              QStringLiteral("Success"));
}

inline void SummaryTest::addStandardUnit()
{
    struct Person {
        qint32 id;
        const char* surname;
        const char* forenames;
        const char* location;
        qint32 locationId;
        const char* costCode;
    };
    const Person people[] = {{1, "Abel", "Ann", "North", 2, "CC1"},
                             {2, "Baker", "Ben", "North", 2, "CC2"},
                             {3, "Cole", "Cat", "South", 4, "CC1"}};
    // Each person goes both into the table the summary statement reads and into the host, with a
    // start date of 1 January 2010.
    for (const Person& p : people) {
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO TEST_SUMMARY_PEOPLE VALUES (?, ?, ?, ?, ?)"),
                                      {Value(int(p.id)), Value(p.surname), Value(p.forenames), Value(p.location),
                                       Value(p.costCode)}),
                  QStringLiteral("Success"));
        osp::test::PersonFacts facts;
        facts.Master_Id = p.id;
        facts.Surname = QString::fromLatin1(p.surname);
        facts.Forenames = QString::fromLatin1(p.forenames);
        facts.LocationID = p.locationId;
        facts.LocationName = QString::fromLatin1(p.location);
        facts.StartDate = D(2010, 1, 1);
        host_->addPerson(facts);
    }
    addPlanType(QStringLiteral("Annual leave"), QStringLiteral("Holiday"));
    addPlanType(QStringLiteral("Sick pay"), QStringLiteral("Sick"));
    addPlanType(QStringLiteral("Courses"), QStringLiteral("Training"));
    addPlanType(QStringLiteral("Jury"), QStringLiteral("Jury Service"));
    addPlanType(QStringLiteral("Doctor"), QStringLiteral("Doctor's visit"));

    // The absence spans 4 to 8 March, but only four days are written, so 6 March has no breakdown
    // row.
    annHoliday_ = addAbsence(1, QStringLiteral("Holiday"), D(2024, 3, 4), D(2024, 3, 8));
    for (int day : {4, 5, 7, 8})
        addDay(1, annHoliday_, D(2024, 3, day), true, 7.5, 100);
    annSick_ = addAbsence(1, QStringLiteral("Sick"), D(2024, 5, 1), D(2024, 5, 1));
    addDay(1, annSick_, D(2024, 5, 1), true, 7.5, 100, 0, 1);
    benSick_ = addAbsence(2, QStringLiteral("Sick"), D(2024, 3, 4), D(2024, 3, 6));
    addDay(2, benSick_, D(2024, 3, 4), true, 7.5, 80);
    addDay(2, benSick_, D(2024, 3, 5), true, 7.5, 80);
    // Ben's last day is a half day: 3.75 hours, no full pay and a no-pay ratio of 0.5.
    addDay(2, benSick_, D(2024, 3, 6), true, 3.75, 40, 0, 0, 0.5);
    catSick_ = addAbsence(3, QStringLiteral("Sick"), D(2024, 3, 9), D(2024, 3, 10));
    // Cat's weekend days are non-working with 0 hours, so across the unit the working hours add up
    // to 37.5 for Ann, 18.75 for Ben and 7.5 for Cat, 63.75 in all.
    addDay(3, catSick_, D(2024, 3, 9), false, 0, 0);
    addDay(3, catSick_, D(2024, 3, 10), false, 0, 0);
    catTraining_ = addAbsence(3, QStringLiteral("Training"), D(2024, 4, 1), D(2024, 4, 1));
    addDay(3, catTraining_, D(2024, 4, 1), true, 7.5, 50);
}

} // namespace osp::ui::test

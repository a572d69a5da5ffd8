/*
 * Exercises BreakTypesPresenter against the fixture's server. Each test seeds
 * REF_SHIFT_BREAK_TYPES with raw SQL, then drives the presenter through load, row choice, the add
 * or edit panel, save or cancel, and deleteSelected. It checks both the presenter's rows and the
 * table as stored. ScopedPromptScript records every message shown, in order, and feeds queued
 * answers to the yes/no questions. TEST_P makes each test run once for each parameter that
 * OSP_INSTANTIATE_DB_TESTS registers.
 */
#include "ui/break_types/break_types_presenter.h"

#include "calendar/session_break.h"
#include "calendar/shift_session.h"
#include "support/db_fixture.h"
#include "support/test_host.h"

#include <gtest/gtest.h>

namespace osp::ui {
namespace {

using test::ScopedPromptScript;
using P = BreakTypesPresenter;

// Seeding and reading helpers that go straight to the server, so stored data is checked without
// passing through the presenter.
class BreakTypesPresenterTest : public test::DbTest {
protected:
    // Uses EXPECT_EQ rather than ASSERT_EQ because gtest's ASSERT macros only compile in functions
    // returning void. The id is then read back by name, so callers can link breaks to the new
    // type.
    qint32 addType(const QString& name, const QString& start, const QString& end, bool reduce = false)
    {
        EXPECT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_BREAK_TYPES (Break_Type, "
                                                     "Default_Start_Time, Default_End_Time, Reduce_Hours) "
                                                     "VALUES (?, ?, ?, ?)"),
                                      {Value(name), Value(start), Value(end), Value(reduce ? 1 : 0)}),
                  QStringLiteral("Success"));
        return breakTypeIdByName(server(), name);
    }
    // Adds one break row with owner id 7 that points at typeId, so the type counts as referenced.
    // The table and column names are spliced in with arg, so only the fixed names used in these
    // tests belong here.
    void useInBreak(const QString& table, const QString& owner, qint32 typeId)
    {
        ASSERT_EQ(server().ExecuteSQL(QStringLiteral("INSERT INTO %1 (%2, Break_Start_Time, Break_End_Time, "
                                                     "Break_Type_Id, Reduce_Hours) VALUES (7, '12:00', '12:30', ?, 0)")
                                          .arg(table, owner),
                                      {Value(int(typeId))}),
                  QStringLiteral("Success"));
    }
    // The table as stored, one "name|start|end|reduce" per row, by Ndx.
    QStringList stored()
    {
        QStringList out;
        // Orders by Ndx, that is, in insertion order, unlike the presenter's rows, which are
        // sorted by name.
        RecordsetPtr rs = server().FetchSQL(QStringLiteral("SELECT Break_Type, Default_Start_Time, Default_End_Time, "
                                                           "Reduce_Hours FROM REF_SHIFT_BREAK_TYPES ORDER BY Ndx"));
        // A single "unreadable" entry makes any comparison fail visibly instead of looking like an
        // empty table.
        if (!rs)
            return {QStringLiteral("unreadable")};
        for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(rs->value(QStringLiteral("Break_Type")).toString(),
                            rs->value(QStringLiteral("Default_Start_Time")).toString(),
                            rs->value(QStringLiteral("Default_End_Time")).toString())
                       .arg(rs->value(QStringLiteral("Reduce_Hours")).flag() ? 1 : 0);
        return out;
    }
    static QStringList names(const P& p)
    {
        QStringList out;
        // Names in the presenter's display order, for comparing whole lists.
        for (const BreakTypeRow& row : p.rows())
            out << row.breakType;
        return out;
    }
    // Returns -1 when the name is absent, which is also the value selectRow takes for no choice.
    static int rowOf(const P& p, const QString& name)
    {
        for (size_t i = 0; i < p.rows().size(); ++i)
            if (p.rows()[i].breakType == name)
                return int(i);
        return -1;
    }
};

TEST_P(BreakTypesPresenterTest, AddsEntriesAndListsThemByNameWithTheFirstChosen)
{
    addType(QStringLiteral("Tea"), QStringLiteral("10:30"), QStringLiteral("10:45"));
    P p;
    ASSERT_TRUE(p.load());
    ScopedPromptScript prompts;

    // Add opens an empty panel and locks the list until save or cancel.
    p.beginAdd();
    EXPECT_TRUE(p.panelOpen());
    EXPECT_FALSE(p.listEnabled());
    EXPECT_EQ(p.mode(), P::Mode::Add);
    EXPECT_EQ(p.panelTitle(), QStringLiteral(" Add a Lookup entry."));
    EXPECT_TRUE(p.panelEntry().breakType.isEmpty());
    // Times as typed are read as the time boxes read them.
    ASSERT_TRUE(p.save({QStringLiteral("lunch"), QStringLiteral("12"), QStringLiteral("12.45"), true}));
    EXPECT_TRUE(prompts->shown().isEmpty()) << "adding asks nothing";
    EXPECT_FALSE(p.panelOpen());
    EXPECT_TRUE(p.listEnabled());

    // "lunch" comes before "Tea" although 'l' follows 'T' in code points, so the sort ignores
    // case.
    EXPECT_EQ(names(p), (QStringList{QStringLiteral("lunch"), QStringLiteral("Tea")}))
        << "sorted by name whatever the case";
    const BreakTypeRow& lunch = p.rows()[size_t(rowOf(p, QStringLiteral("lunch")))];
    // The typed "12" was stored as 12:00, and "12.45" became 12:45 in the next check.
    EXPECT_EQ(lunch.startTime, QStringLiteral("12:00"));
    EXPECT_EQ(lunch.endTime, QStringLiteral("12:45"));
    EXPECT_TRUE(lunch.reduceHours);
    EXPECT_EQ(p.selectedRow(), rowOf(p, QStringLiteral("lunch"))) << "the new entry is the chosen one";
    // In insertion order, Tea is first here, the reverse of the presenter's list.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("Tea|10:30|10:45|0"), QStringLiteral("lunch|12:00|12:45|1")}));
}

TEST_P(BreakTypesPresenterTest, NamesWithApostrophesWorkWhereverTheBreakIsUsed)
{
    P p;
    p.load();
    ScopedPromptScript prompts;
    // The quote and SQL text check that the name travels through every statement as a bound value.
    // If it were spliced into SQL, the insert or lookup would break.
    const QString name = QStringLiteral("Doctor's visit'); DROP TABLE REF_SHIFT_BREAK_TYPES; --");
    p.beginAdd();
    ASSERT_TRUE(p.save({name, QStringLiteral("09:00"), QStringLiteral("09:30"), false}));
    ASSERT_EQ(names(p), QStringList{name});

    const qint32 id = breakTypeIdByName(server(), name);
    ASSERT_GT(id, 0) << "a session finds the type by its name";
    // A session break resolves the type's name by its id through its own query.
    clsSessionBreak brk;
    brk.setServer(&server());
    brk.setBreakTypeId(id);
    EXPECT_EQ(brk.BreakTypeName(), name) << "a break reads its type's name";

    // The duplicate check and a rename with the quote in both names.
    p.beginAdd();
    // The upper-cased copy differs only in case, which the uniqueness check still rejects.
    EXPECT_FALSE(p.save({name.toUpper(), QStringLiteral("09:00"), QStringLiteral("09:30"), false}));
    ASSERT_EQ(prompts->shown().size(), 1);
    EXPECT_EQ(prompts->shown().last().text, P::kNotUnique);
    // Cancel closes the add panel so that beginEdit can open it for the chosen row, which is the
    // entry just added.
    p.cancel();
    // The answer is used at save time, when the edit asks for confirmation, not by beginEdit.
    prompts->queueAnswer(vbYes);
    ASSERT_TRUE(p.beginEdit());
    ASSERT_TRUE(p.save({QStringLiteral("Nurse's call"), QStringLiteral("09:00"), QStringLiteral("09:30"), false}));
    // A rename keeps the same id.
    EXPECT_EQ(breakTypeIdByName(server(), QStringLiteral("Nurse's call")), id);

    // And deleting it.
    prompts->queueAnswer(vbYes);
    EXPECT_TRUE(p.deleteSelected());
    EXPECT_EQ(prompts->shown().last().text, QStringLiteral("Are you sure you want to delete 'Nurse's call'?"));
    // Empty rather than "unreadable", so the table is still there and the delete removed only the
    // row.
    EXPECT_TRUE(stored().isEmpty());
}

TEST_P(BreakTypesPresenterTest, RefusesAnEntryWithTheTextOfItsFirstFaultAndKeepsThePanel)
{
    addType(QStringLiteral("Lunch"), QStringLiteral("12:00"), QStringLiteral("12:30"));
    struct Case {
        const char* why;
        BreakTypeEntry entry;
        QString message;
    };
    // Checks run in a fixed order: name, then both times present and readable, then end after
    // start, then uniqueness. So the second case reports the missing name, not its missing times.
    // Midnight, typed as "00:00" or "0", counts as no time.
    const Case cases[] = {
        {"no name", {QStringLiteral("  "), QStringLiteral("10:00"), QStringLiteral("10:15")}, P::kNeedName},
        {"no name before bad times", {QString(), QString(), QStringLiteral("10:15")}, P::kNeedName},
        {"no start", {QStringLiteral("Tea"), QString(), QStringLiteral("10:15")}, P::kNeedTimes},
        {"no end", {QStringLiteral("Tea"), QStringLiteral("10:00"), QString()}, P::kNeedTimes},
        {"unreadable start", {QStringLiteral("Tea"), QStringLiteral("25:00"), QStringLiteral("10:15")}, P::kNeedTimes},
        {"midnight start", {QStringLiteral("Tea"), QStringLiteral("00:00"), QStringLiteral("10:15")}, P::kNeedTimes},
        {"midnight end", {QStringLiteral("Tea"), QStringLiteral("10:00"), QStringLiteral("0")}, P::kNeedTimes},
        {"ends as it starts",
         {QStringLiteral("Tea"), QStringLiteral("12:00"), QStringLiteral("12:00")},
         P::kEndAfterStart},
        {"ends before it starts",
         {QStringLiteral("Tea"), QStringLiteral("10:00"), QStringLiteral("09:30")},
         P::kEndAfterStart},
        {"an existing name in another case",
         {QStringLiteral("LUNCH"), QStringLiteral("10:00"), QStringLiteral("10:15")},
         P::kNotUnique},
    };
    P p;
    p.load();
    const QStringList before = stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh script for each case, so shown() holds only that case's prompt.
        ScopedPromptScript prompts;
        p.beginAdd();
        EXPECT_FALSE(p.save(c.entry));
        ASSERT_EQ(prompts->shown().size(), 1);
        EXPECT_EQ(prompts->shown()[0].text, c.message);
        EXPECT_EQ(prompts->shown()[0].buttons, vbOKOnly + vbInformation);
        EXPECT_TRUE(prompts->shown()[0].title.isEmpty());
        EXPECT_TRUE(p.panelOpen()) << "the panel stays for correction";
        EXPECT_EQ(stored(), before);
        // Closes the panel so the next beginAdd starts from a clean state.
        p.cancel();
    }
    // The texts as the user reads them.
    EXPECT_EQ(P::kNeedTimes, QStringLiteral("Please enter a break start and end time."));
    EXPECT_EQ(P::kNotUnique,
              QStringLiteral("The break type already exists in the lookup list. Please ensure values are unique."));
}

TEST_P(BreakTypesPresenterTest, EditAsksFirstAndRenamesTheTypeForEveryBreak)
{
    const qint32 lunch = addType(QStringLiteral("Lunch"), QStringLiteral("12:00"), QStringLiteral("12:30"), true);
    addType(QStringLiteral("Tea"), QStringLiteral("10:30"), QStringLiteral("10:45"));
    // Lunch is referenced by a session break, so the rename must reach that break.
    useInBreak(QStringLiteral("REF_SHIFT_SESSION_BREAKS"), QStringLiteral("Session_Id"), lunch);
    P p;
    p.load();
    p.selectRow(rowOf(p, QStringLiteral("Lunch")));
    ASSERT_TRUE(p.beginEdit());
    EXPECT_EQ(p.mode(), P::Mode::Edit);
    EXPECT_EQ(p.panelTitle(), QStringLiteral(" Edit a Lookup entry."));
    EXPECT_EQ(p.panelEntry().breakType, QStringLiteral("Lunch"));
    EXPECT_EQ(p.panelEntry().startTime, QStringLiteral("12:00"));
    EXPECT_EQ(p.panelEntry().endTime, QStringLiteral("12:30"));
    EXPECT_TRUE(p.panelEntry().reduceHours);

    const QStringList before = stored();
    {
        ScopedPromptScript prompts;
        // The question comes before any check, and No ends the save with nothing written and the
        // panel still open.
        prompts->queueAnswer(vbNo);
        EXPECT_FALSE(p.save({QStringLiteral("Dinner"), QStringLiteral("13:00"), QStringLiteral("13:30"), false}));
        ASSERT_EQ(prompts->shown().size(), 1) << "No stops before any check";
        EXPECT_EQ(prompts->shown()[0].text,
                  QStringLiteral("Changing a lookup value will update all records using the selected value!.\r\r"
                                 "Are you sure you want to continue?"));
        EXPECT_EQ(prompts->shown()[0].buttons, vbYesNo + vbQuestion);
        EXPECT_TRUE(p.panelOpen());
        EXPECT_EQ(stored(), before);
    }
    {
        ScopedPromptScript prompts;
        prompts->queueAnswer(vbYes);
        // "tea" matches the other entry Tea without regard to case, so it is refused after the
        // question is answered Yes.
        EXPECT_FALSE(p.save({QStringLiteral("tea"), QStringLiteral("12:00"), QStringLiteral("12:30"), true}));
        EXPECT_EQ(prompts->shown().last().text, P::kNotUnique) << "another entry's name is taken";
        EXPECT_EQ(stored(), before);
    }
    {
        ScopedPromptScript prompts;
        prompts->queueAnswer(vbYes);
        // The uniqueness check skips the entry being edited, so a case change of its own name
        // passes.
        ASSERT_TRUE(p.save({QStringLiteral("LUNCH"), QStringLiteral("12:15"), QStringLiteral("12:45"), false}))
            << "its own name in another case is accepted";
        EXPECT_EQ(prompts->shown().size(), 1);
    }
    // LUNCH keeps its earlier Ndx, and its reduce flag is now 0.
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("LUNCH|12:15|12:45|0"), QStringLiteral("Tea|10:30|10:45|0")}));
    EXPECT_EQ(p.selected()->ndx, lunch) << "the edited entry stays chosen";
    clsSessionBreak brk;
    brk.setServer(&server());
    brk.setBreakTypeId(lunch);
    EXPECT_EQ(brk.BreakTypeName(), QStringLiteral("LUNCH")) << "the break follows the renamed type";
}

TEST_P(BreakTypesPresenterTest, EditWithNoRowChosenDoesNothing)
{
    ScopedPromptScript prompts;
    P empty;
    empty.load();
    // The table is empty, so no row is chosen and Edit, Delete and Save all return false with no
    // prompt.
    EXPECT_FALSE(empty.beginEdit());
    EXPECT_FALSE(empty.panelOpen());
    EXPECT_FALSE(empty.deleteSelected());
    EXPECT_FALSE(empty.save({QStringLiteral("Tea"), QStringLiteral("10:00"), QStringLiteral("10:15"), false}))
        << "Save without an open panel writes nothing";

    addType(QStringLiteral("Tea"), QStringLiteral("10:30"), QStringLiteral("10:45"));
    P p;
    p.load();
    // -1 clears the choice that load made on the first row.
    p.selectRow(-1);
    EXPECT_FALSE(p.beginEdit());
    EXPECT_FALSE(p.panelOpen());
    EXPECT_EQ(p.mode(), P::Mode::None);
    EXPECT_TRUE(prompts->shown().isEmpty());
    EXPECT_EQ(stored(), QStringList{QStringLiteral("Tea|10:30|10:45|0")});
}

TEST_P(BreakTypesPresenterTest, AFailedSaveChangesNothing)
{
    addType(QStringLiteral("Tea"), QStringLiteral("10:30"), QStringLiteral("10:45"));
    P p;
    p.load();
    // load chose the first row, so Edit opens it.
    ASSERT_TRUE(p.beginEdit());
    // Someone else removes the row while the panel is open: the update finds nothing.
    ASSERT_EQ(server().ExecuteSQL(QStringLiteral("DELETE FROM REF_SHIFT_BREAK_TYPES")), QStringLiteral("Success"));
    ScopedPromptScript prompts;
    prompts->queueAnswer(vbYes);
    // The update matches no row, which is reported as kSaveFailed rather than treated as success,
    // and the panel stays open.
    EXPECT_FALSE(p.save({QStringLiteral("Coffee"), QStringLiteral("10:30"), QStringLiteral("10:45"), false}));
    EXPECT_EQ(prompts->shown().last().text, P::kSaveFailed);
    EXPECT_TRUE(p.panelOpen());
    EXPECT_TRUE(stored().isEmpty());
    // Depth 0 shows that the failed save closed its transaction and did not leave it open.
    EXPECT_EQ(server().transactionDepth(), 0) << "the save's transaction is closed";
}

TEST_P(BreakTypesPresenterTest, DeleteAsksAndNeverRemovesATypeInUse)
{
    const qint32 lunch = addType(QStringLiteral("Lunch"), QStringLiteral("12:00"), QStringLiteral("12:30"));
    const qint32 tea = addType(QStringLiteral("Tea"), QStringLiteral("10:30"), QStringLiteral("10:45"));
    addType(QStringLiteral("Walk"), QStringLiteral("15:00"), QStringLiteral("15:15"));
    // Lunch is referenced from session breaks and Tea from default breaks, so both tables are
    // checked before a delete.
    useInBreak(QStringLiteral("REF_SHIFT_SESSION_BREAKS"), QStringLiteral("Session_Id"), lunch);
    useInBreak(QStringLiteral("REF_SHIFT_DEFAULT_BREAKS"), QStringLiteral("Default_Id"), tea);
    P p;
    p.load();

    for (const QString& used : {QStringLiteral("Lunch"), QStringLiteral("Tea")}) {
        SCOPED_TRACE(used.toStdString());
        ScopedPromptScript prompts;
        prompts->queueAnswer(vbYes);
        p.selectRow(rowOf(p, used));
        EXPECT_FALSE(p.deleteSelected());
        // Yes to the question, then a refusal: two prompts, and deleteSelected returns false.
        ASSERT_EQ(prompts->shown().size(), 2);
        EXPECT_EQ(prompts->shown()[0].text, QStringLiteral("Are you sure you want to delete '%1'?").arg(used));
        EXPECT_EQ(prompts->shown()[0].title, QStringLiteral("Delete Entry?"));
        EXPECT_EQ(prompts->shown()[0].buttons, vbYesNo + vbQuestion);
        EXPECT_EQ(prompts->shown()[1].text,
                  QStringLiteral("The lookup entry is referenced by existing records.\r\rUnable to delete the "
                                 "selected entry."));
        EXPECT_EQ(prompts->shown()[1].buttons, vbOKOnly + vbInformation);
    }
    {
        ScopedPromptScript prompts;
        // No ends the delete after the single question.
        prompts->queueAnswer(vbNo);
        p.selectRow(rowOf(p, QStringLiteral("Walk")));
        EXPECT_FALSE(p.deleteSelected());
        EXPECT_EQ(prompts->shown().size(), 1) << "No deletes nothing";
    }
    EXPECT_EQ(stored().size(), 3);
    {
        ScopedPromptScript prompts;
        prompts->queueAnswer(vbYes);
        p.selectRow(rowOf(p, QStringLiteral("Walk")));
        EXPECT_TRUE(p.deleteSelected());
    }
    // After the delete the rows are read again, so Walk is gone from the list as well as from the
    // table.
    EXPECT_EQ(names(p), (QStringList{QStringLiteral("Lunch"), QStringLiteral("Tea")})) << "the list is read again";
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("Lunch|12:00|12:30|0"), QStringLiteral("Tea|10:30|10:45|0")}));
}

OSP_INSTANTIATE_DB_TESTS(BreakTypesPresenterTest);

} // namespace
} // namespace osp::ui

/*
 * Helpers shared by the import and removal database tests. They build dates, stand in for the
 * host's people lookup and the file viewer, write and read raw file bytes, and insert, list or
 * block override days in REF_SHIFT_PERSON_DAYS directly through DataServer(). PeopleBook and
 * ScopedViewer hook into the module's signal and the global viewer setter. The file and table
 * helpers report problems as test failures or as readable sentinel text rather than throwing.
 */
#pragma once

#include "calendar/import/file_viewer.h"
#include "facade/module_state.h"
#include "data/cls_server_exe.h"
#include "data/recordset.h"
#include "facade/osp_module.h"
#include "util/oadate.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace osp::test {

// A calendar date turned into an OADate with no time part, for building test dates in one call.
inline OADate day(int y, int m, int d) { return OADate::fromQDate(QDate(y, m, d)); }

// The people the host reports on the books at a date: each id over a range of
// dates (to 0 = open). Answers RequestPeopleRecordset with an ID column.
class PeopleBook {
public:
    // A zero to leaves the range open at the end.
    struct Entry {
        qint32 id;
        OADate from;
        OADate to;
    };

    // The direct connection runs the lambda inside the module's emit, so rows is filled before the
    // module reads it. A date that cannot be parsed is still recorded in asked, but leaves rows
    // untouched.
    explicit PeopleBook(OSPModule& module)
    {
        QObject::connect(&module, &OSPModule::RequestPeopleRecordset, &module,
                         [this](RecordsetPtr& rows, QString queryDate) {
                             asked.append(queryDate);
                             OADate date;
                             if (!parseDateText(queryDate, &date))
                                 return;
                             // The time part is dropped so that it does not push a query date past
                             // an entry's range.
                             date = date.dateOnly();
                             rows = std::make_shared<Recordset>();
                             rows->appendField(QStringLiteral("ID"), ValueType::String);
                             for (const Entry& e : entries) {
                                 if (e.from <= date && (e.to.isZero() || date <= e.to))
                                     rows->appendFetchedRow({Value(QString::number(e.id))});
                             }
                             // The cursor is moved to the first row, so the module reads from the
                             // start.
                             rows->MoveFirst();
                         },
                         Qt::DirectConnection);
    }

    void add(qint32 id, OADate from = OADate(), OADate to = OADate()) { entries.push_back({id, from, to}); }

    std::vector<Entry> entries;
    // Every queried date text, in call order, including ones that could not be parsed.
    QStringList asked;
};

// Records the files the component asks to show instead of opening them.
class RecordingViewer : public FileViewerService {
public:
    void openFile(const QString& path) override { opened.append(path); }
    QStringList opened;
};

class ScopedViewer {
public:
    // The recorder is installed as the file viewer for this object's lifetime, and the destructor
    // clears it again.
    ScopedViewer() : viewer_(std::make_shared<RecordingViewer>()) { setFileViewerService(viewer_); }
    ~ScopedViewer() { setFileViewerService(nullptr); }
    RecordingViewer* operator->() const { return viewer_.get(); }

private:
    std::shared_ptr<RecordingViewer> viewer_;
};

// Truncate replaces an earlier file of the same name. A failed open is only recorded as a test
// failure, and the path is still returned.
inline QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
    return path;
}

// A missing file reads as <missing>, so a byte comparison fails with visible text instead of
// matching an empty expectation.
inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// Values are bound as parameters, and Type goes in as an integer. Because this is an ASSERT in a
// void helper, a failure leaves only this helper.
inline void addOverrideDay(qint32 masterId, OADate date, qint16 type)
{
    ASSERT_EQ(DataServer()->ExecuteSQL(
                  QStringLiteral("INSERT INTO REF_SHIFT_PERSON_DAYS (Master_Id, WhichDate, Type) VALUES (?, ?, ?)"),
                  {Value(int(masterId)), Value(date), Value::integer(type)}),
              QStringLiteral("Success"))
        << DataServer()->lastError().toStdString();
}

// Every override day as "id|yyyy-MM-dd|type", sorted.
inline QStringList overrideDays()
{
    // Rows are ordered by the numeric Master_Id, so 666 sorts before 1001. A fetch that fails
    // returns a single <unreadable> entry rather than an empty list.
    RecordsetPtr rs = DataServer()->FetchSQL(
        QStringLiteral("SELECT Master_Id, WhichDate, Type FROM REF_SHIFT_PERSON_DAYS ORDER BY Master_Id, WhichDate, Type"));
    if (!rs)
        return {QStringLiteral("<unreadable>")};
    QStringList out;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext())
        out << QStringLiteral("%1|%2|%3")
                   .arg(rs->value(QStringLiteral("Master_Id")).toLong())
                   .arg(formatIsoDate(rs->value(QStringLiteral("WhichDate")).toDate()))
                   .arg(rs->value(QStringLiteral("Type")).toLong());
    return out;
}

// Makes the database refuse to insert (or delete) override days of one employee.
inline void refuseOverrideDaysOf(qint32 masterId, bool onDelete, bool postgres)
{
    // PostgreSQL needs a trigger function plus a trigger. The other branch uses a single trigger
    // with a WHEN clause. Both raise the message refused, which the tests look for in
    // databaseError.
    QSqlQuery query(DataServer()->database());
    const QString row = onDelete ? QStringLiteral("OLD") : QStringLiteral("NEW");
    const QString event = onDelete ? QStringLiteral("DELETE") : QStringLiteral("INSERT");
    if (postgres) {
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE FUNCTION refuse_override_day() RETURNS trigger AS $$ BEGIN "
                                              "IF %1.Master_Id = %2 THEN RAISE EXCEPTION 'refused'; END IF; "
                                              "RETURN %1; END $$ LANGUAGE plpgsql")
                                   .arg(row)
                                   .arg(masterId)))
            << query.lastError().text().toStdString();
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TRIGGER refuse_override_day BEFORE %1 ON REF_SHIFT_PERSON_DAYS "
                                              "FOR EACH ROW EXECUTE FUNCTION refuse_override_day()")
                                   .arg(event)))
            << query.lastError().text().toStdString();
    } else {
        // arg(event, row) fills %1 and %2 in one pass, and the next arg puts the id in %3.
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TRIGGER refuse_override_day BEFORE %1 ON REF_SHIFT_PERSON_DAYS "
                                              "WHEN %2.Master_Id = %3 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                   .arg(event, row)
                                   .arg(masterId)))
            << query.lastError().text().toStdString();
    }
}

} // namespace osp::test

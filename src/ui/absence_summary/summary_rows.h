#pragma once

#include "data/recordset.h"
#include "util/oadate.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace osp::ui {

// How a summary column shows, sorts and totals its values.
enum class SummaryColumnKind { Number, Money, Date, Text };

// The host's absence-day rows as the summary reads them: the record set the
// host's statement returned, with the few facts every filter and total needs
// read once per row. Rows are addressed by their position in the record set.
class SummaryRows {
public:
    SummaryRows() = default;
    explicit SummaryRows(RecordsetPtr recordset);

    RecordsetPtr recordset() const { return recordset_; }
    int rowCount() const { return int(facts_.size()); }
    int fieldCount() const { return int(names_.size()); }
    const QStringList& fieldNames() const { return names_; }
    QString fieldName(int field) const { return names_.value(field); }
    SummaryColumnKind kind(int field) const { return kinds_[std::size_t(field)]; }
    // Without regard to case; -1 when the host's statement has no such column.
    int field(const QString& name) const;
    Value value(int row, int field) const;

    // The facts of a row: the day (whole days), the absence type, the working-day flag.
    qint32 day(int row) const { return facts_[std::size_t(row)].day; }
    QString reason(int row) const { return reasons_.value(facts_[std::size_t(row)].reason); }
    bool workingDay(int row) const { return facts_[std::size_t(row)].working; }
    // The row's type as a position in reasons(); -1 without a Reason column.
    int reasonIndex(int row) const { return facts_[std::size_t(row)].reason; }
    // The absence types the rows hold, as first met.
    const QStringList& reasons() const { return reasons_; }

private:
    struct Facts {
        qint32 day = 0;
        int reason = -1;
        bool working = false;
    };
    RecordsetPtr recordset_;
    QStringList names_;
    std::vector<SummaryColumnKind> kinds_;
    QHash<QString, int> byName_;
    QStringList reasons_;
    std::vector<Facts> facts_;
    // Dates a database gave back as text (SQLite keeps dates as text), read once:
    // per field, none or one date per row.
    std::vector<std::vector<OADate>> textDates_;
    std::vector<std::vector<char>> textDateNull_;
};

// The kind of a field by its stored type; `Reference` counts as a number.
// (A text field named as a date whose values read as dates is made a date
// field by SummaryRows.)
SummaryColumnKind summaryKindOf(const QString& fieldName, ValueType type);
// How a value reads in the grids and the text outputs: dates "05-Mar-2024",
// money with two decimals, numbers without trailing zeros, line breaks in texts
// as blanks, Null as "".
QString summaryCellText(const Value& value, SummaryColumnKind kind);
// Orders two cells of a column of the kind (money and numbers by amount, dates
// by date with a blank as the earliest, texts as shown): <0, 0 or >0.
int compareSummaryCells(const Value& a, const Value& b, SummaryColumnKind kind);

} // namespace osp::ui

/*
 * Wraps the record set the host's statement returned, in the form the summary reads it. It matches
 * field names without regard to case and gives each column a kind. It re-reads text columns that
 * are named as dates and hold only dates, and it caches each row's day, reason index and working
 * flag. value() answers cached text dates before it falls back to the record set, so callers
 * reading through value() see those columns as dates. The free functions format and compare cells
 * by kind for the report and the table model.
 */
#include "ui/absence_summary/summary_rows.h"

#include "util/number_text.h"

#include <cmath>

namespace osp::ui {

// The stored type decides first, and a Boolean counts as a number. Other types fall through to the
// name check, where Reference becomes Number; the constructor may later turn that back to Text.
SummaryColumnKind summaryKindOf(const QString& fieldName, ValueType type)
{
    switch (type) {
    case ValueType::Currency:
        return SummaryColumnKind::Money;
    case ValueType::Date:
        return SummaryColumnKind::Date;
    case ValueType::Boolean:
    case ValueType::Integer:
    case ValueType::Long:
    case ValueType::Single:
    case ValueType::Double:
        return SummaryColumnKind::Number;
    default:
        break;
    }
    if (fieldName.compare(QLatin1String("Reference"), Qt::CaseInsensitive) == 0)
        return SummaryColumnKind::Number;
    return SummaryColumnKind::Text;
}

namespace {

// The columns the summary reads, as it spells them: a database that folds
// unquoted names to lower case (PostgreSQL) gives them back spelled so again.
QString summarySpelling(const QString& name)
{
    // Built once, on the first call.
    static const QStringList known{
        QStringLiteral("Day_Date"), QStringLiteral("Reason"), QStringLiteral("Start_Date"), QStringLiteral("End_Date"),
        QStringLiteral("Master_Id"), QStringLiteral("Absence_Id"), QStringLiteral("Working_Day"), QStringLiteral("Half_Day"),
        QStringLiteral("Waiting_Day"), QStringLiteral("Excluded_Day"), QStringLiteral("Day_Ratio"), QStringLiteral("Hours"),
        QStringLiteral("Cost"), QStringLiteral("Full_Pay_Ratio"), QStringLiteral("Reduced_Pay1_Ratio"),
        QStringLiteral("Reduced_Pay2_Ratio"), QStringLiteral("No_Pay_Ratio"), QStringLiteral("Location"),
        QStringLiteral("Reference"), QStringLiteral("Forenames"), QStringLiteral("Surname"), QStringLiteral("Cost_Code1"),
        QStringLiteral("Reason_For_Absence"), QStringLiteral("Plan_Name"), QStringLiteral("Certification"),
        QStringLiteral("Certificate_Expiry"), QStringLiteral("Unpaid"), QStringLiteral("Full_Pay"),
        QStringLiteral("Exclude_From_Entitlement"), QStringLiteral("Continuous_Period"), QStringLiteral("Is_Long_Term_Sick"),
        QStringLiteral("Notes"), QStringLiteral("DOB"), QStringLiteral("Sex"), QStringLiteral("Ethnic_Origin"),
        QStringLiteral("Employment_Start_Date")};
    // A case-insensitive match returns the listed spelling, so "master_id" gives "Master_Id"; an
    // unlisted name comes back unchanged.
    for (const QString& spelled : known)
        if (spelled.compare(name, Qt::CaseInsensitive) == 0)
            return spelled;
    return name;
}

} // namespace

// A null record set leaves everything empty: rowCount() is 0 and field() gives -1.
SummaryRows::SummaryRows(RecordsetPtr recordset) : recordset_(std::move(recordset))
{
    if (!recordset_)
        return;
    const int fields = recordset_->FieldCount();
    for (int f = 0; f < fields; ++f) {
        const FieldInfo& info = recordset_->field(f);
        names_ << summarySpelling(info.name);
        kinds_.push_back(summaryKindOf(info.name, info.type));
        // Keys are the raw names in lower case. A later field with the same name replaces the
        // earlier index, because QHash::insert overwrites.
        byName_.insert(info.name.toLower(), f);
    }
    // Text columns named as dates whose values read as dates become date columns.
    const int rows = recordset_->visibleRowCount();
    textDates_.resize(std::size_t(fields));
    textDateNull_.resize(std::size_t(fields));
    for (int f = 0; f < fields; ++f) {
        const QString lower = names_.at(f).toLower();
        // The test uses the spelled name, so "Certificate_Expiry" and "DOB" qualify as well as any
        // name containing "date".
        const bool namedAsDate = lower.contains(QLatin1String("date")) || lower == QLatin1String("dob")
                                 || lower.contains(QLatin1String("expiry"));
        if (kinds_[std::size_t(f)] != SummaryColumnKind::Text || !namedAsDate)
            continue;
        std::vector<OADate> dates(static_cast<std::size_t>(rows));
        std::vector<char> nulls(std::size_t(rows), 0);
        bool allDates = true;
        // Blank cells are flagged null and do not count against the column, and the loop stops at
        // the first non-blank value that fails to parse. A column of only blanks therefore becomes
        // a Date column whose cells are all null.
        for (int r = 0; r < rows && allDates; ++r) {
            const Value v = recordset_->valueAt(r, f);
            if (v.isEmptyOrNull() || v.toString().trimmed().isEmpty()) {
                nulls[std::size_t(r)] = 1;
                continue;
            }
            OADate d;
            allDates = parseDateText(v.toString(), &d);
            dates[std::size_t(r)] = d;
        }
        if (!allDates)
            continue;
        // Only a fully parsed column is converted. A failed one keeps an empty textDates_ entry,
        // which value() reads as "not cached".
        kinds_[std::size_t(f)] = SummaryColumnKind::Date;
        textDates_[std::size_t(f)] = std::move(dates);
        textDateNull_[std::size_t(f)] = std::move(nulls);
    }
    // A reference counts as a number only when every one is a number.
    if (const int reference = field(QStringLiteral("Reference"));
        reference >= 0 && kinds_[std::size_t(reference)] == SummaryColumnKind::Number
        && recordset_->field(reference).type == ValueType::String) {
        // Only a String-typed Reference that summaryKindOf made Number is checked. One non-blank,
        // non-numeric value such as "A12" makes the whole column Text.
        for (int r = 0; r < rows; ++r) {
            const Value v = recordset_->valueAt(r, reference);
            if (!v.isEmptyOrNull() && !v.isNumeric()) {
                kinds_[std::size_t(reference)] = SummaryColumnKind::Text;
                break;
            }
        }
    }
    // A missing column leaves that fact at its default: day 0, reason -1 or working false.
    const int dayField = field(QStringLiteral("Day_Date"));
    const int reasonField = field(QStringLiteral("Reason"));
    const int workingField = field(QStringLiteral("Working_Day"));
    QHash<QString, int> reasonIndex;
    facts_.resize(std::size_t(rows));
    for (int r = 0; r < rows; ++r) {
        Facts& facts = facts_[std::size_t(r)];
        if (dayField >= 0)
            facts.day = qint32(value(r, dayField).dateOr(OADate()).day());
        if (reasonField >= 0) {
            // Reasons are keyed by exact text, and a null reason becomes the empty string, which
            // is a reason of its own; indexes follow first-met order.
            const QString reason = recordset_->valueAt(r, reasonField).stringOr(QString());
            auto found = reasonIndex.constFind(reason);
            if (found == reasonIndex.constEnd()) {
                found = reasonIndex.insert(reason, int(reasons_.size()));
                reasons_ << reason;
            }
            facts.reason = *found;
        }
        if (workingField >= 0)
            facts.working = recordset_->valueAt(r, workingField).flag();
    }
}

// Returns -1 when no field has that name.
int SummaryRows::field(const QString& name) const { return byName_.value(name.toLower(), -1); }

// For a cached date column, a row out of range or a blank cell gives null; every other read goes
// to the record set.
Value SummaryRows::value(int row, int field) const
{
    if (!recordset_)
        return Value();
    if (field >= 0 && field < int(textDates_.size()) && !textDates_[std::size_t(field)].empty()) {
        if (row < 0 || row >= rowCount() || textDateNull_[std::size_t(field)][std::size_t(row)])
            return Value::null();
        return Value(textDates_[std::size_t(field)][std::size_t(row)]);
    }
    return recordset_->valueAt(row, field);
}

namespace {

} // namespace

// Null or empty gives "". A Date value that cannot be read as a date falls back to its raw text. A
// numeric value in a Number column goes through plainNumber, and any other value keeps its raw
// text.
QString summaryCellText(const Value& value, SummaryColumnKind kind)
{
    if (value.isEmptyOrNull())
        return QString();
    switch (kind) {
    case SummaryColumnKind::Date: {
        bool ok = false;
        const OADate date = value.toDate(&ok);
        if (!ok)
            return value.toString();
        const QDate d = date.toQDate();
        return QStringLiteral("%1-%2-%3")
            .arg(d.day(), 2, 10, QLatin1Char('0'))
            .arg(englishMonthName(d.month(), true))
            .arg(d.year(), 4, 10, QLatin1Char('0'));
    }
    case SummaryColumnKind::Money:
        return value.toCurrency().toFixed(2);
    case SummaryColumnKind::Number:
        if (value.isNumber() || value.isNumeric())
            return plainNumber(value.toDouble());
        return value.toString();
    case SummaryColumnKind::Text:
        break;
    }
    // Text cells turn each CR and LF into a space so the cell stays on one line; "a\r\nb" becomes
    // "a  b", with two spaces.
    QString text = value.toString();
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

int compareSummaryCells(const Value& a, const Value& b, SummaryColumnKind kind)
{
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (kind) {
    case SummaryColumnKind::Money:
        // A blank counts as 0 ticks, so it ties with 0.00.
        return sign(a.isEmptyOrNull() ? qint64(0) : a.toCurrency().ticks(),
                    b.isEmptyOrNull() ? qint64(0) : b.toCurrency().ticks());
    case SummaryColumnKind::Date:
        // A blank is date 0, the earliest.
        return sign(a.dateOr(OADate()).serial(), b.dateOr(OADate()).serial());
    case SummaryColumnKind::Number:
        // Compared by amount only when both cells are numeric or blank, with a blank as 0. A mixed
        // pair falls through to the text order.
        if ((a.isEmptyOrNull() || a.isNumeric()) && (b.isEmptyOrNull() || b.isNumeric()))
            return sign(a.doubleOr(0), b.doubleOr(0));
        break;
    case SummaryColumnKind::Text:
        break;
    }
    // Text order is case-insensitive on the displayed text, so the texts "10" and "9" order as
    // "10" < "9".
    return summaryCellText(a, kind).compare(summaryCellText(b, kind), Qt::CaseInsensitive);
}

} // namespace osp::ui

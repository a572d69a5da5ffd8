/*
 * Writes audit rows to LOG_OSP_AUDIT for changes to an employee's absences, and open must succeed
 * first. remember snapshots the eight audited columns of every visible absence by bookmark, and
 * rememberAs can replace one snapshot. addChanged compares each worked absence with its snapshot
 * and writes its Prev_ and New_ columns when they differ, or when no snapshot exists; it keeps
 * each written row paired with its absence. addRemoval writes previous values only. takeKeys later
 * copies each absence's Ndx into its paired row, so it belongs after the absences have their keys.
 */
#include "engine/audit_trail.h"

#include "data/cls_server_exe.h"
#include "host/session.h"

#include <iterator>
#include <unordered_set>

namespace osp {
namespace {

QString F(const char* name) { return QString::fromLatin1(name); }

// The three tables line up by index: audited column i is written as kPrevious[i] and kNew[i], and
// each holds eight names to match Values.
const char* const kAudited[] = {"Start_Date", "End_Date", "Reason_For_Absence", "Certification",
                                "Full_Pay_Days_In_Period", "ReducedPay1_Pay_Days_In_Period",
                                "ReducedPay2_Pay_Days_In_Period", "No_Pay_Days_In_Period"};
const char* const kPrevious[] = {"Prev_Start_Date", "Prev_End_Date", "Prev_Reason_For_Absence", "Prev_Certification",
                                 "Prev_Taken_At_Full_Pay", "Prev_Taken_At_ReducedPay1", "Prev_Taken_At_ReducedPay2",
                                 "Prev_Taken_At_No_Pay"};
const char* const kNew[] = {"New_Start_Date", "New_End_Date", "New_Reason_For_Absence", "New_Certification",
                            "New_Taken_At_Full_Pay", "New_Taken_At_ReducedPay1", "New_Taken_At_ReducedPay2",
                            "New_Taken_At_No_Pay"};

// The audited columns' names, made once: the trail reads them for every absence worked.
const std::array<QString, std::size(kAudited)>& auditedNames()
{
    static const std::array<QString, std::size(kAudited)> names = [] {
        std::array<QString, std::size(kAudited)> made;
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = F(kAudited[i]);
        return made;
    }();
    return names;
}

// Columns match when both are empty-or-null, or when both hold a value and they compare equal
// case-sensitively; an empty value and a null value count as the same.
bool same(const AuditTrail::Values& a, const AuditTrail::Values& b)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].isEmptyOrNull() != b[i].isEmptyOrNull())
            return false;
        if (!a[i].isEmptyOrNull() && Value::compare(a[i], b[i], Qt::CaseSensitive) != 0)
            return false;
    }
    return true;
}

} // namespace

bool AuditTrail::open()
{
    rows_ = session_.server().NewRowsOf(QStringLiteral("LOG_OSP_AUDIT"));
    return rows_ != nullptr;
}

AuditTrail::Values AuditTrail::valuesOf(const Recordset& absences)
{
    Values values;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = absences.value(auditedNames()[i]);
    return values;
}

AuditTrail::Values AuditTrail::originalValuesOf(const Recordset& absences)
{
    Values values;
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = absences.OriginalValue(auditedNames()[i]);
    return values;
}

void AuditTrail::remember(const Recordset& absences)
{
    // Field indexes are looked up once, so each row is read by position.
    std::array<int, 8> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = absences.fieldIndex(auditedNames()[i]);
    before_.reserve(std::size_t(absences.visibleRowCount()));
    for (int r = 0; r < absences.visibleRowCount(); ++r) {
        Values values;
        for (std::size_t i = 0; i < fields.size(); ++i)
            values[i] = absences.valueAt(r, fields[i]);
        // Keyed by bookmark, so a later remember or rememberAs for the same absence overwrites
        // this entry.
        before_[absences.bookmarkAt(r)] = values;
    }
}

void AuditTrail::startRow(Recordset& absences)
{
    // Adds an audit row at the current absence, filled with the employee and with the absence's
    // Ndx and Reason.
    rows_->AddNew();
    rows_->setValue(F("Master_Id"), Value(int(masterId_)));
    rows_->setValue(F("Absence_Id"), absences.value(F("Ndx")));
    rows_->setValue(F("Absence_Type"), absences.value(F("Reason")));
    // A session without a host names nobody.
    if (const QString user = session_.host().UserName(); !user.isNull())
        rows_->setValue(F("UserName"), Value(user));
}

void AuditTrail::addChanged(Recordset& absences, const std::vector<Recordset::Bookmark>& worked)
{
    if (!rows_)
        return;
    // A bookmark repeated in `worked` is handled once; an absence whose bookmark cannot be set is
    // skipped.
    std::unordered_set<Recordset::Bookmark> done;
    for (Recordset::Bookmark absence : worked) {
        if (!done.insert(absence).second || !absences.setBookmark(absence))
            continue;
        const Values now = valuesOf(absences);
        const auto before = before_.find(absence);
        if (before != before_.end() && same(before->second, now))
            continue;
        startRow(absences);
        for (std::size_t i = 0; i < now.size(); ++i) {
            // The previous columns stay unset for an absence that was never remembered.
            if (before != before_.end())
                rows_->setValue(F(kPrevious[i]), before->second[i]);
            rows_->setValue(F(kNew[i]), now[i]);
        }
        rows_->Update();
        // The audit row's bookmark is kept so that takeKeys can refill Absence_Id once the absence
        // has its key.
        written_.emplace_back(rows_->bookmark(), absence);
    }
}

void AuditTrail::addRemoval(Recordset& absences, Recordset::Bookmark absence)
{
    if (!rows_ || !absences.setBookmark(absence))
        return;
    startRow(absences);
    const auto before = before_.find(absence);
    // Falls back to the current values when the absence was not remembered.
    const Values values = before != before_.end() ? before->second : valuesOf(absences);
    for (std::size_t i = 0; i < values.size(); ++i)
        rows_->setValue(F(kPrevious[i]), values[i]);
    rows_->Update();
}

void AuditTrail::takeKeys(Recordset& absences)
{
    // A pair whose audit row or absence cannot be found again is skipped.
    for (const auto& [row, absence] : written_) {
        if (!absences.setBookmark(absence) || !rows_->setBookmark(row))
            continue;
        rows_->setValue(F("Absence_Id"), absences.value(F("Ndx")));
        rows_->Update();
    }
}

} // namespace osp

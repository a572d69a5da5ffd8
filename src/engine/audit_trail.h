#pragma once

#include "data/recordset.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace osp {

class Session;

// The audit rows of one run over an employee's absences. What every absence
// held before the run is remembered first; once the run is worked out, each
// absence whose audited values changed gets its row (a new absence always, with
// no previous values). Rows go out with the absences, in the same transaction.
class AuditTrail {
public:
    using Values = std::array<Value, 8>;

    // Rows go to the session's database and name its host's user.
    AuditTrail(Session& session, qint32 masterId) : session_(session), masterId_(masterId) {}

    // Opens the audit table for adding rows; false when it cannot be opened.
    bool open();
    RecordsetPtr rows() const { return rows_; }

    // The audited values of the current absence, as they are or as they were read.
    static Values valuesOf(const Recordset& absences);
    static Values originalValuesOf(const Recordset& absences);

    // Remembers what every absence holds now; call before anything changes.
    void remember(const Recordset& absences);
    // What one absence held before (the saved absence: before the caller's edit).
    void rememberAs(Recordset::Bookmark absence, const Values& before) { before_[absence] = before; }

    // A row for each of the absences whose values changed, in the order given;
    // an absence not remembered is new and always gets one. Each absence once.
    void addChanged(Recordset& absences, const std::vector<Recordset::Bookmark>& worked);
    // The row of an absence about to be removed: its values before, nothing new.
    void addRemoval(Recordset& absences, Recordset::Bookmark absence);
    // Rows of absences added in this run take their keys once they are written.
    void takeKeys(Recordset& absences);

private:
    void startRow(Recordset& absences);

    Session& session_;
    qint32 masterId_;
    RecordsetPtr rows_;
    std::unordered_map<Recordset::Bookmark, Values> before_;
    std::vector<std::pair<Recordset::Bookmark, Recordset::Bookmark>> written_; // audit row, absence
};

} // namespace osp

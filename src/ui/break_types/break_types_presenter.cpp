/*
 * Holds the state and rules behind the break types list, without widgets. load reads every row of
 * REF_SHIFT_BREAK_TYPES into rows_, normalises the times to "HH:MM" and sorts the rows, and
 * selected_ is an index into that vector. beginAdd and beginEdit open the panel and set mode_,
 * which save later reads to choose between an insert and an update. Each write opens a
 * TransactionGuard, runs its read check (nameTaken or inUse) inside it, and commits only after the
 * statement reports success; it then reloads so rows_ matches the table.
 */
#include "ui/break_types/break_types_presenter.h"
#include "facade/module_state.h"

#include "data/cls_server_exe.h"
#include "data/transaction_guard.h"
#include "util/prompt_service.h"
#include "util/time_text.h"

#include <algorithm>

namespace osp::ui {

const QString BreakTypesPresenter::kTableName = QStringLiteral("REF_SHIFT_BREAK_TYPES");
const QString BreakTypesPresenter::kInformation = QStringLiteral(
    "Select an entry in the grid then click on the 'Edit' or 'Delete' button as appropriate. Click add to bring up a "
    "data entry form which wil allow you to add new lookup values.");
const QString BreakTypesPresenter::kPanelCaption = QStringLiteral("Lookup Data Entry");
const QString BreakTypesPresenter::kAddTitle = QStringLiteral(" Add a Lookup entry.");
const QString BreakTypesPresenter::kEditTitle = QStringLiteral(" Edit a Lookup entry.");
const QString BreakTypesPresenter::kConfirmChange =
    QStringLiteral("Changing a lookup value will update all records using the selected value!.\r\rAre you sure you "
                   "want to continue?");
const QString BreakTypesPresenter::kNeedName = QStringLiteral("Please enter a break type.");
const QString BreakTypesPresenter::kNeedTimes = QStringLiteral("Please enter a break start and end time.");
const QString BreakTypesPresenter::kEndAfterStart =
    QStringLiteral("Break end time must be later than break start time.");
const QString BreakTypesPresenter::kNotUnique =
    QStringLiteral("The break type already exists in the lookup list. Please ensure values are unique.");
const QString BreakTypesPresenter::kInUse =
    QStringLiteral("The lookup entry is referenced by existing records.\r\rUnable to delete the selected entry.");
const QString BreakTypesPresenter::kDeleteTitle = QStringLiteral("Delete Entry?");
// Not one of the list's own texts: a write the database refused is still told.
const QString BreakTypesPresenter::kSaveFailed =
    QStringLiteral("The entry could not be saved. Nothing has been changed.");
const QString BreakTypesPresenter::kDeleteFailed =
    QStringLiteral("The entry could not be deleted. Nothing has been changed.");

namespace {

// "HH:MM" for a time the box would take; "" for none.
QString clockText(const QString& typed)
{
    // read receives the reformatted text only when ReadTimeText accepts the value, so a blank or
    // refused value gives an empty string, which save treats as no time.
    QString read;
    if (typed.trimmed().isEmpty() || !ReadTimeText(typed.trimmed(), &read))
        return QString();
    return read;
}

// "09:30" -> 930: times compare as whole numbers once the colon is gone.
int clockNumber(const QString& hhmm)
{
    // This only compares correctly for "HH:MM" text from clockText: 23:59 gives 2359, which stays
    // above 09:30 (930).
    return QString(hhmm).remove(QLatin1Char(':')).toInt();
}

void inform(const QString& text)
{
    // Every message from this presenter shows with an OK button, the information icon and an empty
    // title.
    promptService().MsgBox(text, vbOKOnly + vbInformation, QString());
}

} // namespace

BreakTypesPresenter::BreakTypesPresenter(ClsServerExe* server) : server_(server) {}

ClsServerExe* BreakTypesPresenter::server() const
{
    // A server passed to the constructor wins; otherwise the active session's server is looked up
    // again on each call.
    return server_ ? server_ : &SessionOf(nullptr).server();
}

bool BreakTypesPresenter::load()
{
    // The list and the selection are cleared first, so a failed read leaves an empty list with
    // nothing selected.
    rows_.clear();
    selected_ = -1;
    ClsServerExe* db = server();
    if (!db)
        return false;
    RecordsetPtr rs = db->FetchSQL(QStringLiteral("SELECT Ndx, Break_Type, Default_Start_Time, Default_End_Time, "
                                                  "Reduce_Hours FROM REF_SHIFT_BREAK_TYPES"));
    if (!rs)
        return false;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        BreakTypeRow row;
        row.ndx = rs->value(QStringLiteral("Ndx")).toLong();
        row.breakType = rs->value(QStringLiteral("Break_Type")).toString();
        // Stored times pass through clockText, so a value the box would refuse shows as an empty
        // cell.
        row.startTime = clockText(rs->value(QStringLiteral("Default_Start_Time")).toString());
        row.endTime = clockText(rs->value(QStringLiteral("Default_End_Time")).toString());
        row.reduceHours = rs->value(QStringLiteral("Reduce_Hours")).flag();
        rows_.push_back(row);
    }
    // By name, the same on every database whatever its collation.
    std::stable_sort(rows_.begin(), rows_.end(), [](const BreakTypeRow& a, const BreakTypeRow& b) {
        const int byName = a.breakType.compare(b.breakType, Qt::CaseInsensitive);
        // Names equal except for case fall back to Ndx, so "Lunch" (Ndx 7) sorts before "lunch"
        // (Ndx 12), and the order never depends on the order of the fetch.
        return byName != 0 ? byName < 0 : a.ndx < b.ndx;
    });
    // Selection starts on the first row, so Edit and Delete have a target as soon as the list
    // loads.
    if (!rows_.empty())
        selected_ = 0;
    return true;
}

void BreakTypesPresenter::selectRow(int row)
{
    // The selection is frozen while the panel is open, so the row that save edits cannot change
    // under it; an out-of-range row clears the selection to -1.
    if (panelOpen_)
        return;
    selected_ = row >= 0 && row < int(rows_.size()) ? row : -1;
}

const BreakTypeRow* BreakTypesPresenter::selected() const
{
    // The pointer points into rows_, so it stays good only until the next load, which clears the
    // vector.
    return selected_ >= 0 && selected_ < int(rows_.size()) ? &rows_[size_t(selected_)] : nullptr;
}

void BreakTypesPresenter::beginAdd()
{
    if (panelOpen_)
        return;
    mode_ = Mode::Add;
    panelTitle_ = kAddTitle;
    // Add always starts from an empty entry, with reduceHours false.
    panelEntry_ = BreakTypeEntry();
    panelOpen_ = true;
}

bool BreakTypesPresenter::beginEdit()
{
    const BreakTypeRow* row = selected();
    if (panelOpen_ || !row)
        return false;
    mode_ = Mode::Edit;
    panelTitle_ = kEditTitle;
    panelEntry_ = BreakTypeEntry{row->breakType, row->startTime, row->endTime, row->reduceHours};
    panelOpen_ = true;
    return true;
}

void BreakTypesPresenter::cancel()
{
    closePanel();
}

void BreakTypesPresenter::closePanel()
{
    // Only the flag changes: mode_ and panelEntry_ keep their last values until the next begin
    // call.
    panelOpen_ = false;
}

bool BreakTypesPresenter::timeMayBeLeft(const QString& text)
{
    // Only an exact "00:00", after trimming, is refused; an empty box may be left.
    return text.trimmed() != QStringLiteral("00:00");
}

bool BreakTypesPresenter::nameTaken(const QString& name, qint32 ownNdx, bool* readOk) const
{
    *readOk = false;
    // readOk stays false on both early returns, so the caller can tell a failed read from a free
    // name.
    ClsServerExe* db = server();
    if (!db)
        return false;
    RecordsetPtr rs = db->FetchSQL(QStringLiteral("SELECT Ndx, Break_Type FROM REF_SHIFT_BREAK_TYPES"));
    if (!rs)
        return false;
    *readOk = true;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        // The whole table is scanned and compared without case, so "lunch" clashes with "Lunch".
        if (rs->value(QStringLiteral("Break_Type")).toString().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // In Add mode any match is a clash. In Edit mode the row being edited may keep its own
        // name, so renaming "Lunch" to "LUNCH" is allowed.
        if (mode_ == Mode::Add || rs->value(QStringLiteral("Ndx")).toLong() != ownNdx)
            return true;
    }
    return false;
}

bool BreakTypesPresenter::save(const BreakTypeEntry& entry)
{
    // Save acts only on an open panel that beginAdd or beginEdit put in Add or Edit mode.
    if (!panelOpen_ || (mode_ != Mode::Add && mode_ != Mode::Edit))
        return false;
    const BreakTypeRow* row = selected();
    if (mode_ == Mode::Edit) {
        if (!row)
            return false;
        // Every edit asks for confirmation before the entry is checked; answering No returns false
        // and keeps the panel open.
        if (promptService().MsgBox(kConfirmChange, vbYesNo + vbQuestion, QString()) != vbYes)
            return false;
    }

    // The name is stored trimmed, and the uniqueness check uses the same trimmed text.
    const QString name = entry.breakType.trimmed();
    if (name.isEmpty()) {
        inform(kNeedName);
        return false;
    }
    // What is compared and stored is the text ReadTimeText returns, not what was typed.
    const QString start = clockText(entry.startTime);
    const QString end = clockText(entry.endTime);
    // "00:00" is what a refused time turns into, never a time the user gave.
    if (start.isEmpty() || end.isEmpty() || !timeMayBeLeft(start) || !timeMayBeLeft(end)) {
        inform(kNeedTimes);
        return false;
    }
    // Equal times are refused too: 09:30 to 09:30 gives 930 <= 930. A break cannot cross midnight,
    // since 23:30 to 00:15 gives 15 <= 2330.
    if (clockNumber(end) <= clockNumber(start)) {
        inform(kEndAfterStart);
        return false;
    }

    ClsServerExe* db = server();
    if (!db) {
        inform(kSaveFailed);
        return false;
    }
    // Add passes 0 as its own Ndx. nameTaken ignores the value in Add mode, and the reselect loop
    // below reads 0 as "find the row by name".
    const qint32 ownNdx = mode_ == Mode::Edit ? row->ndx : 0;
    TransactionGuard transaction(*db);
    bool readOk = false;
    // The name check reads inside the transaction, so the check and the write see the same table;
    // if the transaction did not open, the read is skipped.
    const bool taken = transaction.isOpen() && nameTaken(name, ownNdx, &readOk);
    if (!transaction.isOpen() || !readOk) {
        inform(kSaveFailed);
        return false;
    }
    if (taken) {
        inform(kNotUnique);
        return false;
    }

    // Reduce_Hours is written as 1 or 0. The values follow the column order of both statements,
    // and the update appends the key last for its WHERE.
    const QList<Value> values = {Value(name), Value(start), Value(end), Value(entry.reduceHours ? 1 : 0)};
    bool written = false;
    if (mode_ == Mode::Add) {
        // A statement that ran but did not touch exactly one row counts as a failure, for example
        // an update whose Ndx is no longer in the table.
        written = db->ExecuteSQL(QStringLiteral("INSERT INTO REF_SHIFT_BREAK_TYPES (Break_Type, Default_Start_Time, "
                                                "Default_End_Time, Reduce_Hours) VALUES (?, ?, ?, ?)"),
                                 values) == QStringLiteral("Success") &&
                  db->rowsAffected() == 1;
    } else {
        QList<Value> withKey = values;
        withKey << Value(int(ownNdx));
        // Breaks hold the type's Ndx, so renaming here renames it for every break.
        written = db->ExecuteSQL(QStringLiteral("UPDATE REF_SHIFT_BREAK_TYPES SET Break_Type = ?, "
                                                "Default_Start_Time = ?, Default_End_Time = ?, Reduce_Hours = ? "
                                                "WHERE Ndx = ?"),
                                 withKey) == QStringLiteral("Success") &&
                  db->rowsAffected() == 1;
    }
    // The commit is tried only after a successful write; if either fails, kSaveFailed is shown and
    // the panel stays open.
    if (!written || !transaction.commit()) {
        inform(kSaveFailed);
        return false;
    }

    // The panel closes before load runs, and load puts the selection on the first row, which the
    // loop below then moves.
    closePanel();
    const qint32 keep = ownNdx;
    load();
    // After an edit the edited row stays chosen; after an add the new one.
    for (size_t i = 0; i < rows_.size(); ++i) {
        // A name is unique ignoring case, so after an add only the new row can match the trimmed
        // name exactly. If load failed, the list is empty and nothing is chosen.
        if ((keep != 0 && rows_[i].ndx == keep) || (keep == 0 && rows_[i].breakType == name))
            selected_ = int(i);
    }
    return true;
}

bool BreakTypesPresenter::inUse(qint32 ndx, bool* readOk) const
{
    *readOk = false;
    ClsServerExe* db = server();
    if (!db)
        return false;
    // Both tables that store a break type's Ndx are searched, and the union gives a row for each
    // use found.
    RecordsetPtr rs = db->FetchSQL(QStringLiteral("SELECT Ndx FROM REF_SHIFT_SESSION_BREAKS WHERE Break_Type_Id = ? "
                                                  "UNION SELECT Ndx FROM REF_SHIFT_DEFAULT_BREAKS "
                                                  "WHERE Break_Type_Id = ?"),
                                   {Value(int(ndx)), Value(int(ndx))});
    if (!rs)
        return false;
    *readOk = true;
    // A count above zero means at least one session or default break still points at this type.
    return rs->RecordCount() > 0;
}

bool BreakTypesPresenter::deleteSelected()
{
    const BreakTypeRow* row = selected();
    if (panelOpen_ || !row)
        return false;
    mode_ = Mode::Delete;
    // The row is copied so its name and Ndx do not depend on the pointer into rows_, which load
    // clears.
    const BreakTypeRow chosen = *row;
    if (promptService().MsgBox(QStringLiteral("Are you sure you want to delete '%1'?").arg(chosen.breakType),
                               vbYesNo + vbQuestion, kDeleteTitle) != vbYes)
        return false;

    ClsServerExe* db = server();
    if (!db) {
        inform(kDeleteFailed);
        return false;
    }
    // The check and the delete in one transaction: no break can take the type in between.
    TransactionGuard transaction(*db);
    bool readOk = false;
    // A transaction that did not open skips the read; the condition below sends both that case and
    // a failed read to kDeleteFailed.
    const bool used = transaction.isOpen() && inUse(chosen.ndx, &readOk);
    if (!transaction.isOpen() || !readOk) {
        inform(kDeleteFailed);
        return false;
    }
    // A type in use stays in the table, and the transaction is never committed.
    if (used) {
        inform(kInUse);
        return false;
    }
    // The delete checks only that the statement and the commit succeed; rowsAffected is not read
    // here.
    if (db->ExecuteSQL(QStringLiteral("DELETE FROM REF_SHIFT_BREAK_TYPES WHERE Ndx = ?"), {Value(int(chosen.ndx))}) !=
            QStringLiteral("Success") ||
        !transaction.commit()) {
        inform(kDeleteFailed);
        return false;
    }
    // The reload moves the selection to the first row of the new list.
    load();
    return true;
}

} // namespace osp::ui

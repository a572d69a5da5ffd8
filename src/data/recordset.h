#pragma once

#include "util/value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace osp {

class Recordset;
using RecordsetPtr = std::shared_ptr<Recordset>;

struct FieldInfo {
    QString name;              // spelled as the schema spells it
    ValueType type = ValueType::String;
    bool readOnly = false;     // identity or kept by the database: never written by a batch
};

enum class EditModeEnum { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };
enum class RowStatus { Unmodified, Modified, New, Deleted };
enum class SearchDirection { adSearchForward = 1, adSearchBackward = -1 };

// Positions of AbsolutePosition when the cursor is off the rows.
constexpr long adPosUnknown = -1;
constexpr long adPosBOF = -2;
constexpr long adPosEOF = -3;

// A disconnected, client-side record set: rows with their original values and
// edit state, a cursor, sort, filter, find and bookmarks. Clones share the rows
// (a change through one is seen through the other) but keep their own cursor,
// sort and filter.
class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // ---- structure ----------------------------------------------------------
    // Appends a field (only while the record set has no rows). Returns its index.
    int appendField(const QString& name, ValueType type, bool readOnly = false);
    int FieldCount() const;
    const FieldInfo& field(int index) const;
    // Index of a field by name without regard to case; -1 when there is none.
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    QStringList fieldNames() const;

    // ---- provenance (set by the data layer) --------------------------------
    // The table a batch writes to and its identity column ("" when not updatable).
    QString sourceTable() const;
    QString keyField() const;
    void setSource(const QString& table, const QString& keyField);
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    // Re-reads the rows' values from where they came; set by the data layer.
    using Resyncer = std::function<bool(Recordset&)>;
    void setResyncer(Resyncer resyncer);

    // ---- cursor -------------------------------------------------------------
    bool BOF() const;
    bool EOF_() const;  // EOF is a macro of the C library
    long RecordCount() const;          // visible rows (filtered, not deleted)
    long AbsolutePosition() const;     // 1-based, or adPosBOF / adPosEOF
    bool setAbsolutePosition(long position);
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(long rows);

    // ---- values of the current row -------------------------------------------
    // Empty when there is no current row or no such field.
    Value value(const QString& name) const;
    Value value(int index) const;
    Value operator[](const QString& name) const { return value(name); }
    // Assigns (converting to the field's type); starts editing the row when
    // nothing is in progress. False when there is no current row, no such field,
    // the field or record set is read-only, or the value does not convert.
    bool setValue(const QString& name, const Value& value);
    bool setValue(int index, const Value& value);
    Value OriginalValue(const QString& name) const;

    // ---- editing --------------------------------------------------------------
    bool AddNew();
    bool Update();
    void CancelUpdate();
    // Marks the current row deleted (it leaves the visible rows).
    bool Delete();
    EditModeEnum EditMode() const;
    RowStatus Status() const;

    // Rows changed since they were read or last accepted (including deleted ones).
    bool hasPendingChanges() const;
    // Whether a row added is still to be sent (it has no key from the database yet).
    bool hasPendingAdditions() const;

    // ---- bookmarks, sort, filter, find -----------------------------------------
    using Bookmark = qint64;
    Bookmark bookmark() const;             // of the current row; -1 off the rows
    bool setBookmark(Bookmark bookmark);   // false when the row is gone or filtered out
    QString Sort() const;
    // "Start_Date ASC", "A, B DESC"; false (and nothing changed) on an unknown field.
    bool setSort(const QString& sort);
    QString Filter() const;
    // The criteria grammar of record set filters; "" clears. False (and nothing
    // changed) when the text does not parse or names an unknown field.
    bool setFilter(const QString& criteria);
    // Moves to the next row that meets one criterion ("Field op value"),
    // skipping `skip` rows from the start (the current row, or `start`).
    // Not found: EOF going forward, BOF going backward. False on a bad criterion.
    bool Find(const QString& criterion, long skip = 0,
              SearchDirection direction = SearchDirection::adSearchForward, Bookmark start = -1);

    RecordsetPtr Clone() const;
    // Re-reads the values of the rows from their source. False when there is none.
    bool Resync();

    // ---- fast row access for grids (visible rows in current order) -------------
    int visibleRowCount() const;
    Value valueAt(int visibleRow, int fieldIndex) const;
    Bookmark bookmarkAt(int visibleRow) const;
    // The first visible row whose field holds the whole number; -1 when none.
    Bookmark findKey(const QString& field, qint64 key) const;

    // ---- batch support for the data layer ---------------------------------------
    struct PendingRow {
        Bookmark bookmark;
        RowStatus status;
        std::vector<Value> values;
        std::vector<Value> original;
    };
    std::vector<PendingRow> pendingRows() const;
    // After a successful batch: stores identities of added rows, makes the current
    // values the original ones and drops deleted rows.
    void setValueByBookmark(Bookmark bookmark, int fieldIndex, const Value& value);
    void acceptChanges();
    // Takes the fields of another record set (this one has none yet): a data
    // layer that reads many results of one shape describes the fields once.
    void copyFieldsFrom(const Recordset& prototype);
    // Appends a fetched row as unmodified (values in field order).
    void appendFetchedRow(std::vector<Value> values);
    // Replaces the values (and originals) of a row, as a resync does.
    void refreshRow(Bookmark bookmark, std::vector<Value> values);

private:
    struct Shared;
    struct Cursor;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<Cursor> cursor_;
};

} // namespace osp

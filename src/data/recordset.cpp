/*
 * Keeps an in-memory table of rows in storage that a record set shares with its clones, while each
 * record set has its own cursor with its own sort, filter, position and staged edit. Storage holds
 * rows in ascending bookmark order and bumps a generation counter when rows are added, removed or
 * marked deleted. Methods that read or move through the cursor first call sync, which compares
 * that counter and rebuilds the cursor's index while keeping its place. Edits are staged in the
 * cursor by setValue or AddNew and written into the row by Update, and any move commits a staged
 * edit first. Batch code reads pendingRows, writes results back with setValueByBookmark or
 * refreshRow, and then calls acceptChanges to settle every status.
 */
#include "data/recordset.h"

#include "data/recordset_criteria.h"

#include <QHash>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace osp {

namespace {

// A stored row: values are what cursors show, and status tells a batch whether the row is to be
// inserted, updated or deleted.
struct Row {
    // Taken from Shared::nextId and never reused, so bookmarks also order rows by creation.
    Recordset::Bookmark id = 0;
    std::vector<Value> values;
    // Empty while the row holds what was read (or last accepted): the original
    // is then the values themselves, and a read costs no second copy of each row.
    std::vector<Value> original;
    // For an Unmodified row read from a fetch, this returns the current values because original is
    // empty.
    const std::vector<Value>& originalValues() const { return original.empty() ? values : original; }
    RowStatus status = RowStatus::Unmodified;
    // The cursor whose AddNew created the row and has not yet updated it; only
    // that cursor sees the row until then.
    const void* addingCursor = nullptr;
};

// field is a schema index that parseSort fills in from the name lookup.
struct SortKey {
    int field = -1;
    bool descending = false;
};

// One row of a cursor's visible index. The bookmark is kept beside the pointer
// so that a stale index can be checked against the storage before use.
struct Entry {
    // Compared with the storage in sync, since the row behind the pointer may have been removed
    // through a clone.
    Recordset::Bookmark id;
    Row* row;
};

// Reads "A, B DESC, [Start Date] ASC"; false on an unknown field or bad text.
bool parseSort(const QString& text, const std::function<int(const QString&)>& lookup, std::vector<SortKey>* out)
{
    // Keys are built in a local, so *out stays untouched on any failure. For example, "A, B DESC,
    // [Start Date] ASC" gives three keys with only the second descending, while "A,,B" or a
    // trailing comma fails on the empty part.
    std::vector<SortKey> keys;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString& rawPart : parts) {
        const QString part = rawPart.trimmed();
        if (part.isEmpty())
            return false;
        QString name;
        QString rest;
        // Brackets let a name contain spaces. Whatever follows the closing bracket is read as the
        // direction.
        if (part.startsWith(QLatin1Char('['))) {
            const int close = int(part.indexOf(QLatin1Char(']')));
            if (close < 0)
                return false;
            name = part.mid(1, close - 1).trimmed();
            rest = part.mid(close + 1).trimmed();
        } else {
            // Without brackets a part is a name plus at most one word, so "Start Date ASC" fails
            // as three words and "Start Date" fails because "Date" is not a direction.
            const QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.size() > 2)
                return false;
            // The part is non-empty after trimming, so there is at least one word.
            name = words.at(0);
            rest = words.size() > 1 ? words.at(1) : QString();
        }
        SortKey key;
        key.field = lookup(name);
        if (key.field < 0)
            return false;
        // The direction is case-insensitive, and a missing one means ascending.
        if (rest.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
            key.descending = true;
        else if (!rest.isEmpty() && rest.compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0)
            return false;
        keys.push_back(key);
    }
    *out = std::move(keys);
    return true;
}

std::vector<Value> fittedValues(std::vector<Value> values, const std::vector<FieldInfo>& fields)
{
    // Pads a short row with nulls and drops extra trailing values, so the row holds exactly one
    // value per field.
    values.resize(fields.size(), Value::null());
    for (size_t i = 0; i < values.size(); ++i) {
        // An empty value is stored as null, so a stored row never holds an empty one.
        if (values[i].isEmpty()) {
            values[i] = Value::null();
            continue;
        }
        if (values[i].type() == fields[i].type || values[i].isNull())
            continue; // already what the field holds
        // Keep what does not convert rather than lose it: a driver may hand a
        // column over in a form of its own.
        bool ok = false;
        // If the conversion fails, the driver's value stays as it was.
        Value converted = values[i].convertedTo(fields[i].type, &ok);
        if (ok)
            values[i] = std::move(converted);
    }
    return values;
}

} // namespace

// Row storage and schema that a record set and its clones reach through one shared_ptr, so a
// change made by any of them is seen by all.
struct Recordset::Shared {
    std::vector<FieldInfo> fields;
    QHash<QString, int> fieldByName; // case-folded name -> index
    // Names exactly as the fields were added -> index: callers mostly spell a
    // name as the schema does, and a hit needs no folding and no insert (an
    // insert would copy the asked names a fetched record set shares).
    QHash<QString, int> fieldByExactName;
    // Names as callers spell them -> index (or -1): most lookups repeat one
    // spelling, and folding the case of each asked name costs an allocation.
    mutable QHash<QString, int> fieldByAskedName;
    std::vector<std::unique_ptr<Row>> rows; // creation order, so ascending bookmarks
    // Starts at 1, so -1 can mean "no bookmark" throughout.
    Bookmark nextId = 1;
    // Bumped whenever rows are added, removed or deleted, so that every cursor
    // knows its index is stale.
    quint64 generation = 0;
    QString table;
    QString keyField;
    bool readOnly = false;
    Resyncer resyncer;

    // Binary search that relies on rows staying in ascending id. Removal and acceptChanges both
    // keep that order. Returns nullptr for a bookmark whose row is gone.
    Row* find(Bookmark id) const
    {
        auto it = std::lower_bound(rows.begin(), rows.end(), id,
                                   [](const std::unique_ptr<Row>& r, Bookmark b) { return r->id < b; });
        return it != rows.end() && (*it)->id == id ? it->get() : nullptr;
    }

    // An unknown bookmark is ignored.
    void remove(Bookmark id)
    {
        auto it = std::lower_bound(rows.begin(), rows.end(), id,
                                   [](const std::unique_ptr<Row>& r, Bookmark b) { return r->id < b; });
        if (it != rows.end() && (*it)->id == id)
            rows.erase(it);
    }

    // Does not bump the generation; each caller does that itself.
    Row* append(std::vector<Value> values, RowStatus status)
    {
        auto row = std::make_unique<Row>();
        row->id = nextId++;
        row->values = std::move(values);
        if (status == RowStatus::New)
            row->original.assign(fields.size(), Value::null());
        row->status = status;
        rows.push_back(std::move(row));
        return rows.back().get();
    }
};

struct Recordset::Cursor {
    std::vector<Entry> index; // visible rows in the cursor's order
    // Maps a bookmark to its place in the index. positionOf rebuilds it lazily, so any code that
    // reorders or edits the index must clear positionsValid.
    std::unordered_map<Bookmark, int> positions;
    bool positionsValid = false;
    // The storage generation this index last matched; sync does nothing while the two are equal.
    quint64 seenGeneration = 0;

    // pos: -1 before the first row (BOF), index.size() after the last (EOF).
    // When `detached` the current row has been deleted: pos is then the place of
    // the row that followed it.
    int pos = 0;
    bool detached = false;
    Bookmark detachedId = -1;

    QString sortText;
    std::vector<SortKey> sortKeys;
    QString filterText;
    RecordCriteria filter;

    // editValues holds a full copy of the row while editMode is not adEditNone, and editRow names
    // that row. beforeAddId and beforeAddPos record where AddNew left from, so CancelUpdate can
    // return there.
    EditModeEnum editMode = EditModeEnum::adEditNone;
    Bookmark editRow = -1;
    std::vector<Value> editValues;
    Bookmark beforeAddId = -1;
    int beforeAddPos = 0;

    int size() const { return int(index.size()); }
    bool onRow() const { return !detached && pos >= 0 && pos < size(); }
    Row* currentRow() const { return onRow() ? index[size_t(pos)].row : nullptr; }
    // Hides a row that another cursor is still adding.
    bool sees(const Row& row) const { return row.addingCursor == nullptr || row.addingCursor == this; }

    // Costs one pass over the index after each invalidation, then a hash lookup. Returns -1 for a
    // bookmark this cursor does not show.
    int positionOf(Bookmark id)
    {
        if (!positionsValid) {
            positions.clear();
            positions.reserve(index.size());
            for (size_t i = 0; i < index.size(); ++i)
                positions.emplace(index[i].id, int(i));
            positionsValid = true;
        }
        auto it = positions.find(id);
        return it == positions.end() ? -1 : it->second;
    }

    void sortIndex()
    {
        auto less = [this](const Entry& a, const Entry& b) {
            for (const SortKey& key : sortKeys) {
                const size_t f = size_t(key.field);
                // Compares the stored values, so a staged edit does not move its row until it has
                // been updated and the cursor is sorted again.
                int c = Value::compare(a.row->values[f], b.row->values[f]);
                if (key.descending)
                    c = -c;
                if (c != 0)
                    return c < 0;
            }
            return a.id < b.id; // ties keep the order the rows were made in
        };
        std::sort(index.begin(), index.end(), less);
        positionsValid = false;
    }

    // Every row that meets the filter, in the cursor's sort.
    void rebuild(const Shared& shared)
    {
        // Unlike sync, this re-applies the filter to every row and drops any cursor position
        // meaning. Callers set pos afterwards.
        index.clear();
        for (const auto& row : shared.rows) {
            if (row->status != RowStatus::Deleted && sees(*row) && filter.matches(row->values))
                index.push_back(Entry{row->id, row.get()});
        }
        sortIndex();
    }

    // Brings the index up to date after rows were added, removed or deleted
    // (possibly through a clone). Rows keep their places; rows the index did not
    // hold and that meet the filter come at the end, as added rows do.
    void sync(const Shared& shared)
    {
        // Rows edited in place leave the generation unchanged, so a changed value neither re-sorts
        // nor re-filters the index.
        if (seenGeneration == shared.generation)
            return;
        const bool wasEmpty = index.empty();
        const bool wasBOF = !detached && pos < 0;
        const bool wasEOF = !detached && pos >= size();
        // Recorded before the index is replaced, because onRow and pos refer to the old index.
        const Bookmark currentId = detached ? detachedId : (onRow() ? index[size_t(pos)].id : Bookmark(-1));

        std::vector<Entry> fresh;
        fresh.reserve(index.size());
        std::unordered_set<Bookmark> held;
        // Where the old positions went: the first surviving entry at or after each.
        std::vector<int> nextSurvivor(index.size() + 1, -1);
        std::vector<int> newPlace(index.size(), -1);
        // Rows the index already held keep their order, and the filter and sort are not checked
        // for them again.
        for (size_t i = 0; i < index.size(); ++i) {
            Row* row = shared.find(index[i].id);
            if (row && row->status != RowStatus::Deleted && sees(*row)) {
                newPlace[i] = int(fresh.size());
                fresh.push_back(Entry{row->id, row});
                held.insert(row->id);
            }
        }
        // Rows new to this cursor come after the old ones, in bookmark order.
        for (const auto& row : shared.rows) {
            if (!held.count(row->id) && row->status != RowStatus::Deleted && sees(*row)
                && filter.matches(row->values))
                fresh.push_back(Entry{row->id, row.get()});
        }
        // Example: old index [A,B,C,D] with B gone gives newPlace [0,-1,1,2] and nextSurvivor
        // [0,1,1,2,3]. A cursor that was on B (pos 1) becomes detached with pos nextSurvivor[2] =
        // 1, which is C.
        int following = int(fresh.size());
        for (int i = int(index.size()) - 1; i >= 0; --i) {
            if (newPlace[size_t(i)] >= 0)
                following = newPlace[size_t(i)];
            nextSurvivor[size_t(i)] = following;
        }
        nextSurvivor[index.size()] = int(fresh.size());
        const int oldPos = pos;
        const int oldSize = size();
        index = std::move(fresh);
        positionsValid = false;
        seenGeneration = shared.generation;

        // An empty index had pos 0, so the cursor lands on the first new row if any appeared.
        if (wasEmpty && !detached) {
            pos = 0;
            return;
        }
        if (wasBOF) {
            pos = -1;
            return;
        }
        // Staying at EOF means pos follows the new size, including any rows that were appended.
        if (wasEOF) {
            pos = size();
            return;
        }
        if (!detached) {
            const int place = positionOf(currentId);
            if (place >= 0) {
                pos = place;
                return;
            }
            // The current row went through a clone: it stays current as a deleted row.
            detached = true;
            detachedId = currentId;
            pos = nextSurvivor[size_t(std::clamp(oldPos + 1, 0, oldSize))];
            return;
        }
        // A detached pos named the row after the deleted one in the old index, and nextSurvivor
        // maps it to that row's new place or the next surviving one.
        pos = nextSurvivor[size_t(std::clamp(oldPos, 0, oldSize))];
    }
};

Recordset::Recordset() : shared_(std::make_shared<Shared>()), cursor_(std::make_unique<Cursor>()) {}

// Other cursors still hold stale indexes, so the generation is bumped for them.
Recordset::~Recordset()
{
    // A row being added and never updated is dropped with its cursor.
    if (cursor_ && cursor_->editMode == EditModeEnum::adEditAdd) {
        shared_->remove(cursor_->editRow);
        ++shared_->generation;
    }
}

// ---- structure ----------------------------------------------------------------

int Recordset::appendField(const QString& name, ValueType type, bool readOnly)
{
    // The schema can only grow while storage is empty, since existing rows would lack a value for
    // the new field. Blank names and names hasField already answers for are refused with -1.
    if (!shared_->rows.empty() || name.trimmed().isEmpty() || hasField(name))
        return -1;
    shared_->fields.push_back(FieldInfo{name, type, readOnly});
    const int index = int(shared_->fields.size()) - 1;
    shared_->fieldByName.insert(name.toCaseFolded(), index);
    // A name with outer spaces is kept out of the exact map because lookups of it go through
    // trimming anyway.
    if (name == name.trimmed())
        shared_->fieldByExactName.insert(name, index);
    // Cached misses (-1) could now be wrong, so the asked-name cache is dropped.
    shared_->fieldByAskedName.clear();
    return index;
}

int Recordset::FieldCount() const
{
    return int(shared_->fields.size());
}

const FieldInfo& Recordset::field(int index) const
{
    // An out-of-range index gets a shared default FieldInfo rather than failing.
    static const FieldInfo none;
    if (index < 0 || index >= FieldCount())
        return none;
    return shared_->fields[size_t(index)];
}

Recordset::Bookmark Recordset::findKey(const QString& field, qint64 key) const
{
    // Scans the visible rows in this cursor's order and compares as doubles, so a staged edit's
    // value counts. Returns the first match, or -1 for an unknown field or no match.
    const int index = fieldIndex(field);
    if (index < 0)
        return -1;
    for (int r = 0; r < visibleRowCount(); ++r)
        if (valueAt(r, index).toDouble() == double(key))
            return bookmarkAt(r);
    return -1;
}

int Recordset::fieldIndex(const QString& name) const
{
    // Tried in order of cost: the exact spelling, then a remembered spelling, and only then
    // trimming and case folding.
    const auto exact = shared_->fieldByExactName.constFind(name);
    if (exact != shared_->fieldByExactName.constEnd())
        return exact.value();
    const auto known = shared_->fieldByAskedName.constFind(name);
    if (known != shared_->fieldByAskedName.constEnd())
        return known.value();
    const int index = shared_->fieldByName.value(name.trimmed().toCaseFolded(), -1);
    // Misses are cached as -1 too. The map is mutable so this const lookup can fill it.
    shared_->fieldByAskedName.insert(name, index);
    return index;
}

QStringList Recordset::fieldNames() const
{
    QStringList names;
    for (const FieldInfo& f : shared_->fields)
        names << f.name;
    return names;
}

// ---- provenance ---------------------------------------------------------------

QString Recordset::sourceTable() const
{
    return shared_->table;
}

QString Recordset::keyField() const
{
    return shared_->keyField;
}

// Kept in shared storage, so clones report the same source.
void Recordset::setSource(const QString& table, const QString& keyField)
{
    shared_->table = table;
    shared_->keyField = keyField;
}

bool Recordset::isReadOnly() const
{
    return shared_->readOnly;
}

void Recordset::setReadOnly(bool readOnly)
{
    // Shared too: making one record set read-only also blocks edits through every clone.
    shared_->readOnly = readOnly;
}

void Recordset::setResyncer(Resyncer resyncer)
{
    shared_->resyncer = std::move(resyncer);
}

// ---- cursor -------------------------------------------------------------------

bool Recordset::BOF() const
{
    cursor_->sync(*shared_);
    // A detached cursor sits on a deleted row, which is neither BOF nor EOF. An empty index counts
    // as both.
    if (cursor_->detached)
        return false;
    return cursor_->index.empty() || cursor_->pos < 0;
}

bool Recordset::EOF_() const
{
    cursor_->sync(*shared_);
    if (cursor_->detached)
        return false;
    return cursor_->index.empty() || cursor_->pos >= cursor_->size();
}

long Recordset::RecordCount() const
{
    cursor_->sync(*shared_);
    return long(cursor_->index.size());
}

long Recordset::AbsolutePosition() const
{
    Cursor& c = *cursor_;
    c.sync(*shared_);
    // The position is 1-based, so pos 0 reports 1. A cursor on a deleted row has no number.
    if (c.detached || c.index.empty())
        return adPosUnknown;
    if (c.pos < 0)
        return adPosBOF;
    if (c.pos >= c.size())
        return adPosEOF;
    return long(c.pos) + 1;
}

// Leaving a row with an edit in progress keeps the edit, as the record set
// does when it is moved.
static void commitBeforeMove(Recordset& rs)
{
    // The result of Update is ignored. A failed update still clears the staged edit, so the move
    // goes ahead either way.
    if (rs.EditMode() != EditModeEnum::adEditNone)
        rs.Update();
}

bool Recordset::setAbsolutePosition(long position)
{
    cursor_->sync(*shared_);
    // The range is checked before committing, so a refused position leaves any staged edit in
    // place.
    if (position < 1 || position > long(cursor_->index.size()))
        return false;
    commitBeforeMove(*this);
    cursor_->detached = false;
    cursor_->pos = int(position - 1);
    return true;
}

void Recordset::MoveFirst()
{
    cursor_->sync(*shared_);
    commitBeforeMove(*this);
    cursor_->detached = false;
    // On an empty index pos 0 equals the size, which reads as EOF.
    cursor_->pos = 0;
}

void Recordset::MoveLast()
{
    cursor_->sync(*shared_);
    commitBeforeMove(*this);
    cursor_->detached = false;
    // On an empty index this gives -1, which reads as BOF.
    cursor_->pos = cursor_->size() - 1;
}

void Recordset::MoveNext()
{
    Move(1);
}

void Recordset::MovePrevious()
{
    Move(-1);
}

void Recordset::Move(long rows)
{
    Cursor& c = *cursor_;
    c.sync(*shared_);
    commitBeforeMove(*this);
    // Example when detached: the row at place 3 was deleted, so pos 3 holds the old fourth row.
    // MoveNext gives target 3, that same row, and MovePrevious gives target 2, the row before the
    // deleted one.
    long target = c.pos;
    if (c.detached) {
        // pos already names the row after the deleted one.
        target = rows > 0 ? c.pos + rows - 1 : c.pos + rows;
    } else {
        target = c.pos + rows;
    }
    c.detached = false;
    // Moving past either end stops at BOF (-1) or EOF (size) rather than wrapping.
    c.pos = int(std::clamp<long>(target, -1, long(c.size())));
}

// ---- values -------------------------------------------------------------------

Value Recordset::value(const QString& name) const
{
    return value(fieldIndex(name));
}

Value Recordset::value(int index) const
{
    Cursor& c = *cursor_;
    c.sync(*shared_);
    const Row* row = c.currentRow();
    if (!row || index < 0 || index >= FieldCount())
        return Value();
    // While this row is being edited, readers see the staged values rather than the stored ones.
    if (c.editMode != EditModeEnum::adEditNone && c.editRow == row->id)
        return c.editValues[size_t(index)];
    return row->values[size_t(index)];
}

bool Recordset::setValue(const QString& name, const Value& value)
{
    return setValue(fieldIndex(name), value);
}

bool Recordset::setValue(int index, const Value& value)
{
    Cursor& c = *cursor_;
    c.sync(*shared_);
    // Refused for a read-only record set, an unknown field, a read-only field or no current row,
    // and no edit is started.
    if (shared_->readOnly || index < 0 || index >= FieldCount() || shared_->fields[size_t(index)].readOnly)
        return false;
    const Row* row = c.currentRow();
    if (!row)
        return false;
    Value converted = Value::null();
    // An empty or null value always becomes null. Anything else must convert to the field's type,
    // or nothing is staged.
    if (!value.isEmptyOrNull()) {
        bool ok = false;
        converted = value.convertedTo(shared_->fields[size_t(index)].type, &ok);
        if (!ok)
            return false;
    }
    // An edit staged for a different row is committed before this one begins.
    if (c.editMode != EditModeEnum::adEditNone && c.editRow != row->id)
        Update();
    if (c.editMode == EditModeEnum::adEditNone) {
        c.editMode = EditModeEnum::adEditInProgress;
        c.editRow = row->id;
        // The edit starts from a copy of the whole row, so later setValue calls change only their
        // own field.
        c.editValues = row->values;
    }
    c.editValues[size_t(index)] = std::move(converted);
    return true;
}

Value Recordset::OriginalValue(const QString& name) const
{
    Cursor& c = *cursor_;
    c.sync(*shared_);
    const int index = fieldIndex(name);
    const Row* row = c.currentRow();
    if (!row || index < 0)
        return Value();
    // Before any update this returns the current values, since original is then empty.
    return row->originalValues()[size_t(index)];
}

// ---- editing ------------------------------------------------------------------

bool Recordset::AddNew()
{
    Cursor& c = *cursor_;
    c.sync(*shared_);
    if (shared_->readOnly)
        return false;
    commitBeforeMove(*this);
    // Saved for CancelUpdate. The bookmark is kept because positions may shift, and the place is
    // the fallback when there is no row to name.
    c.beforeAddId = c.onRow() ? c.index[size_t(c.pos)].id : Bookmark(-1);
    // When detached, pos already names the row after the deleted one.
    c.beforeAddPos = c.detached ? c.pos : std::clamp(c.pos, -1, c.size());

    // Appended with the highest bookmark and placed last in this cursor's index whatever the sort,
    // as sync does for added rows.
    Row* row = shared_->append(std::vector<Value>(shared_->fields.size(), Value::null()), RowStatus::New);
    row->addingCursor = &c;
    c.index.push_back(Entry{row->id, row});
    c.positionsValid = false;
    c.pos = c.size() - 1;
    c.detached = false;
    c.editMode = EditModeEnum::adEditAdd;
    c.editRow = row->id;
    c.editValues = row->values;
    // This cursor's index already holds the row, so it marks the new generation as seen. Other
    // cursors rebuild but skip the row through sees.
    c.seenGeneration = ++shared_->generation;
    return true;
}

bool Recordset::Update()
{
    Cursor& c = *cursor_;
    c.sync(*shared_);
    // With nothing staged, this succeeds only when the cursor is on a row.
    if (c.editMode == EditModeEnum::adEditNone)
        return c.onRow();
    const EditModeEnum mode = c.editMode;
    Row* row = shared_->find(c.editRow);
    // The edit state is cleared before the checks, so an update that fails also drops the staged
    // values.
    c.editMode = EditModeEnum::adEditNone;
    c.editRow = -1;
    std::vector<Value> values = std::move(c.editValues);
    c.editValues.clear();
    if (!row || row->status == RowStatus::Deleted)
        return false;
    // Only the first change keeps the values as read, so original always holds the database's
    // values and not an earlier edit.
    if (row->original.empty())
        row->original = std::move(row->values);
    row->values = std::move(values);
    if (mode == EditModeEnum::adEditAdd) {
        row->addingCursor = nullptr;
        // Other cursors may show the row now.
        c.seenGeneration = ++shared_->generation;
    } else if (row->status != RowStatus::New) {
        bool changed = false;
        // Example: changing a field and then setting it back to its original value makes the row
        // Unmodified again.
        for (size_t i = 0; i < row->values.size() && !changed; ++i)
            changed = !(row->values[i] == row->original[i]);
        row->status = changed ? RowStatus::Modified : RowStatus::Unmodified;
    }
    return true;
}

void Recordset::CancelUpdate()
{
    Cursor& c = *cursor_;
    c.sync(*shared_);
    const EditModeEnum mode = c.editMode;
    const Bookmark id = c.editRow;
    c.editMode = EditModeEnum::adEditNone;
    c.editRow = -1;
    c.editValues.clear();
    // An ordinary edit is just dropped, and the stored row never saw it.
    if (mode != EditModeEnum::adEditAdd)
        return;
    // The added row disappears and the cursor returns to where it was.
    const int place = c.positionOf(id);
    // The row may be gone from the index already if it was deleted first, so erasing is
    // conditional.
    if (place >= 0)
        c.index.erase(c.index.begin() + place);
    c.positionsValid = false;
    shared_->remove(id);
    c.seenGeneration = ++shared_->generation;
    c.detached = false;
    // Returns to the row left by AddNew through its bookmark if that row is still shown. Otherwise
    // it goes to the saved place clamped to the index: a saved place of 5 in an index that now
    // holds 3 rows gives 3, which is EOF.
    const int before = c.beforeAddId >= 0 ? c.positionOf(c.beforeAddId) : -1;
    c.pos = before >= 0 ? before : std::clamp(c.beforeAddPos, -1, c.size());
}

bool Recordset::Delete()
{
    Cursor& c = *cursor_;
    c.sync(*shared_);
    if (shared_->readOnly)
        return false;
    Row* row = c.currentRow();
    if (!row)
        return false;
    const Bookmark id = row->id;
    // Checked before the edit state is cleared below.
    const bool adding = c.editMode == EditModeEnum::adEditAdd && c.editRow == id;
    c.editMode = EditModeEnum::adEditNone;
    c.editRow = -1;
    c.editValues.clear();
    // pos is left as it was, so it now names the following row. Deleting B from [A,B,C] leaves pos
    // 1 on C while Status reports Deleted.
    c.index.erase(c.index.begin() + c.pos);
    c.positionsValid = false;
    c.detached = true;
    c.detachedId = id;
    // A row the database never had leaves no trace; any other waits for the batch.
    if (adding || row->status == RowStatus::New)
        shared_->remove(id);
    else
        row->status = RowStatus::Deleted;
    // The index was updated here by hand, so only other cursors need to rebuild.
    c.seenGeneration = ++shared_->generation;
    return true;
}

EditModeEnum Recordset::EditMode() const
{
    return cursor_->editMode;
}

RowStatus Recordset::Status() const
{
    Cursor& c = *cursor_;
    c.sync(*shared_);
    // While detached the current row is the deleted one, even though it has left the index.
    if (c.detached)
        return RowStatus::Deleted;
    const Row* row = c.currentRow();
    return row ? row->status : RowStatus::Unmodified;
}

bool Recordset::hasPendingChanges() const
{
    // A row another cursor is still adding is not yet a change a batch can send.
    return std::any_of(shared_->rows.begin(), shared_->rows.end(), [](const std::unique_ptr<Row>& row) {
        return row->addingCursor == nullptr && row->status != RowStatus::Unmodified;
    });
}

bool Recordset::hasPendingAdditions() const
{
    return std::any_of(shared_->rows.begin(), shared_->rows.end(), [](const std::unique_ptr<Row>& row) {
        return row->addingCursor == nullptr && row->status == RowStatus::New;
    });
}

// ---- bookmarks, sort, filter, find ----------------------------------------------

Recordset::Bookmark Recordset::bookmark() const
{
    cursor_->sync(*shared_);
    const Row* row = cursor_->currentRow();
    return row ? row->id : Bookmark(-1);
}

bool Recordset::setBookmark(Bookmark bookmark)
{
    Cursor& c = *cursor_;
    c.sync(*shared_);
    // Checked before committing, so a bookmark that is not shown leaves the staged edit alone. The
    // place is looked up again after the commit, which runs in between.
    if (c.positionOf(bookmark) < 0)
        return false;
    commitBeforeMove(*this);
    const int place = c.positionOf(bookmark);
    if (place < 0)
        return false;
    c.detached = false;
    c.pos = place;
    return true;
}

QString Recordset::Sort() const
{
    return cursor_->sortText;
}

bool Recordset::setSort(const QString& sort)
{
    Cursor& c = *cursor_;
    c.sync(*shared_);
    std::vector<SortKey> keys;
    // Blank text clears the keys, which leaves rows in bookmark order through the tie-break in
    // sortIndex.
    if (!sort.trimmed().isEmpty()
        && !parseSort(sort, [this](const QString& name) { return fieldIndex(name); }, &keys))
        return false;
    commitBeforeMove(*this);
    c.sortText = sort;
    c.sortKeys = std::move(keys);
    c.sortIndex();
    c.detached = false;
    // Sorting moves the cursor to the first row rather than keeping the old one current.
    c.pos = 0;
    return true;
}

QString Recordset::Filter() const
{
    return cursor_->filterText;
}

bool Recordset::setFilter(const QString& criteria)
{
    Cursor& c = *cursor_;
    c.sync(*shared_);
    RecordCriteria parsed;
    if (!RecordCriteria::parse(criteria, shared_->fields, false, &parsed))
        return false;
    commitBeforeMove(*this);
    // A criterion that parses to nothing is remembered as no filter at all.
    c.filterText = parsed.isEmpty() ? QString() : criteria;
    c.filter = parsed;
    // Rebuilding re-applies the filter to every stored row, including rows sync only appended.
    c.rebuild(*shared_);
    c.detached = false;
    c.pos = 0;
    return true;
}

bool Recordset::Find(const QString& criterion, long skip, SearchDirection direction, Bookmark start)
{
    Cursor& c = *cursor_;
    c.sync(*shared_);
    RecordCriteria parsed;
    // false comes only from a negative skip, an unparsable criterion or a start bookmark this
    // cursor does not show. A search that finds nothing still returns true, with the cursor at EOF
    // or BOF.
    if (skip < 0 || !RecordCriteria::parse(criterion, shared_->fields, true, &parsed))
        return false;
    if (start >= 0 && c.positionOf(start) < 0)
        return false;
    commitBeforeMove(*this);
    const bool forward = direction != SearchDirection::adSearchBackward;
    long from = 0;
    if (start >= 0)
        from = c.positionOf(start);
    else if (c.detached)
        from = forward ? c.pos : c.pos - 1;
    else
        from = c.pos;
    c.detached = false;
    if (forward) {
        // Example: from pos 2 with skip 1, a forward search checks place 3 onward, and a backward
        // search checks place 1 downward.
        for (long i = std::max(0L, from + skip); i < long(c.size()); ++i) {
            // Matches stored values. Any staged edit was committed above, so stored values are
            // current.
            if (parsed.matches(c.index[size_t(i)].row->values)) {
                c.pos = int(i);
                return true;
            }
        }
        c.pos = c.size();
    } else {
        for (long i = std::min(long(c.size()) - 1, from - skip); i >= 0; --i) {
            if (parsed.matches(c.index[size_t(i)].row->values)) {
                c.pos = int(i);
                return true;
            }
        }
        c.pos = -1;
    }
    return true;
}

RecordsetPtr Recordset::Clone() const
{
    auto clone = std::make_shared<Recordset>();
    clone->shared_ = shared_;
    Cursor& c = *clone->cursor_;
    // The clone's cursor starts with no sort or filter, so it shows every row in bookmark order
    // except rows another cursor is still adding.
    c.rebuild(*shared_);
    // The index was just built from the current storage, so the first sync has nothing to do.
    c.seenGeneration = shared_->generation;
    c.pos = 0;
    return clone;
}

bool Recordset::Resync()
{
    cursor_->sync(*shared_);
    // Without a resyncer nothing is committed and the call fails.
    if (!shared_->resyncer)
        return false;
    commitBeforeMove(*this);
    // The resyncer is whatever the record set's owner set (setResyncer is open to
    // any caller, a host's code included), so a throw is caught here and reads as
    // a resync that did not happen.
    try {
        const Resyncer resyncer = shared_->resyncer; // the call may replace it
        return resyncer(*this);
    } catch (...) {
        return false;
    }
}

// ---- fast row access -------------------------------------------------------------

int Recordset::visibleRowCount() const
{
    cursor_->sync(*shared_);
    return cursor_->size();
}

// Reads by place in this cursor's order without moving the cursor. Out-of-range input gives an
// empty Value.
Value Recordset::valueAt(int visibleRow, int fieldIndex) const
{
    Cursor& c = *cursor_;
    c.sync(*shared_);
    if (visibleRow < 0 || visibleRow >= c.size() || fieldIndex < 0 || fieldIndex >= FieldCount())
        return Value();
    const Row* row = c.index[size_t(visibleRow)].row;
    if (c.editMode != EditModeEnum::adEditNone && c.editRow == row->id)
        return c.editValues[size_t(fieldIndex)];
    return row->values[size_t(fieldIndex)];
}

Recordset::Bookmark Recordset::bookmarkAt(int visibleRow) const
{
    cursor_->sync(*shared_);
    if (visibleRow < 0 || visibleRow >= cursor_->size())
        return -1;
    return cursor_->index[size_t(visibleRow)].id;
}

// ---- batch support ----------------------------------------------------------------

std::vector<Recordset::PendingRow> Recordset::pendingRows() const
{
    std::vector<PendingRow> pending;
    for (const auto& row : shared_->rows) {
        // Rows still being added by a cursor are left out until their Update. Deleted rows still
        // carry their values.
        if (row->addingCursor == nullptr && row->status != RowStatus::Unmodified)
            pending.push_back(PendingRow{row->id, row->status, row->values, row->originalValues()});
    }
    return pending;
}

void Recordset::setValueByBookmark(Bookmark bookmark, int fieldIndex, const Value& value)
{
    // Writes straight into storage by bookmark without bumping the generation, so no cursor
    // rebuilds or re-sorts because of it.
    Row* row = shared_->find(bookmark);
    if (!row || fieldIndex < 0 || fieldIndex >= FieldCount())
        return;
    bool ok = false;
    // An empty or null value becomes null; any other value is converted to the field's type.
    Value converted = value.isEmptyOrNull() ? Value::null()
                                            : value.convertedTo(shared_->fields[size_t(fieldIndex)].type, &ok);
    row->values[size_t(fieldIndex)] = converted;
    // An unmodified row must not look changed because of a read-back.
    if (row->status == RowStatus::Unmodified && !row->original.empty())
        row->original[size_t(fieldIndex)] = converted;
    Cursor& c = *cursor_;
    // Keeps a staged edit of the same row in step, so a later Update does not write the old value
    // back.
    if (c.editMode != EditModeEnum::adEditNone && c.editRow == bookmark)
        c.editValues[size_t(fieldIndex)] = converted;
}

void Recordset::acceptChanges()
{
    auto& rows = shared_->rows;
    // remove_if keeps the remaining rows in order, so find's binary search still holds.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const std::unique_ptr<Row>& row) {
                                  return row->addingCursor == nullptr && row->status == RowStatus::Deleted;
                              }),
               rows.end());
    for (auto& row : rows) {
        // A row still being added keeps its New status and all-null original until its cursor
        // updates or cancels it.
        if (row->addingCursor != nullptr)
            continue;
        row->original = {};
        row->status = RowStatus::Unmodified;
    }
    // Deleted rows left storage, so every cursor must rebuild.
    ++shared_->generation;
}

void Recordset::copyFieldsFrom(const Recordset& prototype)
{
    // Works only on an empty record set with no schema; otherwise it does nothing.
    if (!shared_->rows.empty() || !shared_->fields.empty())
        return;
    shared_->fields = prototype.shared_->fields;
    shared_->fieldByName = prototype.shared_->fieldByName;
    shared_->fieldByExactName = prototype.shared_->fieldByExactName;
    shared_->fieldByAskedName = prototype.shared_->fieldByAskedName;
}

// Stored as Unmodified with an empty original, so the fetched values double as the original
// values.
void Recordset::appendFetchedRow(std::vector<Value> values)
{
    shared_->append(fittedValues(std::move(values), shared_->fields), RowStatus::Unmodified);
    ++shared_->generation;
}

void Recordset::refreshRow(Bookmark bookmark, std::vector<Value> values)
{
    Row* row = shared_->find(bookmark);
    if (!row)
        return;
    // Fitted to the schema like a fetched row.
    row->values = fittedValues(std::move(values), shared_->fields);
    // Re-reading drops a pending change of values; a pending delete or insert stays.
    if (row->status == RowStatus::Modified)
        row->status = RowStatus::Unmodified;
    // A New or Deleted row keeps its pending action, with the values just read as its original.
    if (row->status == RowStatus::Unmodified)
        row->original = {};
    else
        row->original = row->values;
}

} // namespace osp

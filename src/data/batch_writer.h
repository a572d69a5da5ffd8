#pragma once

#include "data/cls_server_exe_impl.h"
#include "data/schema_catalog.h"

#include <vector>

namespace osp {

// Sends a record set's pending rows to its table with a number of statements
// that does not grow with the number of rows: deletes by key lists, updates
// grouped by the columns they change (each row checked against what was read),
// inserts from one row source (a JSON value on SQLite, an array per column on
// PostgreSQL). The statements are planned first, run by the caller (together
// with other writers' on PostgreSQL), then each is checked. Values the
// database fills in are read back and applied only once the caller's
// transaction has committed.
class BatchWriter {
public:
    BatchWriter(ClsServerExe::Impl& server, Recordset& rs, const TableDef& table, const QString& keyName);
    // Works out the statements for the pending rows without running them. False
    // (lastError says why) for a row that cannot be written.
    bool plan(const std::vector<Recordset::PendingRow>& pending);
    // The planned statements, in the order they must run.
    const std::vector<ClsServerExe::Impl::Read>& statements() const { return statements_; }
    // Checks what each planned statement did (`ran`, in the same order) and keeps
    // the values to read back. False (lastError says why) on a conflict.
    bool check(std::vector<ClsServerExe::Impl::Rows>& ran);
    void applyReadBacks();

private:
    // False (lastError says which column) for a text with a NUL or longer than its column.
    bool textsFit(const Recordset::PendingRow& row);
    void planDeletes(const std::vector<const Recordset::PendingRow*>& rows);
    void planUpdates(const std::vector<const Recordset::PendingRow*>& rows);
    void planInserts(const std::vector<const Recordset::PendingRow*>& rows);
    // Reads a RETURNING result; rows come back matched to `bookmarks` by key order.
    bool collectReturned(ClsServerExe::Impl::Rows& ran, const std::vector<Recordset::Bookmark>& bookmarks, bool matchByKey,
                         const std::vector<Value>& keys);
    int rowsPerStatement(int parametersPerRow) const;
    // The rows of one statement with their bound values: a key list, a derived
    // table with columns column1.., or a row query for an INSERT.
    enum class SourceShape { KeyList, Table, Select };
    struct RowSource {
        QString sql;
        QList<QVariant> bound;
    };
    struct SourceColumn {
        ColumnKind kind;
        int length;
    };
    RowSource rowSource(const std::vector<QList<QVariant>>& rows, const std::vector<SourceColumn>& columns, SourceShape shape) const;

    ClsServerExe::Impl& server_;
    Recordset& rs_;
    const TableDef& table_;
    QString keyName_;
    int keyIndex_;
    std::vector<const ColumnDef*> columnOf_;  // per record-set field: the column it writes, or none
    // What a planned statement must have done: removed `removed` rows, or given
    // back one row per bookmark (matched by key, or in the order listed).
    struct Expected {
        int removed = -1;
        std::vector<Recordset::Bookmark> bookmarks;
        bool matchByKey = false;
        std::vector<Value> keys;
    };
    std::vector<ClsServerExe::Impl::Read> statements_;
    std::vector<Expected> expected_;
    struct ReadBack {
        Recordset::Bookmark bookmark;
        std::vector<std::pair<int, Value>> values;
    };
    std::vector<ReadBack> readBacks_;
};

} // namespace osp

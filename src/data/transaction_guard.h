#pragma once

#include "data/cls_server_exe.h"

#include <QString>
#include <optional>

namespace osp {

// Opens a transaction (nested, a savepoint, or no statement at all inside an
// all-or-nothing one) and rolls it back when the scope ends without commit().
class TransactionGuard {
public:
    explicit TransactionGuard(ClsServerExe& server) : server_(server), open_(server.BeginTrans().ok()) {}
    enum class Kind { Ordinary, AllOrNothing, Savepoint };
    TransactionGuard(ClsServerExe& server, Kind kind) : server_(server), open_(begin(server, kind)) {}
    ~TransactionGuard()
    {
        if (open_)
            server_.RollbackTrans();
    }
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    bool isOpen() const { return open_; }
    bool commit()
    {
        if (!open_)
            return false;
        open_ = false;
        if (server_.CommitTrans())
            return true;
        server_.RollbackTrans();
        return false;
    }

private:
    static bool begin(ClsServerExe& server, Kind kind)
    {
        switch (kind) {
        case Kind::AllOrNothing:
            return server.BeginAllOrNothingTrans().ok();
        case Kind::Savepoint:
            return server.BeginSavepoint().ok();
        case Kind::Ordinary:
            break;
        }
        return server.BeginTrans().ok();
    }

    ClsServerExe& server_;
    bool open_;
};

// The transaction of one operation on one employee: opened before the employee
// is read and holding the employee until it ends, so that a program saving the
// same employee at the same time waits and then reads what this one wrote.
class EmployeeTransaction {
public:
    // No server (not logged on) gives a transaction that is not open.
    EmployeeTransaction(ClsServerExe* server, qint32 masterId) : server_(server)
    {
        if (!server) {
            error_ = QStringLiteral("not logged on");
            return;
        }
        // All or nothing: the batches written inside need no savepoints of their own.
        guard_.emplace(*server, TransactionGuard::Kind::AllOrNothing);
        // The lock goes with the first reads: one round trip fewer per employee.
        locked_ = guard_->isOpen() && server->LockEmployeeWithNextStatement(masterId).ok();
        if (!locked_)
            error_ = server->lastError();
    }
    EmployeeTransaction(ClsServerExe& server, qint32 masterId) : EmployeeTransaction(&server, masterId) {}

    // False when the transaction could not start or the employee not be held; error() says why.
    bool isOpen() const { return locked_; }
    QString error() const { return error_; }
    // The server the transaction runs on; none only when the transaction is not open.
    ClsServerExe* server() const { return server_; }
    bool commit()
    {
        if (!locked_)
            return false;
        locked_ = false;
        if (guard_->commit())
            return true;
        error_ = server_->lastError();
        return false;
    }

private:
    ClsServerExe* server_;
    std::optional<TransactionGuard> guard_;
    bool locked_ = false;
    QString error_;
};

} // namespace osp

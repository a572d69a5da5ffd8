#pragma once

#include "data/cls_server_exe.h"

namespace osp {

// Opens a transaction (a savepoint inside an open one) and rolls it back when
// the scope ends without commit().
class TransactionGuard {
public:
    explicit TransactionGuard(ClsServerExe& server) : server_(server), open_(server.BeginTrans()) {}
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
    ClsServerExe& server_;
    bool open_;
};

// The transaction of one operation on one employee: opened before the employee
// is read and holding the employee until it ends, so that a program saving the
// same employee at the same time waits and then reads what this one wrote.
class EmployeeTransaction {
public:
    EmployeeTransaction(ClsServerExe& server, qint32 masterId)
        : server_(server), guard_(server), locked_(guard_.isOpen() && server.LockEmployee(masterId))
    {
        if (!locked_)
            error_ = server.lastError();
    }

    // False when the transaction could not start or the employee not be held; error() says why.
    bool isOpen() const { return locked_; }
    QString error() const { return error_; }
    bool commit()
    {
        if (!locked_)
            return false;
        locked_ = false;
        if (guard_.commit())
            return true;
        error_ = server_.lastError();
        return false;
    }

private:
    ClsServerExe& server_;
    TransactionGuard guard_;
    bool locked_;
    QString error_;
};

} // namespace osp

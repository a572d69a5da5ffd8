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

} // namespace osp

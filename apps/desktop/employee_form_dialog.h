#pragma once

#include "util/oadate.h"

#include <QDialog>

namespace osp {
class OSPModule;
}

namespace osp::desktop {

// The host's own form for one employee (ShowChooseForm): the facts it keeps,
// the hourly rate as it stands at the date (the rate the module is told).
class EmployeeFormDialog : public QDialog {
public:
    EmployeeFormDialog(OSPModule& module, qint32 masterId, OADate at, QWidget* parent = nullptr);
    // Whether the employee was found in the host's table.
    bool found() const { return found_; }

private:
    bool found_ = false;
};

} // namespace osp::desktop

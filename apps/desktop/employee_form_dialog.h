#pragma once

#include <QDialog>

namespace osp::desktop {

// The host's own form for one employee (ShowChooseForm): the facts it keeps.
class EmployeeFormDialog : public QDialog {
public:
    EmployeeFormDialog(qint32 masterId, QWidget* parent = nullptr);
    // Whether the employee was found in the host's table.
    bool found() const { return found_; }

private:
    bool found_ = false;
};

} // namespace osp::desktop

#pragma once

#include "employee_directory.h"

#include <QDialog>

namespace osp::desktop {

class EmployeeTable;

// The host's answer to ShowChooseEmployee: pick one employee from the list.
class ChooseEmployeeDialog : public QDialog {
public:
    ChooseEmployeeDialog(const QList<EmployeeRow>& employees, QWidget* parent = nullptr);
    // The chosen Master_Id; -1 when the dialog was cancelled or nothing was chosen.
    qint32 chosenMasterId() const;
    EmployeeTable* table() const { return table_; }

private:
    EmployeeTable* table_;
};

} // namespace osp::desktop

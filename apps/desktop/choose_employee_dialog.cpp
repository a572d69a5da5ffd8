/*
 * Modal chooser that lists the given employees in an EmployeeTable. OK (labelled Choose) or a
 * double-click on a row accepts, and Cancel rejects. chosenMasterId reads the table's current row
 * only after an accept.
 */
#include "choose_employee_dialog.h"

#include "employee_table.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace osp::desktop {

ChooseEmployeeDialog::ChooseEmployeeDialog(const QList<EmployeeRow>& employees, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Choose Employee"));
    setObjectName(QStringLiteral("dlgChooseEmployee"));
    table_ = new EmployeeTable(this);
    table_->setEmployees(employees);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Choose"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(table_->view(), &QTableView::doubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Choose the employee to show:"), this));
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
    resize(720, 420);
}

qint32 ChooseEmployeeDialog::chosenMasterId() const
{
    // result() is Accepted only after accept() has run, so a dialog closed any other way, or never
    // shown, yields -1.
    return result() == QDialog::Accepted ? table_->currentMasterId() : -1;
}

} // namespace osp::desktop

/*
 * Shows one employee's stored details as read-only labels in a form, looked up by id in the host's
 * employee table joined to its units. Each shown column is formatted by the type its field
 * reports. A last row adds the hourly rate the module gives for the date. When no row comes back,
 * the dialog says so and found() stays false.
 */
#include "employee_form_dialog.h"
#include "host/session.h"

#include "data/cls_server_exe.h"
#include "facade/osp_module.h"
#include "ui/kit/recordset_table_model.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace osp::desktop {

EmployeeFormDialog::EmployeeFormDialog(OSPModule& module, qint32 masterId, OADate at, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgEmployeeForm"));
    auto* form = new QFormLayout;
    ClsServerExe* server = &module.engineSession().server();
    RecordsetPtr row = server ? server->FetchSQL(
                                    QStringLiteral("SELECT e.Master_Id, e.Surname, e.Forenames, e.ServiceDate, "
                                                   "e.LeaveDate, e.DaysPerWeek, e.BasicHours, e.CurrencySymbol, "
                                                   "e.WorkingPattern, e.PublicHolidayPlan, u.Location_Name "
                                                   "FROM HOST_EMPLOYEE e LEFT JOIN HOST_UNIT u "
                                                   "ON u.Location_Id = e.Location_Id WHERE e.Master_Id = ?"),
                                    {Value(masterId)})
                              : nullptr;
    // An id with no matching row leaves the recordset at EOF, which is what marks the employee as
    // not on file.
    found_ = row && !row->EOF_();
    if (found_) {
        setWindowTitle(QStringLiteral("Employee - %1 %2")
                           .arg(row->value(QStringLiteral("Forenames")).toString(),
                                row->value(QStringLiteral("Surname")).toString()));
        // Label and column pairs in display order. CurrencySymbol is not shown as its own row; it
        // is read below as the rate's prefix.
        const QList<QPair<const char*, const char*>> shown = {
            {"Employee id", "Master_Id"},        {"Surname", "Surname"},
            {"Forenames", "Forenames"},          {"Unit", "Location_Name"},
            {"Service date", "ServiceDate"},     {"Leave date", "LeaveDate"},
            {"Days per week", "DaysPerWeek"},    {"Basic hours", "BasicHours"},
            {"Working pattern", "WorkingPattern"},
            {"Public holidays", "PublicHolidayPlan"}};
        for (const auto& [label, column] : shown) {
            const int field = row->fieldIndex(QString::fromLatin1(column));
            // A column the recordset lacks is shown as text. Otherwise dates, currency and both
            // floating-point kinds get their own display format, and everything else is plain
            // text.
            const ColumnKind kind = field < 0 ? ColumnKind::Text : ([&] {
                switch (row->field(field).type) {
                case ValueType::Date: return ColumnKind::Date;
                case ValueType::Currency: return ColumnKind::Currency;
                case ValueType::Single:
                case ValueType::Double: return ColumnKind::Double;
                default: return ColumnKind::Text;
                }
            })();
            QString text = ui::displayText(row->value(field), kind);
            // An empty value shows as "-", so no row of the form looks blank.
            auto* value = new QLabel(text.isEmpty() ? QStringLiteral("-") : text, this);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            form->addRow(QString::fromLatin1(label) + QLatin1Char(':'), value);
        }
        // The symbol goes directly in front of the formatted amount, with nothing between them.
        const QString rate = row->value(QStringLiteral("CurrencySymbol")).toString()
            + ui::moneyText(module.GetHourlyRate(at, masterId));
        form->addRow(QStringLiteral("Hourly rate on %1:").arg(formatShortDate(at)), new QLabel(rate, this));
    } else {
        setWindowTitle(QStringLiteral("Employee %1").arg(masterId));
        form->addRow(new QLabel(QStringLiteral("The employee %1 is not on file.").arg(masterId), this));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button emits rejected, and that closes the dialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(buttons);
    resize(420, 340);
}

} // namespace osp::desktop

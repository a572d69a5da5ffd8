/*
 * Shows employee rows in a table behind a sort-and-filter proxy, with a search box whose text
 * filters across every column. The view sees only the proxy, so every lookup of the chosen row
 * maps the proxy index back to the source model before reading the Id and Name items. setEmployees
 * refills the model and tries to keep the previously chosen employee selected.
 */
#include "employee_table.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace osp::desktop {
namespace {

// Role under which the Id item also holds the unit id, since the table has no column for it.
constexpr int kUnitIdRole = Qt::UserRole + 1;

} // namespace

EmployeeTable::EmployeeTable(QWidget* parent) : QWidget(parent)
{
    model_.setHorizontalHeaderLabels({QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Unit"),
                                      QStringLiteral("Working pattern"), QStringLiteral("Plans")});
    proxy_.setSourceModel(&model_);
    proxy_.setFilterCaseSensitivity(Qt::CaseInsensitive);
    // -1 makes the filter match against every column, so searching for a unit or plan name keeps
    // the row.
    proxy_.setFilterKeyColumn(-1);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("txtSearch"));
    search_->setPlaceholderText(QStringLiteral("Search by id, name, unit, pattern or plan"));
    search_->setClearButtonEnabled(true);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        proxy_.setFilterFixedString(text.trimmed());
        // When filtering leaves nothing chosen, the first remaining row is picked so an employee
        // stays chosen.
        if (!view_->currentIndex().isValid() && proxy_.rowCount() > 0)
            view_->selectRow(0);
    });

    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("grdEmployees"));
    view_->setModel(&proxy_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setAlternatingRowColors(true);
    view_->setSortingEnabled(true);
    view_->sortByColumn(1, Qt::AscendingOrder);
    view_->verticalHeader()->setVisible(false);
    view_->horizontalHeader()->setStretchLastSection(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(search_);
    layout->addWidget(view_, 1);
}

void EmployeeTable::setEmployees(const QList<EmployeeRow>& rows)
{
    // Read before clearing, because removing the rows drops the current index.
    const qint32 chosen = currentMasterId();
    model_.removeRows(0, model_.rowCount());
    for (const EmployeeRow& row : rows) {
        auto* id = new QStandardItem;
        // The id is stored as a number rather than text, so sorting on the Id column is numeric.
        id->setData(row.masterId, Qt::DisplayRole);
        id->setData(row.unitId, kUnitIdRole);
        id->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model_.appendRow({id, new QStandardItem(row.name), new QStandardItem(row.unit),
                          new QStandardItem(row.pattern), new QStandardItem(row.plans)});
    }
    view_->resizeColumnsToContents();
    // If the previous employee is gone or filtered out, the first visible row is chosen instead.
    if (!selectMasterId(chosen) && proxy_.rowCount() > 0)
        view_->selectRow(0);
}

int EmployeeTable::currentSourceRow() const
{
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? proxy_.mapToSource(current).row() : -1;
}

qint32 EmployeeTable::currentMasterId() const
{
    const int row = currentSourceRow();
    // Returns -1 when nothing is chosen, while currentUnitId returns 0 for the same case.
    return row < 0 ? -1 : model_.item(row, 0)->data(Qt::DisplayRole).toInt();
}

qint32 EmployeeTable::currentUnitId() const
{
    const int row = currentSourceRow();
    return row < 0 ? 0 : model_.item(row, 0)->data(kUnitIdRole).toInt();
}

QString EmployeeTable::currentName() const
{
    const int row = currentSourceRow();
    return row < 0 ? QString() : model_.item(row, 1)->text();
}

bool EmployeeTable::selectMasterId(qint32 masterId)
{
    for (int row = 0; row < proxy_.rowCount(); ++row)
        if (proxy_.index(row, 0).data().toInt() == masterId) {
            view_->selectRow(row);
            view_->scrollTo(proxy_.index(row, 0));
            return true;
        }
    return false;
}

void EmployeeTable::setSearchText(const QString& text) { search_->setText(text); }

} // namespace osp::desktop

#pragma once

#include "employee_directory.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QWidget>

class QLineEdit;
class QTableView;

namespace osp::desktop {

// Employees in a table (Id, Name, Unit, Working pattern, Plans) under a search
// box that keeps the rows any of whose columns contain the text.
class EmployeeTable : public QWidget {
public:
    explicit EmployeeTable(QWidget* parent = nullptr);

    void setEmployees(const QList<EmployeeRow>& rows);
    // The chosen row's employee; none chosen: -1.
    qint32 currentMasterId() const;
    qint32 currentUnitId() const;
    QString currentName() const;
    // Chooses the employee's row; false when the employee is not listed (or filtered out).
    bool selectMasterId(qint32 masterId);
    void setSearchText(const QString& text);
    int visibleRows() const { return proxy_.rowCount(); }

    QTableView* view() const { return view_; }
    QLineEdit* searchBox() const { return search_; }

private:
    int currentSourceRow() const;

    QStandardItemModel model_;
    QSortFilterProxyModel proxy_;
    QLineEdit* search_;
    QTableView* view_;
};

} // namespace osp::desktop

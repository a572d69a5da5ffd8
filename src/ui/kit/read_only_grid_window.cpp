/*
 * Builds a top-level window that shows a record set through a read-only table model under a bold,
 * enlarged heading, with a row count, Print and Close. The columns are sized to their contents
 * first, and the window width is then summed from them, so the table must be filled and resized
 * before that sum.
 */
#include "ui/kit/read_only_grid_window.h"

#include "ui/kit/recordset_table_model.h"
#include "ui/kit/screen_printer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace osp::ui {

ReadOnlyGridWindow::ReadOnlyGridWindow(RecordsetPtr recordset, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(caption);
    setObjectName(QStringLiteral("frmReadOnlyGrid"));

    heading_ = new QLabel(caption, this);
    QFont bold = heading_->font();
    bold.setBold(true);
    // The heading is the caption at 1.2 times the font's point size.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading_->setFont(bold);

    model_ = new RecordsetTableModel(std::move(recordset), RecordsetTableModel::Mode::ReadOnly, this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("grdReadOnly"));
    table_->setModel(model_);
    // Editing is blocked in the view as well as by the model's ReadOnly mode.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setAlternatingRowColors(true);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    // Must come before the width sum below, which reads these column widths.
    table_->resizeColumnsToContents();

    // The count is taken once at construction; %n picks the plural form.
    auto* count = new QLabel(tr("%n row(s)", nullptr, model_->rowCount()), this);
    auto* print = new QPushButton(tr("&Print"), this);
    print->setObjectName(QStringLiteral("cmdPrint"));
    auto* close = new QPushButton(tr("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    // Print hands this whole window to previewWindowPrint.
    connect(print, &QPushButton::clicked, this, [this] { previewWindowPrint(this); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(count);
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading_);
    layout->addWidget(table_, 1);
    layout->addLayout(buttons);
    // Wide enough for every column where the screen allows.
    int width = table_->verticalHeader()->width() + 2 * table_->frameWidth() + 40;
    for (int column = 0; column < model_->columnCount(); ++column)
        width += table_->columnWidth(column);
    // The width is held to 600..1220 and the height is fixed at 500. Example: if the columns,
    // header, frames and margin come to 544, the width is 600; at 1400 it is 1220.
    resize(std::clamp(width, 600, 1220), 500);
}

QString ReadOnlyGridWindow::caption() const { return heading_->text(); }

} // namespace osp::ui

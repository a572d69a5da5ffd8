/*
 * Edits one lookup list in the host's HOST_LOOKUP table through a two-column grid of codes and
 * descriptions. The constructor builds the grid and loads the list's rows; Add and Remove change
 * only the grid. Saving replaces the whole list in one transaction, deleting the list's rows and
 * inserting the grid's. The dialog closes only when that commits; otherwise it shows a message and
 * stays open.
 */
#include "lookup_list_dialog.h"

#include "data/cls_server_exe.h"
#include "util/prompt_service.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace osp::desktop {

// Drops a leading "LKP_", lowercases the rest, splits on underscores and capitalises each word, so
// "LKP_SICK_REASON" gives "Sick Reason".
QString lookupListTitle(const QString& lookupTable)
{
    QString name = lookupTable;
    if (name.startsWith(QLatin1String("LKP_")))
        name = name.mid(4);
    // SkipEmptyParts drops the empty pieces from doubled or trailing underscores, so every word
    // has a first character to capitalise.
    QStringList words = name.toLower().split(QLatin1Char('_'), Qt::SkipEmptyParts);
    for (QString& word : words)
        word[0] = word[0].toUpper();
    return words.join(QLatin1Char(' '));
}

LookupListDialog::LookupListDialog(ClsServerExe& server, const QString& lookupTable, QWidget* parent)
    : QDialog(parent), server_(server), table_(lookupTable)
{
    setWindowTitle(QStringLiteral("Edit Lookup List - %1").arg(lookupListTitle(lookupTable)));
    setObjectName(QStringLiteral("dlgLookupList"));
    entries_ = new QTableWidget(0, 2, this);
    entries_->setObjectName(QStringLiteral("grdLookup"));
    entries_->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
    entries_->horizontalHeader()->setStretchLastSection(true);
    entries_->verticalHeader()->setVisible(false);

    auto* add = new QPushButton(QStringLiteral("&Add"), this);
    auto* remove = new QPushButton(QStringLiteral("&Remove"), this);
    connect(add, &QPushButton::clicked, this, [this] {
        const int row = entries_->rowCount();
        entries_->insertRow(row);
        // Both cells get items at once, so item() on the new row never returns null. Editing then
        // starts in Description.
        entries_->setItem(row, 0, new QTableWidgetItem);
        entries_->setItem(row, 1, new QTableWidgetItem);
        entries_->setCurrentCell(row, 1);
        entries_->editItem(entries_->item(row, 1));
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // currentRow() is -1 when no row is chosen, so Remove then does nothing.
        if (entries_->currentRow() >= 0)
            entries_->removeRow(entries_->currentRow());
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (save())
            accept();
        else
            promptService().MsgBox(QStringLiteral("The list could not be saved."), vbOKOnly + vbExclamation,
                                   windowTitle());
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* side = new QVBoxLayout;
    side->addWidget(add);
    side->addWidget(remove);
    side->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(entries_, 1);
    middle->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Entries of the list %1:").arg(lookupTable), this));
    layout->addLayout(middle, 1);
    layout->addWidget(buttons);
    resize(560, 380);
    load();
}

void LookupListDialog::load()
{
    ClsServerExe* server = &server_;
    RecordsetPtr rows = server ? server->FetchSQL(QStringLiteral("SELECT Code, Description FROM HOST_LOOKUP "
                                                                 "WHERE Lookup_Table = ? ORDER BY Ndx"),
                                                  {Value(table_)})
                               : nullptr;
    // The grid is emptied first, so a failed query leaves it empty rather than holding stale rows.
    entries_->setRowCount(0);
    if (!rows)
        return;
    for (rows->MoveFirst(); !rows->EOF_(); rows->MoveNext()) {
        const int row = entries_->rowCount();
        entries_->insertRow(row);
        entries_->setItem(row, 0, new QTableWidgetItem(rows->value(QStringLiteral("Code")).toString()));
        entries_->setItem(row, 1, new QTableWidgetItem(rows->value(QStringLiteral("Description")).toString()));
    }
    entries_->resizeColumnToContents(0);
}

bool LookupListDialog::save()
{
    ClsServerExe* server = &server_;
    if (!server || !server->BeginTrans())
        return false;
    // ExecuteSQL reports its outcome as a string, and only this exact text counts as success.
    const QString ok = QStringLiteral("Success");
    bool written = server->ExecuteSQL(QStringLiteral("DELETE FROM HOST_LOOKUP WHERE Lookup_Table = ?"), {Value(table_)})
        == ok;
    // The loop stops at the first failed statement; written stays false, and the rollback below
    // undoes the delete as well.
    for (int row = 0; written && row < entries_->rowCount(); ++row) {
        const QString code = entries_->item(row, 0) ? entries_->item(row, 0)->text().trimmed() : QString();
        const QString description = entries_->item(row, 1) ? entries_->item(row, 1)->text().trimmed() : QString();
        // A row left wholly blank, such as an added row never filled in, is skipped. A row with
        // only one of its two cells filled is still written.
        if (code.isEmpty() && description.isEmpty())
            continue;
        written = server->ExecuteSQL(QStringLiteral("INSERT INTO HOST_LOOKUP (Lookup_Table, Code, Description) "
                                                    "VALUES (?, ?, ?)"),
                                     {Value(table_), Value(code), Value(description)})
            == ok;
    }
    if (written && server->CommitTrans())
        return true;
    // Reached on any failed statement or failed commit, so the list's stored content is left as it
    // was.
    server->RollbackTrans();
    return false;
}

} // namespace osp::desktop

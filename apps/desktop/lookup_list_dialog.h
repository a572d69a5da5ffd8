#pragma once

#include <QDialog>

class QTableWidget;

namespace osp {
class ClsServerExe;
}

namespace osp::desktop {

// The host's editor of one lookup list (EditLookupValues): its codes and
// descriptions, kept in the host's table HOST_LOOKUP.
class LookupListDialog : public QDialog {
public:
    // Reads and writes the list in the given server's database (the module's).
    LookupListDialog(ClsServerExe& server, const QString& lookupTable, QWidget* parent = nullptr);

    QString lookupTable() const { return table_; }
    QTableWidget* entries() const { return entries_; }
    // Writes the entries as the list's new content; false (nothing changed) on failure.
    bool save();

private:
    void load();

    ClsServerExe& server_;
    QString table_;
    QTableWidget* entries_;
};

// A list's name as people read it: "LKP_SICK_REASON" -> "Sick Reason".
QString lookupListTitle(const QString& lookupTable);

} // namespace osp::desktop

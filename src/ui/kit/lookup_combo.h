#pragma once

#include <QComboBox>
#include <QString>

class QStandardItemModel;
class QTreeView;

namespace osp::ui {

// A drop-down list of two columns, text and code (a lookup table's description
// and code). The box shows the text; choosing an entry announces both. A right
// click asks for the list to be edited.
class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit LookupCombo(QWidget* parent = nullptr);

    void addEntry(const QString& text, const QString& code);
    void clearEntries();
    int entryCount() const { return count(); }

    QString currentCode() const;
    // Selects the entry with the code; none (index -1) when no entry has it.
    bool setCurrentCode(const QString& code);
    // Selects the entry with the text (case ignored); none when no entry has it.
    bool setCurrentEntryText(const QString& text);
    QString codeAt(int index) const;

    QTreeView* listView() const { return view_; }

    void showPopup() override;

Q_SIGNALS:
    // The user chose an entry.
    void entryChosen(const QString& text, const QString& code);
    // A right click on the box: the screen may let the user edit the list.
    void editListRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QStandardItemModel* model_ = nullptr;
    QTreeView* view_ = nullptr;
};

} // namespace osp::ui

/*
 * Builds a combo box over a two-column item model, description in column 0 and code in column 1,
 * whose popup is a headerless tree view so both columns show while the closed box shows only the
 * description. Entries are appended as row pairs. Lookups by code or by text scan the rows and
 * select the first match, or select nothing. A user's choice emits entryChosen with the row's text
 * and code. A right press emits editListRequested instead of opening the list, and showPopup
 * widens the list to fit the widest text plus the widest code before opening.
 */
#include "ui/kit/lookup_combo.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>

namespace osp::ui {

LookupCombo::LookupCombo(QWidget* parent) : QComboBox(parent)
{
    // Starts with zero rows and two columns; the box is the parent, so it owns the model.
    model_ = new QStandardItemModel(0, 2, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("Code")});
    setModel(model_);
    // The closed box draws only column 0; the code is seen only in the popup.
    setModelColumn(0);

    view_ = new QTreeView(this);
    view_->setRootIsDecorated(false);
    view_->setItemsExpandable(false);
    view_->setAllColumnsShowFocus(true);
    view_->setUniformRowHeights(true);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setView(view_); // gives the view the model, and so its columns
    view_->header()->hide();
    view_->header()->setStretchLastSection(false);
    // The description takes the spare width and the code keeps its natural width.
    view_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    view_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);

    // QComboBox emits activated only for a user's choice, so selections made by setCurrentCode or
    // setCurrentEntryText never emit entryChosen.
    connect(this, &QComboBox::activated, this, [this](int index) { Q_EMIT entryChosen(itemText(index), codeAt(index)); });
}

void LookupCombo::addEntry(const QString& text, const QString& code)
{
    auto* textItem = new QStandardItem(text);
    auto* codeItem = new QStandardItem(code);
    // The code is drawn in the placeholder colour taken from the palette when the entry is added.
    codeItem->setForeground(palette().color(QPalette::PlaceholderText));
    model_->appendRow({textItem, codeItem});
    if (count() == 1)
        setCurrentIndex(-1); // a new list chooses nothing by itself
}

void LookupCombo::clearEntries()
{
    model_->removeRows(0, model_->rowCount());
    setCurrentIndex(-1);
}

QString LookupCombo::codeAt(int index) const
{
    // Covers -1, the no-selection index, so currentCode is empty when nothing is chosen.
    if (index < 0 || index >= model_->rowCount())
        return QString();
    return model_->item(index, 1)->text();
}

QString LookupCombo::currentCode() const { return codeAt(currentIndex()); }

bool LookupCombo::setCurrentCode(const QString& code)
{
    // Exact, case-sensitive match; with duplicate codes the first row wins.
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (model_->item(row, 1)->text() == code) {
            setCurrentIndex(row);
            return true;
        }
    }
    // A miss clears the selection rather than leaving an earlier entry shown.
    setCurrentIndex(-1);
    return false;
}

bool LookupCombo::setCurrentEntryText(const QString& text)
{
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (model_->item(row, 0)->text().compare(text, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(row);
            return true;
        }
    }
    setCurrentIndex(-1);
    return false;
}

void LookupCombo::showPopup()
{
    // The list is at least as wide as both columns need.
    const QFontMetrics fm(view_->font());
    int textWidth = 0;
    int codeWidth = 0;
    for (int row = 0; row < model_->rowCount(); ++row) {
        textWidth = std::max(textWidth, fm.horizontalAdvance(model_->item(row, 0)->text()));
        codeWidth = std::max(codeWidth, fm.horizontalAdvance(model_->item(row, 1)->text()));
    }
    // 48 pixels are added beyond the two widths. Example: widest text 120 and code 30 give 198, so
    // a 150-wide box opens a 198-wide list and a 250-wide box keeps 250.
    const int wanted = textWidth + codeWidth + 48;
    view_->setMinimumWidth(std::max(width(), wanted));
    QComboBox::showPopup();
}

void LookupCombo::mousePressEvent(QMouseEvent* event)
{
    // The press is accepted and not passed to the base class, so a right click never opens the
    // list.
    if (event->button() == Qt::RightButton) {
        Q_EMIT editListRequested();
        event->accept();
        return;
    }
    QComboBox::mousePressEvent(event);
}

} // namespace osp::ui

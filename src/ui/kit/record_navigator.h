#pragma once

#include "data/recordset.h"
#include "ui/kit/navigator_rules.h"

#include <QString>
#include <QWidget>
#include <array>

class QLabel;
class QToolButton;

namespace osp::ui {

// The record navigator bar at the foot of a screen: pages through the bound record
// set (first, previous, next, last), shows a caption ("3 of 12", "New Page"), and
// offers the page operations and commands the screen switches on. It moves the
// record set itself; everything else it only announces.
class RecordNavigator : public QWidget {
    Q_OBJECT
public:
    explicit RecordNavigator(QWidget* parent = nullptr);

    // ---- binding ----------------------------------------------------------------
    void setRecordset(RecordsetPtr recordset);
    RecordsetPtr recordset() const { return recordset_; }

    // ---- caption -----------------------------------------------------------------
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    // "3/12" of the bound record set.
    QString positionText() const;
    // Writes "3 of 12" into the caption and brings the buttons up to date.
    void showPosition();

    // ---- page operations and switches ------------------------------------------------
    // Which page operations the bar offers, in the screens' order.
    void setPageOperations(bool open, bool add, bool copy, bool close, bool remove);
    void setPageOperations(const PageOperations& operations);
    PageOperations pageOperations() const { return operations_; }
    NavigatorSwitches switches() const { return switches_; }
    void setSwitches(const NavigatorSwitches& switches);
    void setAllowMoveOffPage(bool allow);
    void setEditing(bool editing);
    void setTimeLineVisible(bool visible);
    bool timeLineVisible() const { return switches_.timeLineVisible; }

    // ---- moving ------------------------------------------------------------------------
    // Each moves the record set (never off its rows), shows the position and
    // announces the move; nothing when moving off the page is not allowed.
    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();
    // Brings the buttons up to date with the record set (after it moved elsewhere).
    void refreshButtons();

    QToolButton* button(NavigatorButton which) const { return buttons_[size_t(which)]; }
    ButtonState buttonState(NavigatorButton which) const;

Q_SIGNALS:
    // A record became current through the bar.
    void moved();
    void savePressed();
    void cancelPressed();
    void refreshPressed();
    void addPressed();
    void copyPressed();
    void deletePressed();
    void openPressed();
    void closePressed();
    void gridPressed();
    void printPressed();
    void optionsPressed();
    // The user showed or hid the time line; read timeLineVisible().
    void timeLineToggled();
    // The time line's own request: go to today.
    void todayPressed();
    void chooseEmployeePressed();
    void chooseFormPressed();

private:
    QToolButton* makeButton(NavigatorButton which, const QString& text, const QString& toolTip);
    void moveBy(void (Recordset::*move)());

    RecordsetPtr recordset_;
    QString caption_;
    PageOperations operations_;
    NavigatorSwitches switches_;
    QLabel* captionLabel_ = nullptr;
    std::array<QToolButton*, kNavigatorButtonCount> buttons_{};
};

} // namespace osp::ui

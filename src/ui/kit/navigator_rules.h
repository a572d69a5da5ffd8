#pragma once

#include "data/recordset.h"

#include <QString>

namespace osp::ui {

// The buttons of the record navigator bar.
enum class NavigatorButton {
    First, Previous, Next, Last,
    Add, Copy, Delete, Open, Close,
    Save, Cancel, Refresh,
    Grid, Print, Options, TimeLine, Today,
    ChooseEmployee, ChooseForm,
};
inline constexpr int kNavigatorButtonCount = int(NavigatorButton::ChooseForm) + 1;

// The page operations a screen offers, in the order screens pass them:
// re-open a closed page, add, copy, close a page, delete.
struct PageOperations {
    bool open = false;
    bool add = false;
    bool copy = false;
    bool close = false;
    bool remove = false;
    friend bool operator==(const PageOperations&, const PageOperations&) = default;
};

// The switches a screen sets on the bar.
struct NavigatorSwitches {
    bool allowMoveOffPage = true;  // off while a page is being entered or edited
    bool editing = false;          // a page is being edited: save and cancel offered
    bool timeLineVisible = true;   // the time line under the screen's control is shown
    bool options = false;          // the options button is offered
    bool grid = true;              // the grid button is offered
    bool print = true;             // the print button is offered
    bool chooseEmployee = false;   // the choose-employee button is offered
    bool chooseForm = false;       // the choose-form button is offered
};

// Where the bound record set stands.
struct NavigatorPosition {
    long position = 0; // 1-based; 0 off the rows
    long count = 0;
    static NavigatorPosition of(const Recordset* rs);
};

// Whether a button is shown and whether it can be pressed, from the page
// operations, the switches and the position.
struct ButtonState {
    bool visible = true;
    bool enabled = false;
    friend bool operator==(const ButtonState&, const ButtonState&) = default;
};
ButtonState navigatorButtonState(NavigatorButton button, const PageOperations& operations,
                                 const NavigatorSwitches& switches, const NavigatorPosition& position);

// "3/12": position, "/", count; "0/0" off the rows or without a record set.
QString positionText(const Recordset* rs);
// The bar's caption for a position text: "3/12" becomes "3 of 12".
QString positionCaption(const QString& positionText);

} // namespace osp::ui

/*
 * Holds the navigator bar's rules apart from any widget. They turn a record set into a position
 * and count, decide for each button whether it is shown and whether it can be pressed, and format
 * the position as "3/12" or "3 of 12". RecordNavigator re-evaluates every button through
 * navigatorButtonState after each change to its inputs.
 */
#include "ui/kit/navigator_rules.h"

namespace osp::ui {

NavigatorPosition NavigatorPosition::of(const Recordset* rs)
{
    // Without a record set the position is 0 of 0.
    if (!rs)
        return {};
    const long count = rs->RecordCount();
    const long position = rs->AbsolutePosition();
    // A non-positive absolute position is held at 0, meaning off the rows.
    return {position > 0 ? position : 0, count};
}

ButtonState navigatorButtonState(NavigatorButton button, const PageOperations& operations,
                                 const NavigatorSwitches& switches, const NavigatorPosition& position)
{
    const bool browsing = !switches.editing;
    // Moving needs browsing, moves allowed and at least one row.
    const bool canMove = browsing && switches.allowMoveOffPage && position.count > 0;
    // Off the rows (before the first, after the last) every move is a way back.
    const bool onRow = position.position > 0;
    switch (button) {
    case NavigatorButton::First:
    case NavigatorButton::Previous:
        // Example: at 1 of 12 First and Previous are disabled, at 3 of 12 they are enabled, and at
        // 0 of 12 (off the rows) they are enabled too.
        return {true, canMove && (!onRow || position.position > 1)};
    case NavigatorButton::Next:
    case NavigatorButton::Last:
        // Example: at 12 of 12 Next and Last are disabled.
        return {true, canMove && (!onRow || position.position < position.count)};
    case NavigatorButton::Add:
        return {true, operations.add};
    case NavigatorButton::Copy:
        return {true, operations.copy};
    case NavigatorButton::Delete:
        return {true, operations.remove};
    case NavigatorButton::Open:
        return {true, operations.open};
    case NavigatorButton::Close:
        return {true, operations.close};
    case NavigatorButton::Save:
    case NavigatorButton::Cancel:
        // Save and Cancel stay visible but can be pressed only while editing.
        return {true, switches.editing};
    case NavigatorButton::Refresh:
        return {true, true};
    case NavigatorButton::Grid:
        // The switch decides visibility; pressing also needs browsing.
        return {switches.grid, switches.grid && browsing};
    case NavigatorButton::Print:
        return {switches.print, switches.print};
    case NavigatorButton::Options:
        return {switches.options, switches.options};
    case NavigatorButton::TimeLine:
        return {true, true};
    case NavigatorButton::Today:
        // Today follows the time line's visibility, and can be pressed only while browsing with
        // moves allowed.
        return {switches.timeLineVisible, switches.timeLineVisible && browsing && switches.allowMoveOffPage};
    case NavigatorButton::ChooseEmployee:
        return {switches.chooseEmployee, switches.chooseEmployee && browsing};
    case NavigatorButton::ChooseForm:
        return {switches.chooseForm, switches.chooseForm && browsing};
    }
    // Reached only for a value outside the enumerators: shown, disabled.
    return {};
}

QString positionText(const Recordset* rs)
{
    const NavigatorPosition at = NavigatorPosition::of(rs);
    // Gives "0/0" without a record set, through NavigatorPosition::of.
    return QString::number(at.position) + QLatin1Char('/') + QString::number(at.count);
}

QString positionCaption(const QString& positionText)
{
    QString caption = positionText;
    // Every slash is replaced, so "3/12" becomes "3 of 12".
    caption.replace(QLatin1Char('/'), QStringLiteral(" of "));
    return caption;
}

} // namespace osp::ui

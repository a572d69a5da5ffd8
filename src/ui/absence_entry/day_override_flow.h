#pragma once

#include "util/oadate.h"

#include <QObject>
#include <QPoint>
#include <functional>

class QWidget;

namespace osp {
class Session;
}

namespace osp::ui {

class DailyBreakdownEditor;

// Overriding one day of an absence by hand: the daily breakdown editor filled
// from the day's DB_OSP_DAILY_BREAKDOWN row, shown modally, and its answer
// written through the engine (the day keeps what was ticked, the absence and
// those after it are worked out again, one transaction). Used by the calendar
// tab's "Edit Day Settings" and by a click on the records tab's day list.
class DayOverrideFlow : public QObject {
    Q_OBJECT
public:
    // Reads and saves in the given session (the window's module's).
    DayOverrideFlow(QWidget* screen, bool canViewCost, Session& session);

    // Opens the editor for the absence's day near `position` (screen
    // coordinates; none centres it). True when the day was saved; false when
    // the day has no single row, the editor was cancelled or the save failed
    // (whose message was shown).
    bool editDay(qint32 masterId, qint32 absenceId, OADate day, const QPoint& position = QPoint());

    // Tests answer the editor instead of a person: the hook gets the filled
    // editor in place of its modal loop and presses its buttons.
    using EditorAnswer = std::function<void(DailyBreakdownEditor&)>;
    static void setEditorAnswer(EditorAnswer answer);

Q_SIGNALS:
    // The day was written; the screen reloads and selects it again.
    void daySaved(qint32 absenceId, osp::OADate day);

private:
    Session& session_;
    QWidget* screen_;
    bool canViewCost_;
};

} // namespace osp::ui

#pragma once

#include "calendar/day_tasks.h"
#include "calendar/session_types.h"
#include "ui/kit/day_view_layout.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace osp::ui {

// One day as a vertical time-line: a column of time labels and beside it the
// day's sessions and breaks as coloured blocks, the AM/PM split marked, and the
// day's work and break totals underneath. It draws what it is given and reports
// clicks; it knows nothing of where the tasks come from.
class DayView : public QWidget {
    Q_OBJECT
public:
    explicit DayView(QWidget* parent = nullptr);

    // ---- state ----------------------------------------------------------------
    // The split in minutes of the day; 0 means none. Shown as "HH:MM" in its box.
    int ampmSplit() const { return ampmSplit_; }
    void setAMPMSplit(int minutes);
    QString totalBreakHours() const;
    void setTotalBreakHours(const QString& hours);
    QString totalWorkHours() const;
    void setTotalWorkHours(const QString& hours);
    QDate dayDate() const { return dayDate_; }
    // An invalid date is ignored; with an empty caption the caption becomes the date.
    void setDayDate(const QDate& date);
    QString dateCaption() const;
    // A text that reads as a date ("DD MMM YYYY") is shown and sets the day; others are ignored.
    void setDateCaption(const QString& caption);
    int zoomLevel() const { return zoomLevel_; }
    QString disabledCaption() const;
    void setDisabledCaption(const QString& caption);
    const DayTasksPtr& dayTasks() const { return tasks_; }
    void setDayTasks(const DayTasksPtr& tasks);
    QString dayStartTime() const { return dayStart_; }
    QString dayEndTime() const { return dayEnd_; }

    // ---- building -------------------------------------------------------------
    // Builds the time rows for the window. A zoom level of 0 keeps the current one.
    // By default the tasks are cleared, so a new date never shows the last one's.
    void initialiseDayView(const QString& dayStart, const QString& dayEnd, int zoomLevel = 0, bool clearTasks = true);
    void clearDayView(bool clearTasks, bool clearTimeColumn = false);
    // Adds a task when its times pass the check; nothing otherwise.
    DayTaskPtr addTask(const QString& startTime, const QString& endTime, const QString& caption, TaskType type,
                       bool reduceHours = false, qint32 colour = 0, bool refresh = false);
    // Draws every task and the split marker.
    void refresh();

    // ---- zoom -----------------------------------------------------------------
    // One level more rows (up to 4) / fewer rows (down to 1), keeping the tasks.
    void zoomInOneLevel();
    void zoomOutOneLevel();

    // ---- what is shown (for screens and tests) ----------------------------------
    const std::vector<int>& rows() const { return rows_; }
    const std::vector<DayViewCell>& cells() const { return cells_; }
    int splitRow() const { return split_.row; }
    // The time cell and the task cell of a row, in the view's own coordinates.
    QRect taskCellRect(int row) const;
    QRect timeCellRect(int row) const;
    QTableWidget* grid() const { return grid_; }
    QToolButton* addButton() const { return add_; }
    QToolButton* zoomInButton() const { return zoomIn_; }
    QToolButton* zoomOutButton() const { return zoomOut_; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void addTaskClicked();
    void zoomedIn();
    void zoomedOut();
    // A block was clicked: the task itself, and how the screens treat it.
    void taskClicked(const osp::DayTaskPtr& task, osp::SessionType sessionType);
    // An empty time row was clicked: the row's start, minutes of the day.
    void emptyTimeClicked(int minutes);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onCellClicked(int row, int column);
    void showCells();
    void updateZoomButtons();

    DayTasksPtr tasks_;
    QString dayStart_;
    QString dayEnd_;
    int zoomLevel_ = 0;
    QDate dayDate_;
    int ampmSplit_ = 0;
    std::vector<int> rows_;
    std::vector<DayViewCell> cells_;
    SplitMark split_;

    QLabel* caption_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QToolButton* add_ = nullptr;
    QToolButton* zoomOut_ = nullptr;
    QToolButton* zoomIn_ = nullptr;
    QLineEdit* splitBox_ = nullptr;
    QLineEdit* workBox_ = nullptr;
    QLineEdit* breakBox_ = nullptr;
    QLabel* disabledPanel_ = nullptr;
};

} // namespace osp::ui

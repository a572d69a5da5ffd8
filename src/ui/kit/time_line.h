#pragma once

#include "data/recordset.h"
#include "facade/point_in_time.h"
#include "ui/kit/time_line_layout.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QWidget>

namespace osp::ui {

// A horizontal strip of the bound record set's records on a date axis, one bar
// per record from its start to its end date, labelled by a chosen field. Clicking
// a bar makes that record current; the current record is drawn raised. The time
// line asks the screen for today's date through a point-in-time request.
class TimeLine : public QWidget {
    Q_OBJECT
public:
    explicit TimeLine(QWidget* parent = nullptr);

    // Binds the record set with the field that labels the bars. True when bound:
    // the record set exists and has the label and start fields. Asks for today.
    bool bind(const QString& labelField, RecordsetPtr recordset, const QString& startField = QStringLiteral("Start_Date"),
              const QString& endField = QStringLiteral("End_Date"));
    void unbind();
    RecordsetPtr recordset() const { return recordset_; }
    QString labelField() const { return labelField_; }

    // Marks the date on the axis (the screens pass today).
    void positionAt(OADate date);
    OADate markedDate() const { return marked_; }

    // "3/12" of the bound record set.
    QString positionText() const;
    // Reads the records again and follows the record set's current row.
    void refresh();
    // The time line's own request: asks for today, marks it, and makes current the
    // last record that starts on or before it (the first record when none does).
    void goToToday();

    // Moves the record set to the record; announces it.
    bool chooseRecord(Recordset::Bookmark bookmark);

    const std::vector<TimeLineItem>& items() const { return items_; }
    // The bar of a record in the time line's coordinates; empty when not drawn.
    QRect barRect(Recordset::Bookmark bookmark) const;
    Recordset::Bookmark bookmarkAt(const QPoint& pos) const;
    // The bar colour of a label; labels without one get a colour of their own.
    void setLabelColour(const QString& label, const QColor& colour);
    QColor labelColour(const QString& label) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // True while the time line moves the record set; screens ignore record
    // movement meanwhile.
    void busyChanged(bool busy);
    // The time line needs today's date: the screen sets the point.
    void pointInTimeRequested(osp::PointInTime* point);
    // The user (or goToToday) made a record current.
    void recordChosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QRect stripRect() const;
    int laneHeight() const;
    OADate askToday();

    RecordsetPtr recordset_;
    QString labelField_;
    QString startField_;
    QString endField_;
    OADate marked_;
    std::vector<TimeLineItem> items_;
    TimeLineAxis axis_;
    QHash<QString, QColor> colours_;
};

} // namespace osp::ui

#pragma once

#include "ui/kit/calendar_span.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QString>
#include <QWidget>

class QLabel;
class QPainter;
class QToolButton;

namespace osp::ui {

// A named look for days: back and fore colour, bold, and a caption shown instead
// of the day number when the day has no caption of its own.
struct DayStyle {
    QColor backColor;
    QColor foreColor;
    bool bold = false;
    QString caption;
};

class YearCalendarGrid;

// A year calendar: a run of months (twelve by default) from a chosen first month,
// whose days carry a named day style, a named caption style (text colour), a
// caption and a tool tip. Reports presses, clicks, double-clicks, the selected day
// and a change of year.
class YearCalendar : public QWidget {
    Q_OBJECT
public:
    explicit YearCalendar(QWidget* parent = nullptr);

    // ---- the months shown ----------------------------------------------------
    int year() const { return year_; }
    // Shows the span starting in that year; announces a change.
    void setYear(int year);
    int firstMonth() const { return firstMonth_; }
    // 1..12; anything else shows January (a plan that is not found gives 0).
    void setFirstMonth(int month);
    int monthCount() const { return monthCount_; }
    void setMonthCount(int count);
    CalendarSpan span() const { return CalendarSpan(year_, firstMonth_, monthCount_); }

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

    // ---- styles ----------------------------------------------------------------
    void defineStyle(const QString& name, const DayStyle& style);
    bool hasStyle(const QString& name) const { return styles_.contains(name); }
    DayStyle style(const QString& name) const { return styles_.value(name); }
    void defineCaptionStyle(const QString& name, const QColor& textColor);
    bool hasCaptionStyle(const QString& name) const { return captionStyles_.contains(name); }

    // ---- marks of single days (kept across year changes) --------------------------
    // "" removes the style. A name that was never defined is kept and draws plainly.
    void setDayStyle(const QDate& date, const QString& styleName);
    QString dayStyle(const QDate& date) const;
    void setDayCaptionStyle(const QDate& date, const QString& captionStyleName);
    QString dayCaptionStyle(const QDate& date) const;
    void setDayCaption(const QDate& date, const QString& caption);
    QString dayCaption(const QDate& date) const;
    void setDayToolTip(const QDate& date, const QString& toolTip);
    QString dayToolTip(const QDate& date) const;
    // The text drawn in the day's cell: its caption, its style's caption, or the day number.
    QString displayText(const QDate& date) const;
    // Removes style, caption style, caption and tool tip.
    void clearDay(const QDate& date);
    void clearAllDays();
    // The days that carry any mark, in date order.
    QList<QDate> markedDays() const;

    // ---- selection ---------------------------------------------------------------
    QDate selectedDate() const { return selected_; }
    // Selects a day; a day outside the months shown moves the calendar to the year
    // that shows it (keeping the first month). Announces the selection.
    void setSelectedDate(const QDate& date);
    void clearSelection();

    // ---- geometry and drawing -------------------------------------------------------
    // The day under a point of the calendar (its own coordinates); invalid when none.
    QDate dateAt(const QPoint& pos) const;
    // The cell of a day in the calendar's coordinates; empty when not shown.
    QRect dayRect(const QDate& date) const;
    // Draws caption and months into any painter (screen, image or printer page).
    void paintCalendar(QPainter& painter, const QRect& target) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void dayPressed(const QDate& date);
    void dayClicked(const QDate& date);
    void dayDoubleClicked(const QDate& date);
    void selectionChanged(const QDate& date);
    void yearChanged(int year);

private:
    friend class YearCalendarGrid;
    struct DayMark {
        QString style;
        QString captionStyle;
        QString caption;
        QString toolTip;
        bool isEmpty() const { return style.isEmpty() && captionStyle.isEmpty() && caption.isEmpty() && toolTip.isEmpty(); }
    };
    DayMark& markFor(const QDate& date);
    void dropIfEmpty(const QDate& date);
    void updateHeader();
    void paintMonths(QPainter& painter, const QRect& area) const;
    QRect monthRect(const QRect& area, int index) const;
    QRect cellRect(const QRect& area, const QDate& date) const;
    QDate dateIn(const QRect& area, const QPoint& pos) const;
    int columns() const;

    int year_;
    int firstMonth_ = 1;
    int monthCount_ = 12;
    QString caption_;
    QDate selected_;
    QHash<QString, DayStyle> styles_;
    QHash<QString, QColor> captionStyles_;
    QHash<qint64, DayMark> marks_;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QLabel* yearLabel_ = nullptr;
    QLabel* captionLabel_ = nullptr;
    YearCalendarGrid* grid_ = nullptr;
};

} // namespace osp::ui

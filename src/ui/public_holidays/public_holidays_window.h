#pragma once

#include "ui/public_holidays/public_holidays_presenter.h"

#include <QFrame>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace osp {
class OSPModule;
}

namespace osp::ui {

class YearCalendar;

// One entry of the legend: a coloured swatch and its caption; a click on
// either chooses the kind, and the chosen entry is framed.
class HolidayLegendEntry : public QFrame {
    Q_OBJECT
public:
    HolidayLegendEntry(const char* name, const QColor& colour, const QString& caption, QWidget* parent);
    void setChosen(bool chosen);
    bool isChosen() const { return chosen_; }

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool chosen_ = false;
};

// frmBankHolidayDef, "Public Holiday and Company Holiday Definition": the
// holiday plans on a year calendar. One window, shown without waiting. A thin
// view: every rule lives in PublicHolidaysPresenter.
class PublicHolidaysWindow : public QWidget {
    Q_OBJECT
public:
    // On the module's database, opening on the year of its point in time.
    explicit PublicHolidaysWindow(OSPModule& module, QWidget* parent = nullptr);
    // On the given server (none: the active session's), opening on this year.
    explicit PublicHolidaysWindow(QWidget* parent = nullptr, ClsServerExe* server = nullptr);

    PublicHolidaysPresenter& presenter() { return presenter_; }
    YearCalendar* calendar() const { return calendar_; }

private:
    PublicHolidaysWindow(QWidget* parent, ClsServerExe* server, OSPModule* module);

    void refresh();
    void showDays();
    void choosePlan(int index);
    void clickDay(const QDate& date);
    void createPlan(bool copy);
    void save();
    void cancel();
    void print();

    PublicHolidaysPresenter presenter_;
    QComboBox* plans_;
    QPushButton* addPlan_;
    QPushButton* copyPlan_;
    YearCalendar* calendar_;
    HolidayLegendEntry* company_;
    HolidayLegendEntry* public_;
    QCheckBox* default_;
    QPushButton* print_;
    QPushButton* cancel_;
    QPushButton* save_;
};

} // namespace osp::ui

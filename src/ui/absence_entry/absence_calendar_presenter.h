#pragma once

#include "data/recordset.h"
#include "util/oadate.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <vector>

namespace osp {
class ClsServerExe;
class OSPModule;
} // namespace osp

namespace osp::ui {

// How the calendar colours its days: by pay band or by absence type.
enum class CalendarLegend { PayType = 0, AbsenceType = 1 };

// The named day styles and caption (text colour) styles of the absence calendar.
struct CalendarStyleColour {
    QString name;
    QColor colour;
};
// "FullPay", "ReducedPay1", ... "BankHoliday" (with "OverLap" beside "Overlap").
const QList<CalendarStyleColour>& absenceCalendarDayStyles();
// "CaptionBlack", "CaptionWhite", "CaptionBlue", "CaptionRed", "CaptionYellow", "CaptionGreen".
const QList<CalendarStyleColour>& absenceCalendarCaptionStyles();
// A colour written blue-green-red (&HBBGGRR).
QColor colourFromBgr(quint32 bgr);

// The keys of the saved absences a record set lists, in its order (what the
// calendar is given); unsaved rows have none.
std::vector<qint32> listedAbsenceIds(const RecordsetPtr& absences);

// What one day of the calendar carries.
struct CalendarDayMark {
    QString style;
    QString captionStyle;
    QString caption;
    friend bool operator==(const CalendarDayMark&, const CalendarDayMark&) = default;
};

// The months the calendar shows for an absence: the first month and the date to select.
struct CalendarYearSetup {
    int firstMonth = 1;
    QDate selectDate; // invalid when the absence has no start date
};

// The read-only details of a clicked day.
struct CalendarDayDetails {
    bool visible = false;          // any day row on the date
    bool multipleRecords = false;  // more than one: the notice instead of the details
    qint32 absenceId = 0;          // the day's absence (one row only)
    QString caption;               // "Details for 05 March 2020"
    QString absenceType;           // "Sick at full pay"
    QString hours;                 // "07:30"
    QString cost;                  // "75.00"
    QString duration;              // "Half Day" / "Full Day"
    bool excludedDay = false, halfDay = false, waitingDay = false, workingDay = false;
};

// The absence calendar without widgets: which days of the employee's listed
// absences carry which style, caption style and caption, the public and company
// holidays of the employee's careers, the months to show and a day's details.
class AbsenceCalendarPresenter {
public:
    // The module whose database the calendar reads (none: the active session's).
    void setModule(OSPModule* module) { module_ = module; }
    void setMasterId(qint32 masterId) { masterId_ = masterId; }
    qint32 masterId() const { return masterId_; }
    // The Ndx values of the listed absences in start-date order. Rows not yet
    // saved (no key above 0) have no days and are left out.
    void setAbsenceIds(const std::vector<qint32>& ids);
    const std::vector<qint32>& absenceIds() const { return absenceIds_; }
    void setLegend(CalendarLegend legend) { legend_ = legend; }
    CalendarLegend legend() const { return legend_; }

    // Works out the marks of the listed absences' days (from startDate on when
    // above 0) and of the holidays. Returns the days whose marks must be cleared
    // first: those of the previous fill.
    QList<QDate> fill(OADate startDate = OADate());
    const QMap<QDate, CalendarDayMark>& marks() const { return marks_; }
    CalendarDayMark mark(const QDate& date) const { return marks_.value(date); }

    // The first month and the day to select for an absence of the plan starting then.
    CalendarYearSetup setupCalendarYear(OADate absenceStart, const QString& planName) const;

    // Details of the day rows of the listed absences on the date.
    CalendarDayDetails dayDetails(const QDate& date) const;
    // Whether a day's style is an absence's (double-click opens it).
    static bool isAbsenceStyle(const QString& style);

    // The day query of the listed absences, bound (public for the tests).
    RecordsetPtr fetchDays(OADate startDate = OADate()) const;

private:
    ClsServerExe* server() const;
    void markDay(const Recordset& day);
    void markHolidays();

    OSPModule* module_ = nullptr;
    qint32 masterId_ = 0;
    std::vector<qint32> absenceIds_;
    CalendarLegend legend_ = CalendarLegend::AbsenceType;
    QMap<QDate, CalendarDayMark> marks_;
};

} // namespace osp::ui

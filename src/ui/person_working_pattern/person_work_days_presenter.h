#pragma once

#include "data/recordset.h"
#include "ui/person_working_pattern/day_picture.h"
#include "ui/person_working_pattern/override_session_editor.h"
#include "util/oadate.h"
#include "util/value.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace osp {
class OSPModule;
}

namespace osp::ui {

// One entry of the employee list.
struct PersonEntry {
    qint32 id = 0;
    QString shown;    // Name - Location, " (Leaver)" for a leaver
    QString name;
    QString location;
};

// One override day (REF_SHIFT_PERSON_DAYS) as the screen holds it.
struct OverrideDayRow {
    qint32 ndx = 0;   // 0 for a row not stored yet
    qint16 type = 0;  // 1 work, 0 no work, 2 sessions only
    Value split;      // AM_PM_Split as stored (Null when none)
    bool operator==(const OverrideDayRow& o) const
    {
        return type == o.type && split.isNull() == o.split.isNull() && split.toString() == o.split.toString();
    }
};

// The rules of the employee work days screen, without widgets: the employee
// list, the calendar's day styles, toggling override days, the repeat, Save
// and Cancel, the day view's content, the import and the reports.
//
// Override days and the session deletions and copies that toggling and the
// repeat imply are held in memory until Save, which writes them in one
// transaction: the override days as the difference from what was loaded
// (rows added, changed or deleted one by one), the sessions through the
// calendar's session classes. Cancel forgets them all. Every statement takes
// bound values, so any employee name or plan name works.
class PersonWorkDaysPresenter {
public:
    static const QString kCaption;
    static const QString kEmployeesHolidays;
    static const QString kNoEmployee;
    static const QString kLoading;
    static const QString kSaving;
    static const QString kPleaseWait;
    static const QString kImporting;
    static const QString kNonWorkingDay;
    static const QString kSessionsExist;
    static const QString kSessionsExistTitle;
    static const QString kAddSession;
    static const QString kOverrideSession;
    static const QString kOverrideTitle;
    static const QString kCreateLog;
    static const QString kCreateLogTitle;
    static const QString kImportFilter;
    static const QString kImportTitle;
    static const QString kSaveFailed;

    // The day styles: names, and the override Type each override style stands for.
    static const QString kYellow, kDrkYellow, kRed, kBlue, kMaroon, kAqua, kBlack, kGrey, kGreen;

    explicit PersonWorkDaysPresenter(OSPModule& module);

    // Opening: fills the employee and holiday lists. Then load an employee.
    void open();
    const std::vector<PersonEntry>& people() const { return people_; }
    // "", every holiday plan, "Employees Public Holidays".
    const QStringList& holidayPlans() const { return holidayPlans_; }
    QString holidayPlan() const { return holidayPlan_; }
    // Chooses the holidays shown and colours the calendar again.
    void setHolidayPlan(const QString& plan);

    // Loads the employee of that list position (-1: none) and colours the calendar.
    void loadEmployee(int listIndex);
    // The list position of an employee id; -1 when not listed.
    int indexOf(qint32 masterId) const;
    int employeeIndex() const { return employeeIndex_; }
    qint32 masterId() const { return masterId_; }
    QString idText() const { return masterId_ > 0 ? QString::number(masterId_) : QString(); }
    QString calendarCaption() const { return calendarCaption_; }
    bool calendarVisible() const { return calendarVisible_; }
    QString info() const { return info_; }

    // The day styles of the calendar ("" for none).
    const QMap<QDate, QString>& styles() const { return styles_; }
    QString styleOf(const QDate& date) const { return styles_.value(date); }
    // The override days held on screen, by date.
    const QMap<QDate, OverrideDayRow>& overrideDays() const { return current_; }

    bool hasChanges() const { return hasChanges_; }

    // The chosen legend entry: "Black" (chosen at start) or "Grey".
    QString legendChoice() const { return legendChoice_; }
    void chooseLegend(const QString& style);

    // A click on a date while the legend shows. True when the date changed.
    bool toggle(const QDate& date);
    // Repeats the block from..to over start..end (the source date cycles).
    void repeatOverrideDays(OADate startDate, OADate endDate, OADate fromDate, OADate toDate);

    // Writes everything held, in one transaction, and reloads. False (with the
    // changes still held) when the database refused.
    bool save();
    // Forgets everything held and reloads.
    void cancel();

    // The employee's override sessions on the date, counting what Save will do.
    bool hasOverrideSessionsOn(const QDate& date) const;
    // The pattern id the day view and the session settings use for the date.
    qint32 patternIdOf(const QDate& date);
    // What the day view shows for the date.
    DayPicture dayPicture(const QDate& date);
    // What to ask the session settings window for (editMode 0 add, 1 edit).
    OverrideSessionRequest sessionRequest(const QDate& date, int editMode, const QString& startTime);

    // "Import Overrides": the file comes from ShowCommonDialog; "" imports
    // nothing. True when the import ran.
    bool importOverrides(QWidget* dialogParent);

    // "&Run Reports": raises ShowGridView for each report asked for that has rows.
    void runReports(bool overrideDays, bool workingDays, bool customSessions);

    // Today as the host sees it.
    OADate today() const;

private:
    void colourCalendar();
    void applyHolidayOverlay(const QDate& date, const QString& type);
    void removeOverride(const QDate& date);
    void setOverrideStyle(const QDate& date, const QString& style);
    void syncOverrideRow(const QDate& date);
    bool askSessionsDeleted();
    void loadOverrideRows();
    void readHolidays();
    // Where a date's override sessions come from once Save has run: the date
    // itself, another date (a copy), or none (deleted).
    std::optional<long> sessionSourceOf(long day) const;
    QString todayText() const;

    OSPModule& module_;
    std::vector<PersonEntry> people_;
    QStringList holidayPlans_;
    QString holidayPlan_;
    int employeeIndex_ = -1;
    qint32 masterId_ = 0;
    QString calendarCaption_;
    bool calendarVisible_ = false;
    QString info_;
    QString legendChoice_;
    bool hasChanges_ = false;

    RecordsetPtr workDays_;
    QSet<QDate> workDayDates_;
    QHash<QDate, qint32> patternOfDate_;
    std::vector<std::pair<QDate, QString>> holidays_;
    QMap<QDate, QString> styles_;

    QMap<QDate, OverrideDayRow> loaded_;
    QMultiMap<QDate, qint32> loadedDuplicates_;
    QMap<QDate, OverrideDayRow> current_;
    QSet<long> storedSessionDates_;
    QSet<long> sessionDeletes_;
    QMap<long, long> sessionCopies_; // target -> source (-1: the source had none)
};

} // namespace osp::ui

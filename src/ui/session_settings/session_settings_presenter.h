#pragma once

#include "calendar/session_types.h"
#include "calendar/shift_day_defaults.h"
#include "calendar/shift_sessions.h"
#include "util/oadate.h"

#include <QString>
#include <memory>
#include <vector>

namespace osp {
class ClsServerExe;
class OSPModule;
} // namespace osp

namespace osp::ui {

// Whether the dialog edits the sessions of a date or a pattern's day default.
enum class FormMode : qint32 {
    AddNew = 0,       // the sessions of one date (a pattern's or an employee's)
    EditExisting = 1, // the working pattern's day default
};

// What the caller sets before showing the dialog. Build one with the three
// helpers below rather than by hand.
struct SessionSettingsRequest {
    FormMode formMode = FormMode::AddNew;
    qint32 planId = 0;                                // the working pattern
    qint32 masterId = 0;                              // the employee (override sessions)
    QString employeeName;                             // shown instead of the pattern's name
    OADate dayDate;                                   // the date whose sessions are edited
    SessionType shiftSessionType = SessionType::Session;
    qint16 mode = 0;                                  // 0: add a new session, 1: edit one
    QString sessionTime;                              // "HH:MM": the session to show first when editing
    OSPModule* module = nullptr;                      // whose database the dialog reads and writes (none: the active session's)

    // The pattern's day default.
    static SessionSettingsRequest dayDefault(qint32 planId);
    // A pattern's sessions on a date: a new one (no sessionTime) or the one starting at sessionTime.
    static SessionSettingsRequest patternSession(qint32 planId, OADate date, const QString& sessionTime = QString());
    // An employee's override sessions on a date: a new one (no sessionTime) or
    // the one starting at sessionTime. planId (the employee's pattern, may be 0)
    // only gives the day window.
    static SessionSettingsRequest overrideSession(qint32 masterId, const QString& employeeName, OADate date,
                                                  qint32 planId = 0, const QString& sessionTime = QString());
};

// One row of the breaks grid.
struct SessionBreakEntry {
    QString breakType;
    QString startTime;
    QString endTime;
    qint32 ndx = 0; // 0 for a new break
    bool reduceHours = false;
};

// What the dialog's fields hold for one page. Times and hours are "HH:MM".
struct SessionPageEntry {
    QString name;
    QString dayStartTime;
    QString dayEndTime;
    QString ampmSplit = QStringLiteral("13:00");
    QString startTime = QStringLiteral("09:00");
    QString endTime = QStringLiteral("16:30");
    bool overrideHoursChecked = false;
    QString overrideHours = QStringLiteral("00:00");
    bool overrideBreakHoursChecked = false;
    QString amBreakHours = QStringLiteral("00:00");
    QString pmBreakHours = QStringLiteral("00:00");
    std::vector<SessionBreakEntry> breaks;
};

// A break type of the grid's drop-down list.
struct BreakTypeChoice {
    QString breakType;
    QString startTime;
    QString endTime;
    bool reduceHours = false;
};

// The rules of the session settings dialog without widgets: what each page
// shows, the field checks, the totals, and the writes through the calendar's
// session and day-default classes. A save is one transaction: the date's AM/PM
// split is stored together with the session, and only once the breaks and the
// session passed their checks, so a refused save writes nothing.
class SessionSettingsPresenter {
public:
    static const QString kOverlapMessage;
    static const QString kOverlapTitle;
    static const QString kSplitMessage;
    static const QString kDayStartMessage;
    static const QString kDayEndMessage;
    static const QString kDeleteDefaultMessage;
    static const QString kDeleteDefaultTitle;
    static const QString kDeleteSessionMessage;
    static const QString kDeleteSessionTitle;
    static const QString kSaveFailed;

    explicit SessionSettingsPresenter(const SessionSettingsRequest& request);

    const SessionSettingsRequest& request() const { return request_; }
    // The server of the request's module, where every read and write goes.
    ClsServerExe* server() const;
    bool isDayDefaultMode() const { return request_.formMode == FormMode::EditExisting; }
    bool isOverride() const { return request_.shiftSessionType == SessionType::OverrideSession; }

    // Opening: reads the break types and the day default or the sessions. False
    // when something could not be read.
    bool open();
    // Reads the day default or the sessions again and shows the page asked for
    // (page 0: a new session). Used after a save or a delete.
    bool reload();

    // ---- what the dialog shows --------------------------------------------------
    QString windowTitle() const;
    QString nameLabel() const;
    QString startCaption() const;
    QString endCaption() const;
    QString dateText() const;    // "DD MMM YYYY "
    QString weekdayText() const; // "Monday"
    int page() const { return page_; }
    int pageCount() const;
    QString recordCaption() const; // "2 of 3" or "New Record"
    bool canAddPage() const;
    bool canDeletePage() const;
    bool canPrevious() const;
    bool canNext() const;
    // Turned on by any change, or when the page is a new record; Save is enabled while on.
    bool editing() const { return editing_; }
    void setEditing(bool on) { editing_ = on; }
    const SessionPageEntry& entry() const { return entry_; }
    const std::vector<BreakTypeChoice>& breakTypes() const { return breakTypes_; }
    bool loadBreakTypes();
    // The row a chosen break type gives: its default times and reduce flag, as a new break.
    SessionBreakEntry breakOfType(const QString& breakType) const;
    // Something was written (the caller re-reads the date).
    bool wroteData() const { return wrote_; }
    // The last page was deleted: the dialog closes.
    bool closeRequested() const { return closeRequested_; }

    // ---- field checks (when a field is left) --------------------------------------
    // Each returns what the field then reads; messages go through the prompt service.
    static QString checkedSplit(const QString& typed);
    // Day start: "24:00" is "00:00"; empty is refused (nothing returned, the focus stays).
    static std::optional<QString> checkedDayStart(const QString& typed);
    static std::optional<QString> checkedDayEnd(const QString& typed);
    static QString checkedSessionStart(const QString& typed);
    static QString checkedSessionEnd(const QString& typed);
    static QString checkedHours(const QString& typed);
    static QString checkedBreakStart(const QString& typed);
    static QString checkedBreakEnd(const QString& typed);

    // The clock hours of the page's start to end, "HH:MM": what the override-hours
    // field is refreshed with when its box is about to be ticked.
    static QString clockHours(const SessionPageEntry& entry);
    static QString workTotal(const SessionPageEntry& entry);
    static QString breakTotal(const SessionPageEntry& entry);

    // ---- actions --------------------------------------------------------------------
    // "&Save": true when written (the dialog is then reloaded on the same page).
    bool save(const SessionPageEntry& entry);
    void nextPage();
    void previousPage();
    // "Add a new page": a new session starting where the shown one ends.
    void addPage();
    // "Delete the current page", after the question. True when something was deleted.
    bool deletePage();

private:
    bool loadDayDefault();
    bool loadSessions();
    void showPage(int page);
    bool saveDayDefault(const SessionPageEntry& entry);
    bool saveSession(const SessionPageEntry& entry);
    bool storeSplit(const QString& split);
    template <class Owner> bool fillBreaks(Owner& owner, const SessionPageEntry& entry);

    SessionSettingsRequest request_;
    std::unique_ptr<clsShiftSessions> sessions_;
    std::unique_ptr<clsShiftDayDefaults> defaults_;
    std::vector<BreakTypeChoice> breakTypes_;
    SessionPageEntry entry_;
    int page_ = 0;
    int requestedPage_ = 0;
    bool editing_ = false;
    bool wrote_ = false;
    bool closeRequested_ = false;
};

} // namespace osp::ui

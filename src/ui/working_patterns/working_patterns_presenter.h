#pragma once

#include "calendar/shift_day_defaults.h"
#include "calendar/shift_rows.h"
#include "data/recordset.h"
#include "ui/working_patterns/pattern_day_content.h"
#include "ui/working_patterns/repeat_pattern.h"
#include "util/oadate.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace osp {
class ClsServerExe;
class OSPModule;
class Session;
} // namespace osp

namespace osp::ui {

// The rules of the working pattern definition screen, without widgets.
//
// A pattern is edited as a draft in memory: its flags, its working dates (with
// their AM/PM splits), and, for dates whose sessions a change touched (a date
// cleared, a block of days repeated, a whole pattern copied), the sessions and
// breaks those dates will have. Save writes the draft in one transaction:
// pattern row, default flag, days, sessions with breaks and copied day defaults
// together or not at all. Cancel throws the draft away; nothing was written.
// Sessions and day defaults edited through the session settings dialog are
// written by that dialog (the day view is only open while nothing is pending).
class WorkingPatternsPresenter {
public:
    enum class PendingMode { None, CreateNew, CreateCopy };

    struct Flags {
        bool ignorePublicHolidays = false;
        bool ignoreCompanyHolidays = false;
        bool isDefault = false;
        bool hidden = false;
    };

    // What the name box is to show again after a refused name.
    struct NameAnswer {
        bool accepted = false;
        QString title;
        QString prompt;
    };

    // One report for the host's grid.
    struct GridReport {
        QString caption;
        RecordsetPtr rows;
    };

    static const QString kCaption;
    static const QString kSelectPlanInfo;
    static const QString kNoPlanInfo;
    static const QString kNoDefaultsLabel;
    static const QString kNewPatternTitle;
    static const QString kNewPatternPrompt;
    static const QString kSelectToCopy;
    static const QString kSessionsExist;
    static const QString kSessionsExistTitle;
    static const QString kRemoveDefault;
    static const QString kRemoveDefaultTitle;
    static const QString kInUse;
    static const QString kDeleteQuestion;
    static const QString kDeleteTitle;
    static const QString kZeptalChanged;
    static const QString kZeptalCreated;
    static const QString kOverrideDefault;
    static const QString kOverrideDefaultTitle;
    static const QString kSelectPattern;
    static const QString kSaveFailed;

    // Reads and writes the database of the module the screen is shown for (none:
    // the active session's; a pattern then counts as in use, no host answering).
    explicit WorkingPatternsPresenter(OSPModule* module = nullptr);
    OSPModule* module() const { return module_; }

    // Fills the lists and loads the default pattern. False when the patterns could not be read.
    bool open();

    // The module-wide "Show Hidden Plans?" choice (kept while the component is loaded).
    static bool showHiddenPlans();
    // Sets it and fills the lists again.
    void setShowHiddenPlans(bool show);

    // ---- lists ----------------------------------------------------------------
    const QStringList& patternNames() const { return patternNames_; }
    // The holiday plans, an empty entry first.
    const QStringList& holidayPlans() const { return holidayPlans_; }
    QString holidayPlan() const { return holidayPlan_; }
    void chooseHolidayPlan(const QString& plan);

    // ---- the pattern ----------------------------------------------------------
    // Loads the named pattern (nothing while changes are pending).
    bool selectPattern(const QString& name);
    QString patternName() const { return name_; }
    qint32 patternId() const { return id_; }
    QString calendarCaption() const { return QStringLiteral("Plan : ") + name_; }
    const Flags& flags() const { return flags_; }
    bool hiddenEnabled() const { return !flags_.isDefault; }
    bool ignoreBoxesEnabled() const { return !datesChanged_; }
    void setIgnorePublicHolidays(bool on);
    void setIgnoreCompanyHolidays(bool on);
    void setHidden(bool on);
    // Ticking marks changes pending; clearing is refused with a message (false).
    bool setDefault(bool on);

    // ---- days -------------------------------------------------------------------
    // The style of every date that has one.
    QMap<long, QString> dayStyles() const;
    QString dayStyle(OADate date) const;
    bool isWorkingDate(OADate date) const { return days_.contains(date.day()); }
    bool hasSessionsOn(OADate date) const;
    // Clicking a date on the options pane: working <-> not working. Clearing a
    // date with sessions asks first; No leaves it working.
    void toggleDate(OADate date);
    // Repeats From..To over Start..End: every target takes the working state,
    // split and sessions of its source.
    void repeat(const RepeatRange& range);

    // ---- day defaults and the day view ---------------------------------------------
    bool hasDayDefaults() const { return defaults_ && defaults_->Ndx() != 0; }
    const clsShiftDayDefaults* dayDefaults() const { return defaults_.get(); }
    QString defaultsButtonCaption() const;
    // Reads the day defaults and the session dates again (after the session settings dialog).
    void reloadSessionsAndDefaults();
    // The day view's content for a working date, as stored.
    DayViewContent dayContent(OADate date) const;
    // The day view may be used: a saved pattern with nothing pending.
    bool dayViewEnabled() const { return id_ > 0 && !pending_; }

    // ---- new, copy, save, cancel, delete ---------------------------------------------
    bool pending() const { return pending_; }
    PendingMode mode() const { return mode_; }
    // New: the mode becomes CreateNew; the caller asks for the name.
    void beginNew();
    // Copy: false (after the message) with no pattern chosen.
    bool beginCopy();
    // The name typed into the name box.
    NameAnswer acceptName(const QString& typed);
    // The name box was cancelled.
    void cancelName();
    bool save();
    void cancel();
    // Asks, refuses a pattern in use, deletes the pattern with everything of it.
    bool deletePattern();

    // ---- reports ---------------------------------------------------------------------
    std::vector<GridReport> reports(bool patternDays, bool publicHolidays, bool customSessions,
                                    bool defaultSettings) const;

    // True when the database is linked to the separate time system (its view exists).
    bool hasTimeSystemLink() const;

private:
    Session& session() const;
    ClsServerExe* db() const;
    bool execute(const QString& sql, const QList<Value>& params) const;
    bool fillLists(const QString& keep);
    bool loadPattern(const QString& name);
    void loadHolidays();
    void markPending();
    void setWorking(long day, bool working);
    std::vector<ShiftSessionRow> sessionsOf(long day) const;
    bool writeDraft(qint32* savedId);
    bool writeSessions(qint32 patternId, long day, const std::vector<ShiftSessionRow>& rows);

    OSPModule* module_ = nullptr;
    QStringList patternNames_;
    QStringList holidayPlans_;
    QString holidayPlan_;
    QString name_;
    QString previousName_; // the pattern to go back to when a new one is cancelled
    qint32 id_ = 0;
    Flags flags_;
    QMap<long, QString> days_;      // working dates of the draft and their split
    QMap<long, QString> savedDays_; // as stored
    QSet<long> otherDays_;          // stored rows of another Type (kept apart)
    QHash<long, QChar> holidays_;
    QMap<long, std::vector<ShiftSessionRow>> storedSessions_;
    QMap<long, std::vector<ShiftSessionRow>> draftSessions_;
    std::optional<ShiftDefaultsRow> draftDefaults_;
    std::unique_ptr<clsShiftDayDefaults> defaults_;
    PendingMode mode_ = PendingMode::None;
    bool pending_ = false;
    bool datesChanged_ = false;
};

} // namespace osp::ui

#pragma once

#include <QDate>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace osp {
class ClsServerExe;
}

namespace osp::ui {

// The rules of the holiday plan window without widgets: the plans, the marked
// days of the plan shown, the legend's kind, clicking days on and off, the
// default plan, new and copied plans with their name checks (through a name
// asker the window points at its input box) and saving.
//
// Every change stays in memory until saved. A save writes, in one transaction
// over bound values, only what differs from the stored plan: the days clicked
// since the last save and the default flags that change; a failed save writes
// nothing and keeps the edits on screen. A new or copied plan, its days
// included, is written only by its first save.
class PublicHolidaysPresenter {
public:
    enum class Kind { Company = 1, Public = 2 };
    enum class PlanMode { None, CreateNew, CreateCopy };

    static const QString kCaption;
    static const QString kCalendarCaption;
    static const QString kCompanyStyle;
    static const QString kPublicStyle;
    static const QString kNewTitle;
    static const QString kNewPrompt;
    static const QString kBadNameTitle;
    static const QString kEmptyNameTitle;
    static const QString kEmptyNamePrompt;
    static const QString kNameTakenTitle;
    static const QString kNotCreated;
    static const QString kNotCreatedTitle;
    static const QString kSaveFailed;

    // Asks for a plan name with a title and a prompt; nothing when cancelled.
    using NameAsker = std::function<std::optional<QString>(const QString& title, const QString& prompt)>;

    // Works on the given server (the module's the screen is shown for); none:
    // the active session's, for a caller that has no module.
    explicit PublicHolidaysPresenter(ClsServerExe* server = nullptr);
    void setNameAsker(NameAsker asker) { askName_ = std::move(asker); }

    // Opening (and opening again from scratch): reads the plans, shows the
    // first one, the legend on "Public Holiday", nothing being edited. False
    // when the plans could not be read.
    bool load();

    const QStringList& planNames() const { return names_; }
    // The plan shown; "" when there are none.
    QString planName() const { return plan_; }
    int planIndex() const { return int(names_.indexOf(plan_)); }
    // Without plans there is no calendar to show.
    bool calendarShown() const { return !plan_.isEmpty(); }
    bool isDefault() const { return default_; }
    bool editing() const { return editing_; }
    PlanMode mode() const { return mode_; }
    bool listSettled() const { return settled_; }

    Kind legend() const { return legend_; }
    void chooseLegend(Kind kind) { legend_ = kind; }

    // The marked days of the plan shown: "B" public or "C" company holiday.
    const QMap<QDate, QString>& days() const { return days_; }
    // The calendar style of a day: "Red", "Blue" or "".
    QString styleOf(const QDate& date) const;
    static QString styleOfType(const QString& type);

    // Shows another plan of the list (not while editing).
    void choosePlan(int index);
    // A click on a day: a marked day is unmarked whatever the legend says, an
    // unmarked one marked with the legend's kind. Enters editing. Returns the
    // day's style afterwards.
    QString clickDay(const QDate& date);
    // The default box ticked or unticked by the user: enters editing.
    void setDefaultTicked(bool ticked);

    // "&Save". True when written (the plan is then shown as stored); false
    // leaves everything as it was, on screen and in the database.
    bool save();
    // "&Cancel": the plan as stored; a new plan not yet saved is dropped, the
    // user told, and the window starts again from scratch.
    void cancel();
    // "Create &New Plan" / "Copy Existing Plan": asks for a name until it is
    // good or the user cancels. True when the new plan is shown for editing.
    bool createPlan(bool copy);

private:
    ClsServerExe* server() const;
    bool showHolidayPlan(const QString& name);
    // The next question for a typed name; none when the name is good.
    std::optional<std::pair<QString, QString>> refusal(const QString& name) const;
    bool writePlan();

    ClsServerExe* server_;
    NameAsker askName_;
    QStringList names_;
    QString plan_;
    bool default_ = false;
    QMap<QDate, QString> days_;
    // Days clicked since the plan was last shown as stored: only they are saved.
    QSet<QDate> touched_;
    Kind legend_ = Kind::Public;
    PlanMode mode_ = PlanMode::None;
    bool settled_ = true;
    bool editing_ = false;
};

} // namespace osp::ui

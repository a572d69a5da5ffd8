/*
 * Opens the daily breakdown editor for one stored day of an absence and saves what the user sets
 * there. editDay fetches that day's single DB_OSP_DAILY_BREAKDOWN row, fill copies the row into
 * the editor, and the editor's SaveClicked is connected to SaveDayOverride. The editor then runs
 * modally, unless a hook installed by setEditorAnswer takes its place. That hook is kept in one
 * function-local static shared by every flow, so it applies to all later calls until it is
 * replaced. daySaved is emitted only after a save that returned no failure text.
 */
#include "ui/absence_entry/day_override_flow.h"

#include "data/fetch_helpers.h"
#include "host/session.h"

#include "calendar/hours_text.h"
#include "data/fetch_helpers.h"
#include "facade/module_state.h"
#include "engine/day_override.h"
#include "ui/daily_breakdown_editor/daily_breakdown_editor.h"
#include "util/prompt_service.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace osp::ui {
namespace {

QString F(const char* text) { return QString::fromLatin1(text); }

// Created on first use and shared by every DayOverrideFlow in the process; an empty function means
// no hook, and the editor runs modally.
DayOverrideFlow::EditorAnswer& editorAnswer()
{
    static DayOverrideFlow::EditorAnswer answer;
    return answer;
}

// "Sick at full pay", ... by the band the day starts in.
QString bandCaption(const QString& type, qint32 band)
{
    // Indexed by the day's OSP_Pay_Type band, 0 to 4; any other band leaves the type alone.
    // Example: type "Sick" with band 1 gives "Sick at reduced pay 1".
    static const char* const bands[] = {" at full pay", " at reduced pay 1", " at reduced pay 2", " at no pay",
                                        " (non-working)"};
    return type + (band >= 0 && band <= 4 ? F(bands[band]) : QString());
}

constexpr int kNonWorkingDay = 4;
constexpr int kPixelsBelowClick = 100; // about 1500 twips

// Each override checkbox is set first and its MouseUp handler is called after it. The editor
// therefore runs the same handler a click on that box would, once the stored value is in place.
// Without the call, the fields tied to the box would not follow the loaded state.
void fill(DailyBreakdownEditor& editor, const Recordset& day, OADate date, bool canViewCost)
{
    const qint32 band = day.value(F("OSP_Pay_Type")).toLong();
    editor.setWindowTitle(F("Details for ") + formatLongDate(date));
    editor.setAbsenceTypeCaption(bandCaption(day.value(F("Plan_Type")).toString(), band));
    editor.setOverrideHours(HoursToText(day.value(F("Hours")).toDouble()));
    editor.setOverrideCost(QString::number(day.value(F("Cost")).toDouble(), 'f', 2));
    const bool halfDay = day.value(F("Half_Day")).flag();
    editor.setHalfDay(halfDay);
    editor.setDurationCaption(halfDay ? F("Half Day") : F("Full Day"));
    editor.setExcludedDay(day.value(F("Excluded_Day")).flag());
    editor.setWaitingDay(day.value(F("Waiting_Day")).flag());
    editor.setWorkingDay(day.value(F("Working_Day")).flag());
    editor.setOverrideHoursChecked(day.value(F("Hours_Overriden")).flag());
    editor.OverrideHoursMouseUp();
    editor.setOverrideCostChecked(day.value(F("Cost_Overriden")).flag());
    editor.OverrideCostMouseUp();
    editor.setOverrideExcludedDay(day.value(F("ExcludedDay_Overriden")).flag());
    editor.OverrideExcludedDayMouseUp();
    editor.setOverrideWaitingDay(day.value(F("WaitingDay_Overriden")).flag());
    editor.OverrideWaitingDayMouseUp();
    editor.setOverrideWorkingDay(day.value(F("WorkingDay_Overriden")).flag());
    editor.OverrideWorkingDayMouseUp();
    editor.setHideCost(!canViewCost);
    // The checkboxes are looked up by object name; a name the editor lacks is skipped without
    // error.
    if (band == kNonWorkingDay) {
        // A day nobody works has no hours or cost of its own to override.
        for (const char* name : {"chkOverrideHours", "chkOverrideCost"})
            if (auto* box = editor.findChild<QWidget*>(F(name)))
                box->setEnabled(false);
    }
}

} // namespace

DayOverrideFlow::DayOverrideFlow(QWidget* screen, bool canViewCost, Session& session)
    : QObject(screen), session_(session), screen_(screen), canViewCost_(canViewCost)
{
    setObjectName(F("dayOverrideFlow"));
}

void DayOverrideFlow::setEditorAnswer(EditorAnswer answer) { editorAnswer() = std::move(answer); }

bool DayOverrideFlow::editDay(qint32 masterId, qint32 absenceId, OADate day, const QPoint& position)
{
    // A non-positive absence id or a zero date is refused before any query runs.
    if (absenceId <= 0 || day.isZero())
        return false;
    RecordsetPtr rows;
    // Exactly one row must come back. A failed fetch, no row, or several rows all return false
    // without showing the editor.
    if (!FetchRecordset(session_.server(), rows,
                        F("SELECT * FROM DB_OSP_DAILY_BREAKDOWN WHERE Master_Id = ? AND Absence_Id = ? AND Start_Date = ?"),
                        {Value(int(masterId)), Value(int(absenceId)), Value(day)})
        || rows->RecordCount() != 1)
        return false;
    rows->MoveFirst();

    DailyBreakdownEditor editor(screen_);
    fill(editor, *rows, day, canViewCost_);
    bool saved = false;
    // Captures by reference are sound because the editor and `saved` outlive exec. Only a save
    // that returns an empty failure text sets `saved`; a failure shows its message and returns.
    connect(&editor, &DailyBreakdownEditor::SaveClicked, this, [&] {
        const QString failure = SaveDayOverride(session_, masterId, absenceId, day, editor.entry());
        if (!failure.isEmpty()) {
            promptService().MsgBox(failure, vbInformation, F(" Edit Daily Breakdown"));
            return;
        }
        saved = true;
    });
    // With a test hook set, the hook drives the filled editor, and nothing is positioned or shown.
    if (editorAnswer()) {
        editorAnswer()(editor);
    } else {
        // Centred across the screen, a little below where it was asked for.
        editor.adjustSize();
        // Uses the screen the parent widget is on, else the primary screen; with neither, the
        // editor opens wherever Qt places it.
        const QScreen* display = screen_ && screen_->screen() ? screen_->screen() : QGuiApplication::primaryScreen();
        if (display) {
            const QRect area = display->availableGeometry();
            // Example: available area with top 0 and height 1000. No position gives y = 250, a
            // quarter of the way down. A click at y 900 gives 1000, which is clamped to bottom
            // (999) minus the editor height, say 300, giving 699, so the editor stays fully on
            // screen.
            const int y = position.isNull() ? area.top() + area.height() / 4 : position.y() + kPixelsBelowClick;
            editor.move(area.left() + (area.width() - editor.width()) / 2,
                        std::min(y, area.bottom() - editor.height()));
        }
        editor.exec();
    }
    if (saved)
        Q_EMIT daySaved(absenceId, day);
    return saved;
}

} // namespace osp::ui

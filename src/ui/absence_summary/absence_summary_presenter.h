#pragma once

#include "host/cls_list_of_people.h"
#include "host/cls_location.h"
#include "ui/absence_summary/summary_filter.h"
#include "ui/absence_summary/summary_report.h"
#include "ui/absence_summary/summary_rows.h"
#include "ui/absence_summary/summary_table.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace osp {
class OSPModule;
}

namespace osp::ui {

// The choices the summary remembers for as long as the component is loaded;
// ShowScreenAbsenceSummary forgets them (clearSummaryMemory).
struct SummaryMemory {
    QString unitType;                      // "" = "Unit And Sub Unit(s)"
    std::optional<SummaryFilter> typeChoice; // none = "All Absence Types"
    OADate from;                           // 0 = not set yet
    OADate to;
};
SummaryMemory& summaryMemory();
void clearSummaryMemory();

// One person of the people list.
struct SummaryPerson {
    QString id;
    QString forenames;
    QString surname;
    QString location;
};

// The rules of the absence summary without widgets: opening for the host's
// unit, loading the host's rows, the type filter, the calendar's day styles,
// the grid's columns, the report and the outputs. Message boxes go through the
// prompt service; file names, opening files and print previews through the
// summary output service.
class AbsenceSummaryPresenter {
public:
    static const QString kTitle;
    static const QString kUnitAndSubUnits;
    static const QString kUnitOnly;
    static const QString kAllAbsenceTypes;
    static const QString kNoData;
    static const QString kNoRows;
    static const QString kBadFrom;
    static const QString kBadTo;
    static const QString kFileCreated;
    static const QString kPreviewQuestion;
    static const QString kLotusQuestion;
    static const QString kOutputFailed;
    static const QString kOutputPrint;
    static const QString kOutputExcel;
    static const QString kOutputLotus;
    static const QString kOutputXml;
    static const QString kOutputHtml;
    static const QString kOutputText;
    static const QString kOverlapLegend;

    // Reads, asks the host and opens screens through this module alone.
    explicit AbsenceSummaryPresenter(OSPModule& module);

    // Asks the host for its current unit, fills the other types and sets the
    // remembered (or default) dates and choices. Does not load the rows.
    void open();

    // ---- what the screen shows ------------------------------------------------
    QString caption() const { return caption_; }
    QString calendarCaption() const;
    std::shared_ptr<clsLocation> location() const { return location_; }
    QStringList otherTypes() const { return otherTypes_; }
    QStringList outputChoices() const;
    QStringList reportGroupings() const { return offeredReportGroupings(sql_); }
    QStringList unitTypes() const { return {kUnitAndSubUnits, kUnitOnly}; }

    // ---- the dates and the filter ------------------------------------------
    OADate from() const { return filter_.from; }
    OADate to() const { return filter_.to; }
    const SummaryFilter& filter() const { return filter_; }
    void setHoliday(bool down) { filter_.holiday = down; remember(); }
    void setSick(bool down) { filter_.sick = down; remember(); }
    void setOther(bool down) { filter_.other = down; remember(); }
    void setShowNoPayDays(bool down) { filter_.showNoPayDays = down; remember(); }
    void setTickedOtherTypes(const QStringList& ticked) { filter_.otherTypes = ticked; remember(); }
    QString unitType() const { return unitType_; }
    void setUnitType(const QString& unitType);
    // Reads a typed date as leaving its box does: a "d/m" text gets the From
    // year; false (after "Please enter a valid ... date.") when it is no date.
    bool normaliseDate(const QString& typed, bool isFrom, QString* normalised) const;

    // ---- loading -------------------------------------------------------------
    // Loads with the typed dates: checks them (swapping a To before From), asks
    // the host for the rows when none are held or `reread` is set, then filters
    // them. False when a date was refused or the host's statement was refused or
    // failed; a load without rows says so and still counts as done.
    bool load(const QString& fromText, const QString& toText, bool reread = false);
    // Filters the held rows again (a latching button, the other-types list).
    void refilter();
    bool hasRows() const { return rows_.rowCount() > 0; }
    const SummaryRows& rows() const { return rows_; }
    const std::vector<int>& shown() const { return shown_; }
    const QMap<QDate, QString>& dayStyles() const { return dayStyles_; }
    // The start of the last shown absence; invalid when nothing is shown.
    QDate lastAbsenceStart() const;
    QString unitIds() const { return unitIds_; }
    QString hostSql() const { return sql_; }
    std::vector<SummaryPerson> people() const;

    // ---- the grid ---------------------------------------------------------------
    // The fields the grid shows (without cost rights no money and no cost column).
    std::vector<int> gridFields() const;
    // Whether a field's column starts hidden (from the eighth on, but Hours and
    // Day_Ratio; Master_Id always).
    bool startsHidden(int field, int position) const;
    static int columnWidth(const QString& fieldName);
    // The grouping of the grid: Reason, then Surname (those the rows hold).
    std::vector<int> gridGroupFields() const;
    // The employee of a record row; 0 when none.
    qint32 masterIdOf(int recordRow) const;
    // Opens the absence entry screen for the employee of a record row.
    void showAbsenceEntry(int recordRow) const;
    // Activating a calendar day: From and To become that day.
    void focusDay(const QDate& day);

    // ---- the report --------------------------------------------------------------
    SummaryTable report(ReportGrouping grouping) const;
    bool canViewCost() const;

    // ---- outputs -------------------------------------------------------------------
    // Runs an output choice over the table; the message of where the file went
    // (or why it failed) is also kept in lastOutputMessage(). False when cancelled or failed.
    bool output(const QString& choice, const SummaryTable& table, const QString& title, QWidget* parent);
    QString lastOutputMessage() const { return lastOutputMessage_; }
    QString lastOutputPath() const { return lastOutputPath_; }

private:
    OSPModule* module() const;
    void remember();
    QString askUnitIds();
    bool fetch();
    bool saveAs(const QString& choice, const SummaryTable& table, const QString& title, QWidget* parent);

    OSPModule* module_; // never null
    std::shared_ptr<clsLocation> location_;
    std::shared_ptr<clsListOfPeople> people_;
    QString caption_;
    QStringList otherTypes_;
    QString unitType_;
    SummaryFilter filter_;
    QString unitIds_;
    QString sql_;
    SummaryRows rows_;
    std::vector<int> shown_;
    QMap<QDate, QString> dayStyles_;
    QString lastOutputMessage_;
    QString lastOutputPath_;
};

} // namespace osp::ui

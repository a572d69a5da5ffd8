/*
 * Keeps the absence summary's state without widgets: the host's unit, the absence-type filter, the
 * fetched rows and the subset of rows that pass the filter. open() reads the host's unit and the
 * other plan types and restores the choices that a process-wide SummaryMemory holds. load() checks
 * the typed dates, asks the host for unit ids and its SQL, fetches the rows, then refilter()
 * derives shown_ and the calendar's day styles. The people list, grid columns and report are all
 * built from rows_ and shown_, so they are only meaningful after a load. Every setter calls
 * remember(), so the memory always mirrors the current filter, and output() writes a table through
 * the summary output service.
 */
#include "ui/absence_summary/absence_summary_presenter.h"

#include "data/fetch_helpers.h"
#include "facade/module_state.h"
#include "host/session.h"
#include "facade/osp_module.h"
#include "ui/absence_summary/summary_export.h"
#include "ui/absence_summary/summary_output_service.h"
#include "ui/absence_summary/summary_print.h"
#include "ui/absence_summary/summary_sql_guard.h"
#include "ui/kit/date_text.h"
#include "util/prompt_service.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <algorithm>

namespace osp::ui {

const QString AbsenceSummaryPresenter::kTitle = QStringLiteral("Absence Summary");
const QString AbsenceSummaryPresenter::kUnitAndSubUnits = QStringLiteral("Unit And Sub Unit(s)");
const QString AbsenceSummaryPresenter::kUnitOnly = QStringLiteral("Unit Only");
const QString AbsenceSummaryPresenter::kAllAbsenceTypes = QStringLiteral("All Absence Types");
const QString AbsenceSummaryPresenter::kNoData = QStringLiteral("No absence data returned. Using the criteria specified.");
const QString AbsenceSummaryPresenter::kNoRows = QStringLiteral("0 absence records found.");
const QString AbsenceSummaryPresenter::kBadFrom = QStringLiteral("Please enter a valid 'From' date.");
const QString AbsenceSummaryPresenter::kBadTo = QStringLiteral("Please enter a valid 'To' date.");
const QString AbsenceSummaryPresenter::kFileCreated = QStringLiteral("The following file has been created containing your data:");
const QString AbsenceSummaryPresenter::kPreviewQuestion = QStringLiteral("Do you want to preview the file?.");
const QString AbsenceSummaryPresenter::kLotusQuestion = QStringLiteral("Do you want to preview the file in Lotus123?.");
const QString AbsenceSummaryPresenter::kOutputFailed = QStringLiteral("The file could not be written:");
const QString AbsenceSummaryPresenter::kOutputPrint = QStringLiteral("Print/Print Preview");
const QString AbsenceSummaryPresenter::kOutputExcel = QStringLiteral("Open in Excel");
const QString AbsenceSummaryPresenter::kOutputLotus = QStringLiteral("Open in Lotus");
const QString AbsenceSummaryPresenter::kOutputXml = QStringLiteral("Save as XML File");
const QString AbsenceSummaryPresenter::kOutputHtml = QStringLiteral("Save as HTML File");
const QString AbsenceSummaryPresenter::kOutputText = QStringLiteral("Save as Text File");
const QString AbsenceSummaryPresenter::kOverlapLegend = QStringLiteral("Overlapping  Absence");

namespace {

// A list of unit ids that matches no unit.
const QString kNoUnits = QStringLiteral(",99999999999999");

// Decides which columns gridFields drops when the user has no cost rights. Any Money column
// counts, and so does any name containing "Cost" in any case, except names beginning "Cost_Code".
// For example, "Absence_Cost" is dropped, while "Cost_Code" and "Cost_Code_Desc" stay in the grid.
bool isCostField(const QString& name, SummaryColumnKind kind)
{
    if (kind == SummaryColumnKind::Money)
        return true;
    return name.contains(QLatin1String("Cost"), Qt::CaseInsensitive)
           && !name.startsWith(QLatin1String("Cost_Code"), Qt::CaseInsensitive);
}

} // namespace

// The function-local static is created on first use and shared by every presenter in the process,
// so a window made later starts from the choices of an earlier one.
SummaryMemory& summaryMemory()
{
    static SummaryMemory memory;
    return memory;
}

// A default SummaryMemory has an empty unitType, no typeChoice and zero dates, so the next open()
// falls back to every default.
void clearSummaryMemory() { summaryMemory() = SummaryMemory(); }

AbsenceSummaryPresenter::AbsenceSummaryPresenter(OSPModule& module) : module_(&module) {}

OSPModule* AbsenceSummaryPresenter::module() const { return module_; }

void AbsenceSummaryPresenter::open()
{
    OSPModule* m = module();
    // Without a module, a default-constructed clsLocation is used so that the caption's calls
    // below have an object to read.
    location_ = m ? m->GetLocation() : std::make_shared<clsLocation>();
    caption_ = QStringLiteral("Summary of absence for: ") + location_->LocationName() + QStringLiteral(" (")
               + QString::number(location_->LocationID()) + QLatin1Char(')');

    otherTypes_.clear();
    RecordsetPtr types;
    // The list holds the distinct plan types other than Sick, Holiday, empty and NULL. These types
    // fill the "Other types" tick list.
    FetchRecordset(module_->engineSession().server(), types, QStringLiteral("SELECT DISTINCT Plan_Type FROM REF_OSP_PLAN_TEMPLATES WHERE Plan_Type <> 'Sick' "
                                         "and Plan_Type <> 'Holiday' and Plan_Type <> '' and not Plan_Type IS NULL"));
    // When no recordset comes back, otherTypes_ stays empty and the window hides the tick list.
    if (types)
        for (types->MoveFirst(); !types->EOF_(); types->MoveNext())
            otherTypes_ << types->value(0).toString();
    // The sort is case-insensitive, so "annual" sorts before "Bereavement".
    std::sort(otherTypes_.begin(), otherTypes_.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });

    const SummaryMemory& memory = summaryMemory();
    unitType_ = memory.unitType.isEmpty() ? kUnitAndSubUnits : memory.unitType;
    // The remembered filter brings back the latching buttons and ticks. Its dates are overwritten
    // just below from memory.from and memory.to.
    if (memory.typeChoice) {
        filter_ = *memory.typeChoice;
        // Ticks only of types that still exist.
        QStringList ticked;
        for (const QString& type : filter_.otherTypes)
            if (otherTypes_.contains(type))
                ticked << type;
        filter_.otherTypes = ticked;
    } else {
        // With nothing remembered, the filter starts from its defaults with every other type
        // ticked.
        filter_ = SummaryFilter();
        filter_.otherTypes = otherTypes_;
    }
    OADate today = OADate::today();
    // The host's point-in-time date, when there is a module, decides the default year instead of
    // today.
    if (m)
        today = m->GetPointInTime()->PointDate();
    // A zero remembered date means not set. For a point-in-time date in year Y, From defaults to
    // 1/1/Y and To defaults to 31/12/Y.
    filter_.from = memory.from.isZero() ? DateSerial(today.year(), 1, 1) : memory.from;
    filter_.to = memory.to.isZero() ? DateSerial(today.year(), 12, 31) : memory.to;
}

// Copies the unit type, the whole filter and both dates into the shared memory. It is called after
// every change so that the memory never lags behind the screen.
void AbsenceSummaryPresenter::remember()
{
    SummaryMemory& memory = summaryMemory();
    memory.unitType = unitType_;
    memory.typeChoice = filter_;
    memory.from = filter_.from;
    memory.to = filter_.to;
}

QString AbsenceSummaryPresenter::calendarCaption() const
{
    const QString name = location_ ? location_->LocationName() : QString();
    // The caption ends in " Only" only for kUnitOnly; any other unit type reads as the unit and
    // its sub units.
    return name + (unitType_ == kUnitOnly ? QStringLiteral(" Only") : QStringLiteral(" and Sub Unit(s)"));
}

QStringList AbsenceSummaryPresenter::outputChoices() const
{
    // OfficeType() decides, case-insensitively, whether the spreadsheet entry reads "Open in
    // Lotus" or "Open in Excel". Print always comes first, and three file formats follow the
    // spreadsheet entry.
    const bool lotus = OfficeType().compare(QLatin1String("LOTUS"), Qt::CaseInsensitive) == 0;
    return {kOutputPrint, lotus ? kOutputLotus : kOutputExcel, kOutputXml, kOutputHtml, kOutputText};
}

void AbsenceSummaryPresenter::setUnitType(const QString& unitType)
{
    // Choosing the same unit type again keeps the held unit ids and rows.
    if (unitType == unitType_)
        return;
    unitType_ = unitType;
    // Clearing the rows as well makes the next load() fetch again, because it fetches whenever no
    // recordset is held.
    unitIds_.clear(); // another set of units: ask again
    rows_ = SummaryRows();
    remember();
}

bool AbsenceSummaryPresenter::normaliseDate(const QString& typed, bool isFrom, QString* normalised) const
{
    QString text = typed.trimmed();
    // "5/3" is completed with the year of the From date.
    if (text.count(QLatin1Char('/')) == 1) {
        // With From in year Y, the text "5/3" becomes "5/3/Y". When From is zero, today's year is
        // used. Text with two slashes is left as typed.
        const int year = (filter_.from.isZero() ? OADate::today() : filter_.from).year();
        text += QLatin1Char('/') + QString::number(year);
    }
    OADate date;
    // On a refused date, the message names the box, and *normalised is not touched.
    if (!readTypedDate(text, &date)) {
        promptService().MsgBox(isFrom ? kBadFrom : kBadTo, vbInformation, kTitle);
        return false;
    }
    // normalised may be null when only the check is wanted.
    if (normalised)
        *normalised = dateBoxText(date);
    return true;
}

QString AbsenceSummaryPresenter::askUnitIds()
{
    OSPModule* m = module();
    // With no location there is no unit to ask about, so the list that matches no unit is
    // returned.
    if (!location_)
        return kNoUnits;
    // Only for "Unit And Sub Unit(s)" and a personnel link does the host's people list for the
    // date range decide the units. It yields each distinct LocationID in first-seen order, joined
    // by commas, for example "12,40,7". people_ is kept so that people() can use the host's list.
    if (m && unitType_ == kUnitAndSubUnits && m->LinkType() == m_Personnel) {
        people_ = m->GetListOfPeople(location_, filter_.from, filter_.to, true);
        QStringList ids;
        QSet<qint32> seen;
        for (const auto& person : *people_)
            if (person && !seen.contains(person->LocationID())) {
                seen.insert(person->LocationID());
                ids << QString::number(person->LocationID());
            }
        // When the people list is empty, kNoUnits keeps the host's statement from matching every
        // unit.
        return ids.isEmpty() ? kNoUnits : ids.join(QLatin1Char(','));
    }
    // Otherwise the list is forgotten, so people() falls back to the employees named in the rows.
    people_.reset();
    return QString::number(location_->LocationID());
}

bool AbsenceSummaryPresenter::fetch()
{
    // The rows are cleared first, so any early return below leaves the presenter holding no rows.
    rows_ = SummaryRows();
    OSPModule* m = module();
    if (!m)
        return false;
    sql_ = m->GetAbsenceSummarySQL(unitIds_);
    // A statement that isSingleSelect rejects is never run; the user sees kRefusedSqlMessage and
    // the load counts as failed.
    if (!isSingleSelect(sql_)) {
        promptService().MsgBox(kRefusedSqlMessage, vbExclamation, kTitle);
        return false;
    }
    RecordsetPtr rs;
    // The returned flag and the recordset are separate results. A recordset with no rows still
    // becomes rows_ and returns true after the "No absence data" message, while a missing
    // recordset returns false.
    const bool any = FetchRecordset(module_->engineSession().server(), rs, trimmedStatement(sql_));
    if (!rs) {
        promptService().MsgBox(kNoData, vbInformation, kTitle);
        return false;
    }
    rows_ = SummaryRows(rs);
    if (!any)
        promptService().MsgBox(kNoData, vbInformation, kTitle);
    return true;
}

bool AbsenceSummaryPresenter::load(const QString& fromText, const QString& toText, bool reread)
{
    OADate from;
    OADate to;
    if (!readTypedDate(fromText.trimmed(), &from)) {
        promptService().MsgBox(kBadFrom, vbInformation, kTitle);
        return false;
    }
    if (!readTypedDate(toText.trimmed(), &to)) {
        promptService().MsgBox(kBadTo, vbInformation, kTitle);
        return false;
    }
    if (to.day() < from.day())
        std::swap(from, to);
    // The time part is dropped from both dates before they become the filter.
    filter_.from = from.dateOnly();
    filter_.to = to.dateOnly();
    remember();
    // Unit ids are asked for only on a reread or when none are held; setUnitType clears them to
    // force this step.
    if (reread || unitIds_.isEmpty())
        unitIds_ = askUnitIds();
    bool ok = true;
    // Without a reread and with a recordset already held, the host is not asked again; the held
    // rows are only filtered with the new dates.
    if (reread || !rows_.recordset())
        ok = fetch();
    // refilter runs even after a failed fetch, so shown_ and the day styles match the cleared
    // rows.
    refilter();
    return ok;
}

void AbsenceSummaryPresenter::refilter()
{
    // The day styles are computed from shown_, so shown_ must be rebuilt first.
    shown_ = filterSummaryRows(rows_, filter_);
    dayStyles_ = summaryDayStyles(rows_, shown_);
}

QDate AbsenceSummaryPresenter::lastAbsenceStart() const
{
    // When there is no Start_Date column, each row's day() value is read as a date serial instead.
    const int startField = rows_.field(QStringLiteral("Start_Date"));
    OADate last;
    for (const int r : shown_) {
        const OADate start = startField >= 0 ? rows_.value(r, startField).dateOr(OADate()) : OADate(double(rows_.day(r)));
        // The search starts from the zero date, so any later start wins; among equal starts the
        // first one is kept. When nothing is shown, the zero date is returned as an invalid QDate.
        if (start.serial() > last.serial())
            last = start;
    }
    return last.isZero() ? QDate() : last.toQDate();
}

std::vector<SummaryPerson> AbsenceSummaryPresenter::people() const
{
    std::vector<SummaryPerson> list;
    // The host's list is used when askUnitIds kept one. Each Master_Id appears once, in the list's
    // order, and null entries are skipped.
    if (people_) {
        QSet<qint32> seen;
        for (const auto& person : *people_) {
            if (!person || seen.contains(person->Master_Id()))
                continue;
            seen.insert(person->Master_Id());
            list.push_back({QString::number(person->Master_Id()), person->Forename(), person->Surname(),
                            person->LocationName()});
        }
        return list;
    }
    // Without the host's list: the employees the rows name.
    const int id = rows_.field(QStringLiteral("Master_Id"));
    const int forenames = rows_.field(QStringLiteral("Forenames"));
    const int surname = rows_.field(QStringLiteral("Surname"));
    const int location = rows_.field(QStringLiteral("Location"));
    // Without a Master_Id column no one can be told apart, so the list is empty. Other missing
    // columns only leave their text empty.
    if (id < 0)
        return list;
    QSet<qint32> seen;
    // Every held row is read, not only the shown ones, so the people list ignores the type filter.
    for (int r = 0; r < rows_.rowCount(); ++r) {
        const qint32 masterId = rows_.value(r, id).toLong();
        if (seen.contains(masterId))
            continue;
        seen.insert(masterId);
        list.push_back({QString::number(masterId), forenames >= 0 ? rows_.value(r, forenames).toString() : QString(),
                        surname >= 0 ? rows_.value(r, surname).toString() : QString(),
                        location >= 0 ? rows_.value(r, location).toString() : QString()});
    }
    return list;
}

bool AbsenceSummaryPresenter::canViewCost() const
{
    OSPModule* m = module();
    // With no module or no permissions object, cost counts as viewable.
    return !m || !m->Permissions() || m->Permissions()->CanViewAbsenceCost();
}

std::vector<int> AbsenceSummaryPresenter::gridFields() const
{
    std::vector<int> fields;
    const bool cost = canViewCost();
    // Grid column c shows field fields[c]. Dropping a field therefore shifts the later columns,
    // which is why the window maps column positions back through this list.
    for (int f = 0; f < rows_.fieldCount(); ++f)
        if (cost || !isCostField(rows_.fieldName(f), rows_.kind(f)))
            fields.push_back(f);
    return fields;
}

bool AbsenceSummaryPresenter::startsHidden(int field, int position) const
{
    const QString name = rows_.fieldName(field);
    // Master_Id starts hidden wherever it falls. Positions 0 to 6 start shown. From position 7 on,
    // only Hours and Day_Ratio start shown; for example, Reason at position 7 starts hidden.
    if (name.compare(QLatin1String("Master_Id"), Qt::CaseInsensitive) == 0)
        return true;
    if (position < 7)
        return false;
    return name.compare(QLatin1String("Hours"), Qt::CaseInsensitive) != 0
           && name.compare(QLatin1String("Day_Ratio"), Qt::CaseInsensitive) != 0;
}

int AbsenceSummaryPresenter::columnWidth(const QString& fieldName)
{
    if (fieldName.compare(QLatin1String("Location"), Qt::CaseInsensitive) == 0)
        return 200;
    if (fieldName.compare(QLatin1String("Absence Period"), Qt::CaseInsensitive) == 0)
        return 300;
    return 100;
}

std::vector<int> AbsenceSummaryPresenter::gridGroupFields() const
{
    std::vector<int> groups;
    // The grouping order is Reason first, then Surname; a name missing from the rows is skipped
    // without leaving a gap.
    for (const char* name : {"Reason", "Surname"}) {
        const int f = rows_.field(QString::fromLatin1(name));
        if (f >= 0)
            groups.push_back(f);
    }
    return groups;
}

qint32 AbsenceSummaryPresenter::masterIdOf(int recordRow) const
{
    const int f = rows_.field(QStringLiteral("Master_Id"));
    // The result is 0 when there is no Master_Id column or the row is out of range.
    // showAbsenceEntry treats 0 as no employee.
    return f < 0 || recordRow < 0 || recordRow >= rows_.rowCount() ? 0 : rows_.value(recordRow, f).toLong();
}

void AbsenceSummaryPresenter::showAbsenceEntry(int recordRow) const
{
    const qint32 masterId = masterIdOf(recordRow);
    if (OSPModule* m = module(); m && masterId > 0)
        m->ShowScreenAbsenceEntry(masterId);
}

void AbsenceSummaryPresenter::focusDay(const QDate& day)
{
    // From and To both become the activated day. Only the filter and the memory change here; the
    // rows are filtered again by the caller's next load.
    filter_.from = OADate::fromQDate(day);
    filter_.to = filter_.from;
    remember();
}

SummaryTable AbsenceSummaryPresenter::report(ReportGrouping grouping) const
{
    ReportRights rights;
    // The rights are set only when a permissions object exists; otherwise ReportRights' own
    // defaults stand.
    if (OSPModule* m = module(); m && m->Permissions()) {
        rights.canViewCost = m->Permissions()->CanViewAbsenceCost();
        rights.canViewReason = m->Permissions()->CanViewAbsenceReason();
    }
    return buildSummaryReport(rows_, shown_, grouping, rights);
}

bool AbsenceSummaryPresenter::output(const QString& choice, const SummaryTable& table, const QString& title,
                                     QWidget* parent)
{
    // Both fields are cleared first, so a cancelled or refused output leaves them empty for the
    // caller to show.
    lastOutputMessage_.clear();
    lastOutputPath_.clear();
    if (choice == kOutputPrint) {
        // The lambda holds references to table and title, so it may run only while this call is
        // still active.
        summaryOutputService().printPreview(parent, title,
                                            [&table, &title](QPrinter& printer) { printSummaryTable(table, title, printer); });
        return true;
    }
    return saveAs(choice, table, title, parent);
}

bool AbsenceSummaryPresenter::saveAs(const QString& choice, const SummaryTable& table, const QString& title,
                                     QWidget* parent)
{
    struct Kind {
        QString dialogTitle;
        QString filter;
        QString extension;
    };
    Kind kind;
    // Excel and Lotus both write an .xlsx workbook; they differ only in how the file is opened
    // afterwards.
    const bool spreadsheet = choice == kOutputExcel || choice == kOutputLotus;
    if (spreadsheet)
        kind = {QStringLiteral("Output as XLS File"), QStringLiteral("Excel Workbook (*.xlsx)"), QStringLiteral("xlsx")};
    else if (choice == kOutputXml)
        kind = {QStringLiteral("Output To XML"), QStringLiteral("XML Files (*.xml)"), QStringLiteral("xml")};
    else if (choice == kOutputHtml)
        kind = {QStringLiteral("Output To HTML"), QStringLiteral("HTML Files (*.htm *.html)"), QStringLiteral("htm")};
    else if (choice == kOutputText)
        kind = {QStringLiteral("Output To Text"), QStringLiteral("Text Files (*.txt)"), QStringLiteral("txt")};
    else
        return false;
    // An empty name means the dialog was cancelled; the method returns false and no message is
    // kept.
    const QString chosen = summaryOutputService().saveFileName(parent, kind.dialogTitle, kind.filter);
    if (chosen.isEmpty())
        return false;
    // The file is written to the chosen name, completed with the format's extension when it needs
    // one.
    const QString path = withDefaultExtension(chosen, kind.extension);
    QString why;
    bool written = false;
    if (spreadsheet)
        written = writeSummaryWorkbook(table, path, &why);
    else if (choice == kOutputXml)
        written = writeSummaryXml(table, path, &why);
    else if (choice == kOutputHtml)
        written = writeSummaryHtml(table, title, path, &why);
    else
        written = writeSummaryText(table, path, &why);
    const QString shownPath = QFileInfo(path).absoluteFilePath();
    if (!written) {
        // The failure message carries the full path and the writer's reason. It is both shown and
        // kept for the window's result label.
        lastOutputMessage_ = kOutputFailed + QStringLiteral("\n\n") + shownPath + QStringLiteral("\n\n") + why;
        promptService().MsgBox(lastOutputMessage_, vbCritical, kTitle);
        return false;
    }
    lastOutputPath_ = shownPath;
    lastOutputMessage_ = kFileCreated + QStringLiteral("\n\n") + shownPath;
    bool open = false;
    // An Excel workbook opens without asking; Lotus and every other file type first ask yes or no.
    if (choice == kOutputExcel)
        open = true;
    else if (choice == kOutputLotus)
        open = promptService().MsgBox(lastOutputMessage_ + QStringLiteral("\n\n") + kLotusQuestion,
                                      vbYesNo + vbQuestion, kTitle) == vbYes;
    else
        open = promptService().MsgBox(lastOutputMessage_ + QStringLiteral("\n\n") + kPreviewQuestion,
                                      vbYesNo + vbQuestion, kTitle) == vbYes;
    // A file that cannot be opened still counts as written, so the method returns true after the
    // warning.
    if (open && !summaryOutputService().openWithDefaultProgram(shownPath))
        promptService().MsgBox(lastOutputMessage_ + QStringLiteral("\n\nNo program could be found to open it."),
                               vbExclamation, kTitle);
    return true;
}

} // namespace osp::ui

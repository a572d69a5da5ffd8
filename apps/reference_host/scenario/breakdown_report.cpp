/*
 * Renders, as plain text, a report of absences and their daily and yearly breakdowns from a JSON
 * object whose keys are table names and whose values are arrays of row objects. Absences are
 * sorted by employee and start date. Each gets a heading line, an entitlement line, a table of its
 * days matched by Absence_Id, and a totals line. A plan-years table follows when there are yearly
 * rows. Columns line up through QString::arg field widths, where a negative width left-aligns and
 * a positive one right-aligns, and missing tables or fields read as empty or zero rather than
 * failing.
 */
#include "reference_host/scenario/breakdown_report.h"

#include <QJsonArray>
#include <QStringList>
#include <QTextStream>
#include <algorithm>

namespace osp::refhost::scenario {
namespace {

// Every number is shown fixed-point, two decimals unless asked otherwise; a missing or non-numeric
// value reads as 0 and prints "0.00".
QString num(const QJsonValue& v, int decimals = 2) { return QString::number(v.toDouble(), 'f', decimals); }
// A flag is on when its field is any non-zero number; a missing field, text or a JSON boolean
// reads as 0 and so as off.
bool set(const QJsonObject& row, const char* flag) { return row.value(QLatin1String(flag)).toDouble() != 0.0; }

QString weekday(const QJsonObject& day)
{
    static const QStringList names{QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                                   QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")};
    // Day_Of_Week counts from 1 for Sunday, so 2 gives "Mon"; 0, a missing field or anything past
    // 7 gives "?".
    const int n = day.value(QStringLiteral("Day_Of_Week")).toInt();
    return n >= 1 && n <= 7 ? names.at(n - 1) : QStringLiteral("?");
}

QString flags(const QJsonObject& day)
{
    QStringList f;
    if (set(day, "Waiting_Day"))
        f << QStringLiteral("waiting");
    if (set(day, "Excluded_Day"))
        f << QStringLiteral("excluded");
    if (set(day, "Half_Day"))
        f << QStringLiteral("half ") + day.value(QStringLiteral("AM_PM_Marker")).toString();
    // Any of the five override fields adds a single "overridden", so a day with both hours and
    // cost overridden still shows it once.
    if (set(day, "WorkingDay_Overriden") || set(day, "Hours_Overriden") || set(day, "WaitingDay_Overriden")
        || set(day, "ExcludedDay_Overriden") || set(day, "Cost_Overriden"))
        f << QStringLiteral("overridden");
    // Entries come in a fixed order joined with ", ", e.g. "waiting, excluded"; a day with no
    // flags gives an empty string.
    return f.join(QStringLiteral(", "));
}

QList<QJsonObject> rows(const QJsonObject& tables, const char* name)
{
    QList<QJsonObject> list;
    // A table that is absent or not an array yields an empty list, and a non-object element an
    // empty object.
    for (const QJsonValue& v : tables.value(QLatin1String(name)).toArray())
        list.append(v.toObject());
    return list;
}

} // namespace

QString breakdownReport(const QJsonObject& tables)
{
    QString text;
    QTextStream out(&text);
    QList<QJsonObject> absences = rows(tables, "DB_OSP_ABSENCE");
    // Ties on Master_Id fall back to Start_Date compared as text, so the order is that of the
    // strings; stable_sort keeps the input order of rows equal on both.
    std::stable_sort(absences.begin(), absences.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const int ia = a.value(QStringLiteral("Master_Id")).toInt(), ib = b.value(QStringLiteral("Master_Id")).toInt();
        return ia != ib ? ia < ib
                        : a.value(QStringLiteral("Start_Date")).toString() < b.value(QStringLiteral("Start_Date")).toString();
    });
    // All day rows are read once and scanned again for each absence below.
    const QList<QJsonObject> days = rows(tables, "DB_OSP_DAILY_BREAKDOWN");
    // Each heading is padded to the width its day-row value gets below, e.g. "Date" to 10
    // characters left-aligned and "Cost" to 9 right-aligned, so headings sit over their columns.
    const QString header = QStringLiteral("  %1 %2 %3 %4 %5 %6 %7 %8 %9  %10")
                               .arg(QStringLiteral("Date"), -10)
                               .arg(QStringLiteral("Day"), -3)
                               .arg(QStringLiteral("Work"), 4)
                               .arg(QStringLiteral("Hours"), 6)
                               .arg(QStringLiteral("Full"), 5)
                               .arg(QStringLiteral("Red1"), 5)
                               .arg(QStringLiteral("Red2"), 5)
                               .arg(QStringLiteral("NoPay"), 5)
                               .arg(QStringLiteral("Cost"), 9)
                               .arg(QStringLiteral("Flags"));
    for (const QJsonObject& a : absences) {
        const int ndx = a.value(QStringLiteral("Ndx")).toInt();
        const QString currency = a.value(QStringLiteral("Absence_Cost_Currency")).toString();
        // The id and employee fill %1 and %2, then one multi-argument arg fills %3 to %8 in order;
        // an absence without Completed_Absence set reads as open-ended, and one with
        // Continuous_Period set is marked as linked.
        out << QStringLiteral("Absence %1: employee %2, %3, %4 to %5%6, plan \"%7\"%8\n")
                   .arg(ndx)
                   .arg(a.value(QStringLiteral("Master_Id")).toInt())
                   .arg(a.value(QStringLiteral("Reason")).toString(), a.value(QStringLiteral("Start_Date")).toString(),
                        a.value(QStringLiteral("End_Date")).toString(),
                        set(a, "Completed_Absence") ? QString() : QStringLiteral(" (open-ended)"),
                        a.value(QStringLiteral("Plan_Name")).toString(),
                        set(a, "Continuous_Period") ? QStringLiteral(", linked to the one before") : QString());
        out << QStringLiteral("  Entitlement full %1, reduced 1 %2, reduced 2 %3; taken before: full %4, reduced 1 %5, "
                              "reduced 2 %6, no pay %7\n")
                   .arg(num(a.value(QStringLiteral("Full_Pay_Entitlement"))), num(a.value(QStringLiteral("ReducedPay1_Entitlement"))),
                        num(a.value(QStringLiteral("ReducedPay2_Entitlement"))), num(a.value(QStringLiteral("Taken_At_Full_Pay"))),
                        num(a.value(QStringLiteral("Taken_At_ReducedPay1"))), num(a.value(QStringLiteral("Taken_At_ReducedPay2"))),
                        num(a.value(QStringLiteral("Taken_At_No_Pay"))));
        out << header << '\n';
        // Running totals for this absence only, reset for each absence.
        int working = 0;
        double hours = 0, full = 0, red1 = 0, red2 = 0, none = 0, cost = 0;
        for (const QJsonObject& d : days) {
            // A day belongs to the absence whose Ndx equals its Absence_Id; other days are skipped
            // here and printed in their own absence's pass.
            if (d.value(QStringLiteral("Absence_Id")).toInt() != ndx)
                continue;
            // Working days are counted, while hours, ratios and cost are summed over every day of
            // the absence, working or not.
            working += set(d, "Working_Day") ? 1 : 0;
            hours += d.value(QStringLiteral("Hours")).toDouble();
            full += d.value(QStringLiteral("Full_Pay_Ratio")).toDouble();
            red1 += d.value(QStringLiteral("Reduced_Pay1_Ratio")).toDouble();
            red2 += d.value(QStringLiteral("Reduced_Pay2_Ratio")).toDouble();
            none += d.value(QStringLiteral("No_Pay_Ratio")).toDouble();
            cost += d.value(QStringLiteral("Cost")).toDouble();
            // Cells use the header's widths; the currency symbol is joined to the amount before
            // padding, so both together right-align in 9 characters.
            out << QStringLiteral("  %1 %2 %3 %4 %5 %6 %7 %8 %9  %10")
                       .arg(d.value(QStringLiteral("Start_Date")).toString(), -10)
                       .arg(weekday(d), -3)
                       .arg(set(d, "Working_Day") ? QStringLiteral("yes") : QStringLiteral("no"), 4)
                       .arg(num(d.value(QStringLiteral("Hours"))), 6)
                       .arg(num(d.value(QStringLiteral("Full_Pay_Ratio"))), 5)
                       .arg(num(d.value(QStringLiteral("Reduced_Pay1_Ratio"))), 5)
                       .arg(num(d.value(QStringLiteral("Reduced_Pay2_Ratio"))), 5)
                       .arg(num(d.value(QStringLiteral("No_Pay_Ratio"))), 5)
                       .arg(currency + num(d.value(QStringLiteral("Cost"))), 9)
                       .arg(flags(d))
                << '\n';
        }
        // "Totals" padded to 14 spans the Date (10), a space and the Day (3) columns, so the
        // working-day count lands under Work; the totals line has no Flags column.
        out << QStringLiteral("  %1 %2 %3 %4 %5 %6 %7 %8\n")
                   .arg(QStringLiteral("Totals"), -14)
                   .arg(working, 4)
                   .arg(QString::number(hours, 'f', 2), 6)
                   .arg(QString::number(full, 'f', 2), 5)
                   .arg(QString::number(red1, 'f', 2), 5)
                   .arg(QString::number(red2, 'f', 2), 5)
                   .arg(QString::number(none, 'f', 2), 5)
                   .arg(currency + QString::number(cost, 'f', 2), 9);
        out << '\n';
    }
    const QList<QJsonObject> years = rows(tables, "DB_OSP_YEARLY_BREAKDOWN");
    // The plan-years table is printed only when there are yearly rows; without them the report
    // ends after the last absence.
    if (!years.isEmpty()) {
        out << QStringLiteral("Plan years\n");
        out << QStringLiteral("  %1 %2 %3 %4 %5 %6 %7 %8 %9 %10\n")
                   .arg(QStringLiteral("Employee"), -8)
                   .arg(QStringLiteral("Type"), -8)
                   .arg(QStringLiteral("Start"), -10)
                   .arg(QStringLiteral("End"), -10)
                   .arg(QStringLiteral("Full"), 7)
                   .arg(QStringLiteral("B/fwd"), 6)
                   .arg(QStringLiteral("Adjust"), 6)
                   .arg(QStringLiteral("Taken"), 7)
                   .arg(QStringLiteral("Left"), 7)
                   .arg(QStringLiteral("R1/R2 taken"));
        // Rows print in the order given, unsorted; the last column joins the reduced-pay 1 and 2
        // amounts taken, e.g. "3.00/1.50".
        for (const QJsonObject& y : years)
            out << QStringLiteral("  %1 %2 %3 %4 %5 %6 %7 %8 %9 %10\n")
                       .arg(y.value(QStringLiteral("Master_Id")).toInt(), -8)
                       .arg(y.value(QStringLiteral("Plan_Type")).toString(), -8)
                       .arg(y.value(QStringLiteral("Start_Date")).toString(), -10)
                       .arg(y.value(QStringLiteral("End_Date")).toString(), -10)
                       .arg(num(y.value(QStringLiteral("Full_Entitlement"))), 7)
                       .arg(num(y.value(QStringLiteral("Brought_Forward_Amount"))), 6)
                       .arg(num(y.value(QStringLiteral("Full_Adjusted"))), 6)
                       .arg(num(y.value(QStringLiteral("Full_Taken"))), 7)
                       .arg(num(y.value(QStringLiteral("Full_Remaining"))), 7)
                       .arg(num(y.value(QStringLiteral("Reduced1_Taken"))) + QLatin1Char('/') + num(y.value(QStringLiteral("Reduced2_Taken"))));
    }
    return text;
}

} // namespace osp::refhost::scenario

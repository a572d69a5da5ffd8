#pragma once

#include "ui/absence_summary/summary_rows.h"

#include <QDate>
#include <QMap>
#include <QSet>
#include <QString>
#include <vector>

namespace osp::ui {

// Which absence days the summary shows: the latched type buttons, the other
// types ticked in the list, whether days that are not working days show, and
// the period. Type names are compared as values, never written into a filter
// text, so a type such as "Doctor's visit" is matched as it is spelled.
struct SummaryFilter {
    bool holiday = true;
    bool sick = true;
    bool other = true;
    QStringList otherTypes;     // the ticked entries of the other-types list
    bool showNoPayDays = false; // up: working days only
    OADate from;
    OADate to;

    bool anyType() const { return holiday || sick || (other && !otherTypes.isEmpty()); }
};

// The positions of the rows the filter lets through, in record set order.
std::vector<int> filterSummaryRows(const SummaryRows& rows, const SummaryFilter& filter);

// The calendar's day styles.
inline const QString kStyleRed = QStringLiteral("Red");
inline const QString kStyleBlue = QStringLiteral("Blue");
inline const QString kStyleYellow = QStringLiteral("Yellow");
inline const QString kStyleMauve = QStringLiteral("Mauve");

// The style of each day the rows fall on: "Blue" for a holiday, "Red" for a
// sickness, "Yellow" for any other type, "Mauve" for a day with more than one
// absence row.
QMap<QDate, QString> summaryDayStyles(const SummaryRows& rows, const std::vector<int>& shown);

} // namespace osp::ui

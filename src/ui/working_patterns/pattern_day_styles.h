#pragma once

#include <QChar>
#include <QColor>
#include <QString>

namespace osp::ui {

// The day styles of the working pattern calendar.
namespace PatternStyle {
inline const QString Yellow = QStringLiteral("Yellow");       // working day
inline const QString DrkYellow = QStringLiteral("DrkYellow"); // working day with its own sessions
inline const QString Red = QStringLiteral("Red");             // company holiday, not worked
inline const QString Blue = QStringLiteral("Blue");           // public holiday, not worked
inline const QString Maroon = QStringLiteral("Maroon");       // working day on a company holiday
inline const QString Aqua = QStringLiteral("Aqua");           // working day on a public holiday
} // namespace PatternStyle

// How one date looks, from what is known of it.
struct PatternDayFacts {
    bool working = false;    // a working date of the pattern
    QChar holiday;           // 'B' public, 'C' company, null for none (other types are skipped)
    bool hasSessions = false; // the date has sessions of its own
};

// The style name of a date: a holiday the pattern ignores leaves a working day
// as it is; one it does not ignore marks a working day as the overlap style;
// a holiday that is not worked shows the holiday's own style.
QString patternDayStyle(const PatternDayFacts& facts, bool ignoreCompanyHolidays, bool ignorePublicHolidays);

// True for the styles of a working date (Yellow, DrkYellow, Maroon, Aqua): what
// a repeated source date passes on.
bool isWorkingStyle(const QString& style);

// Back and text colours of a style (Windows colours written blue-green-red in the legend).
QColor patternStyleBackColour(const QString& style);
QColor patternStyleTextColour(const QString& style);

} // namespace osp::ui

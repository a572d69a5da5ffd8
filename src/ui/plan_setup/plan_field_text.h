#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace osp::ui {

// A box's text after a filter, and where its cursor goes back to.
struct FilteredText {
    QString text;
    int cursor = 0;
};

// Removes every character that is not a digit (with `allowPoint`, a digit or
// "."); the cursor keeps its place among the characters that stay.
FilteredText KeepDigitsOnly(const QString& text, int cursor, bool allowPoint = false);

// The whole number of a digits-only box: "" is 0; held to the 16-bit range.
qint16 wholeNumber16(const QString& digits);
qint32 wholeNumber32(const QString& digits);

// A decimal number as typed ("12.5", "-3", " 7 "); a point, never a comma,
// separates the decimals whatever the machine's language. "" is 0. None when
// the text is not a number.
std::optional<double> readDecimalText(const QString& text);
// A number as a box shows it: "12.5", "50", "0".
QString decimalText(double value);

// The starter and leaver cut-off lists hold 35 entries: the first four named
// ones, then the days "1st" to "31st", stored as 101 to 131.
int cutOffValueOfIndex(int index);
int cutOffIndexOfValue(int value);
QStringList starterCutOffCaptions();
QStringList leaverCutOffCaptions();

// "January" ... "December".
QStringList monthNames();
// The last day a plan year may start on in the month (February 28).
int lastStartDayOfMonth(int month);

// The rounding list entries for a unit text ("Days" gives "... Half Day").
QStringList roundingCaptions(const QString& unitsText);

} // namespace osp::ui

#pragma once

#include "util/oadate.h"

#include <QString>

namespace osp::ui {

// The refusals of the date boxes, one per box.
inline const QString kInvalidStartDateMessage = QStringLiteral("Please enter a valid start date.");
inline const QString kInvalidEndDateMessage = QStringLiteral("Please enter a valid end date.");
inline const QString kInvalidExpiryDateMessage = QStringLiteral("Please enter a valid expiry date.");
inline const QString kInvalidPlanStartDateMessage = QStringLiteral("Please enter a valid start Date date.");

// The typed form of a date before it is read: every "." becomes "/", and a text of
// exactly 6 digits becomes "dd/mm/yy", of exactly 8 digits "dd/mm/yyyy".
QString normaliseTypedDate(const QString& typed);

// Reads a typed date after normalising it: "d/m/yy", "d/m/yyyy", "5 Mar 2020",
// "05 March 2020", "2020-03-05". Two-digit years 00-29 are 2000-2029, 30-99 are
// 1930-1999. Only dates from 1 January 100 to 31 December 9999, without a time.
// False (and *out untouched) for anything else, an empty text included.
bool readTypedDate(const QString& typed, OADate* out);

// How a date box shows its date: "05 Mar 2020"; "" for date 0.
QString dateBoxText(OADate date);

// Whether the key typed into a box holding `text` asks for today ("t" or "T" in an
// empty box).
bool isTodayKey(const QString& text, const QString& key);

} // namespace osp::ui

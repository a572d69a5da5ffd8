#pragma once

#include "util/value.h"

#include <QString>
#include <QtGlobal>

namespace osp {

// Hours as "hh:mm" text: the whole hours (at least two digits) and the minutes
// rounded half to even (7.5 -> "07:30", 100 -> "100:00").
QString HoursToText(double hours);

// Completes a typed time: "7" -> "07:00", "12" -> "12:00", "12:3" -> "12:30";
// a text whose first ":" is its second character, and any other length, is kept.
// The argument is replaced by the result.
QString NormaliseTimeText(QString& text);

// Minutes of a time or hours text: "7:30" -> 450, "7.5" -> 470 (the two decimals
// are minutes), "7" -> 420. The argument is normalised in place.
qint32 TimeTextToMinutes(QString& text);

// Minutes of an h.mm hours number, whose first two decimals are minutes:
// 7.30 -> 450, 7.5 -> 470.
qint32 HoursNumberToMinutes(double hmm);

// An h.mm number as it is held once read: rounded to two decimals.
double RoundHoursNumber(double hmm);

// "HH:MM" of a stored time: "9:00" -> "09:00"; "24:00" and texts that are not
// times are kept as they are, Null gives "".
QString FormatTimeText(const Value& stored);

} // namespace osp

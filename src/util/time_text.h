#pragma once

#include <QString>
#include <QtGlobal>

namespace osp {

// Turns 1 to 4 typed digits into "hh:mm" ("9" -> "09:00", "123" -> "12:30",
// "0930" -> "09:30"); "" for any other length.
QString PadTimeDigits(const QString& digits);

// Reads a typed time as ValidateTimeText does, without telling the user: false for
// a text it would refuse.
bool ReadTimeText(const QString& typed, QString* hhmm);

// Reads a typed time ("9", "9.30", "12:3", "0930") as "hh:mm". Every "." in the
// caller's text becomes ":". Bad input is reported to the user through the
// prompt service and gives "00:00".
QString ValidateTimeText(QString& text);

// Key filter of time and hours boxes: digits, ":" and backspace pass; any other
// key is cancelled by setting it to 0.
void FilterTimeKey(qint16& KeyAscii);

} // namespace osp

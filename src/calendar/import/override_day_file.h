#pragma once

#include "util/oadate.h"

#include <QString>
#include <QStringList>

namespace osp {

// An override-day file: a header line naming the columns, then one record per
// line with fields separated by commas (no quoting).
struct OverrideDayFile {
    QString header;
    QStringList lines; // the data lines, in order
};

// Reads the file as Windows-1252 text. Lines end with CR LF or LF; the line end
// after the last line does not make an extra, empty line. False when the file
// cannot be read or has no header line.
bool readOverrideDayFile(const QString& path, OverrideDayFile* out);

// Where the named columns stand in the header (first occurrence, 0-based; -1
// when missing) and how often each name occurs. Names are matched without
// regard to case or surrounding blanks.
struct OverrideHeader {
    int whichDateColumn = -1;
    int masterIdColumn = -1;
    int typeColumn = -1;
    int whichDateCount = 0;
    int masterIdCount = 0;
    int typeCount = 0;
};

OverrideHeader readOverrideHeader(const QString& headerLine);

// The header weights: WHICHDATE 1, MASTER_ID 52 and, for an import, TYPE 124,
// summed over every column carrying one of those names.
int importHeaderWeight(const OverrideHeader& header);
int removalHeaderWeight(const OverrideHeader& header);
// The import needs 125 when the caller names the employee (masterId of 1 or
// more) and the header has no MASTER_ID column, 177 otherwise.
bool importHeaderAccepted(const OverrideHeader& header, qint32 masterId);
// The removal needs 1 when the caller names the employee and the header has no
// MASTER_ID column, 53 otherwise.
bool removalHeaderAccepted(const OverrideHeader& header, qint32 masterId);

// The fields of a data line; a field the line does not reach reads as "".
class OverrideLine {
public:
    explicit OverrideLine(const QString& line);
    QString field(int column) const;

private:
    QStringList fields_;
};

// An employee id: a whole number from 1 to 2147483647, blanks around it allowed.
bool parseEmployeeId(const QString& text, qint32* out);
// A TYPE field that reads as the number 1 or 0.
bool parseOverrideType(const QString& text, qint16* out);
// A WHICHDATE field that reads as a date (a time of day alone is not a date).
// The time of day, if any, is dropped.
bool parseOverrideDate(const QString& text, OADate* out);

} // namespace osp

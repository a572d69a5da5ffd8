/*
 * Reads an override-day import file as Windows-1252 text, splits off its header line, and finds
 * the WHICHDATE, MASTER_ID and TYPE columns by name. The header checks compare a weighted count of
 * those names with fixed totals. The field parsers validate each cell and write their output only
 * on success.
 */
#include "calendar/import/override_day_file.h"

#include "util/windows1252.h"

#include <QFile>
#include <QRegularExpression>

#include <limits>

namespace osp {

bool readOverrideDayFile(const QString& path, OverrideDayFile* out)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = decodeWindows1252(file.readAll());
    // A read error fails, and so does a file that opened but decoded to no text.
    if (file.error() != QFileDevice::NoError || text.isEmpty())
        return false;

    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // "a\nb\n" splits into a, b and an empty tail that is no line of the file.
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    if (lines.isEmpty())
        return false;
    // The first line is the header; out->lines is left empty when the file has only a header.
    out->header = lines.takeFirst();
    out->lines = lines;
    return true;
}

OverrideHeader readOverrideHeader(const QString& headerLine)
{
    OverrideHeader header;
    const QStringList names = headerLine.split(QLatin1Char(','));
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names[i].trimmed().toUpper();
        if (name == QLatin1String("WHICHDATE")) {
            // Only the first column of each name is used, but every occurrence is counted, so
            // duplicates change the weights.
            if (header.whichDateCount++ == 0)
                header.whichDateColumn = i;
        } else if (name == QLatin1String("MASTER_ID")) {
            if (header.masterIdCount++ == 0)
                header.masterIdColumn = i;
        } else if (name == QLatin1String("TYPE")) {
            if (header.typeCount++ == 0)
                header.typeColumn = i;
        }
    }
    return header;
}

int importHeaderWeight(const OverrideHeader& header)
{
    // One of each name sums to 1+52+124 = 177; WHICHDATE with TYPE alone sums to 125.
    return header.whichDateCount * 1 + header.masterIdCount * 52 + header.typeCount * 124;
}

int removalHeaderWeight(const OverrideHeader& header)
{
    return header.whichDateCount * 1 + header.masterIdCount * 52;
}

bool importHeaderAccepted(const OverrideHeader& header, qint32 masterId)
{
    // A masterId of 1 or more lets the header omit MASTER_ID, and then 125 is required; otherwise
    // 177 is required.
    const bool callerNamesEmployee = masterId >= 1 && header.masterIdCount == 0;
    return importHeaderWeight(header) == (callerNamesEmployee ? 125 : 177);
}

bool removalHeaderAccepted(const OverrideHeader& header, qint32 masterId)
{
    const bool callerNamesEmployee = masterId > 0 && header.masterIdCount == 0;
    // The same rule for removal, without TYPE: 1 when the caller gives the employee and the header
    // has no MASTER_ID, else 53.
    return removalHeaderWeight(header) == (callerNamesEmployee ? 1 : 53);
}

OverrideLine::OverrideLine(const QString& line) : fields_(line.split(QLatin1Char(','))) {}

QString OverrideLine::field(int column) const
{
    // A column past the end of a short line, or a negative column, gives an empty string; fields
    // are not trimmed.
    if (column < 0 || column >= fields_.size())
        return QString();
    return fields_[column];
}

bool parseEmployeeId(const QString& text, qint32* out)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    const QString trimmed = text.trimmed();
    // The regex allows at most ten digits, so the text fits a qlonglong. The range check then
    // rejects 0 and values above the qint32 maximum, such as "4294967295".
    if (!digits.match(trimmed).hasMatch())
        return false;
    const qlonglong id = trimmed.toLongLong();
    if (id < 1 || id > std::numeric_limits<qint32>::max())
        return false;
    *out = qint32(id);
    return true;
}

bool parseOverrideType(const QString& text, qint16* out)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Any numeric text equal to 0 or 1 passes, so "1.0" is accepted while "2" and "0.5" are not.
    if (!ok || (value != 0.0 && value != 1.0))
        return false;
    *out = qint16(value);
    return true;
}

bool parseOverrideDate(const QString& text, OADate* out)
{
    OADate parsed;
    if (!parseDateText(text, &parsed))
        return false;
    // The time of day is dropped, and a date whose day part isZero is rejected.
    const OADate day = parsed.dateOnly();
    if (day.isZero())
        return false;
    *out = day;
    return true;
}

} // namespace osp

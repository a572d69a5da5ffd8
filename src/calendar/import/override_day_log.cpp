#include "calendar/import/override_day_log.h"

#include "util/windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace osp {
namespace {

const QLatin1String kLineEnd("\r\n");

} // namespace

OverrideDayLog::OverrideDayLog(OverrideRunKind kind, const QString& inputFile) : kind_(kind), inputFile_(inputFile) {}

QString OverrideDayLog::text() const
{
    QString out = kind_ == OverrideRunKind::Import
        ? QStringLiteral("Import File,Line Number,Result,WhichDate,Master_Id,Type")
        : QStringLiteral("File Name,Line Number,Result,WhichDate,Master_Id,Type");
    for (const Entry& entry : entries_) {
        out += kLineEnd;
        out += inputFile_;
        out += entry.spacedSeparator ? QStringLiteral(" ,") : QStringLiteral(",");
        out += QString::number(entry.lineNumber);
        out += entry.result;
        out += entry.whichDate;
        out += QLatin1Char(',');
        out += entry.masterId;
        out += QLatin1Char(',');
        out += entry.type;
    }
    return out;
}

QString overrideLogPath(const QString& inputFile, OverrideRunKind kind, OADate today)
{
    const QString name = (kind == OverrideRunKind::Import ? QStringLiteral("ImportOverrides_")
                                                          : QStringLiteral("RemoveOverrides_"))
        + today.toQDate().toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".log");
    return QDir(QFileInfo(inputFile).absolutePath()).filePath(name);
}

bool WriteLogFile(const QString& path, const QString& text, bool append)
{
    try {
        QFile file(path);
        const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        const QIODevice::OpenMode mode = append ? QIODevice::WriteOnly | QIODevice::Append
                                                : QIODevice::WriteOnly | QIODevice::Truncate;
        // The permissions apply when the file is created; a replaced file gets them too.
        if (!file.open(mode, ownerOnly))
            return false;
        if (!append && !file.setPermissions(ownerOnly))
            return false;
        const QByteArray bytes = encodeWindows1252(QString(text + kLineEnd));
        if (file.write(bytes) != bytes.size())
            return false;
        return file.flush();
    } catch (...) {
        return false;
    }
}

} // namespace osp

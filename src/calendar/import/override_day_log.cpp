/*
 * Renders a run's log lines and writes them to a dated file next to the input. Each entry becomes
 * one line: the input path, a separator, the line number, the result text with its own commas,
 * then the three echoed fields.
 */
#include "calendar/import/override_day_log.h"

#include "util/windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Runs of the same kind on the same day share a name, and finishLog replaces the earlier log.
QString overrideLogPath(const QString& inputFile, OverrideRunKind kind, OADate today)
{
    const QString name = (kind == OverrideRunKind::Import ? QStringLiteral("ImportOverrides_")
                                                          : QStringLiteral("RemoveOverrides_"))
        + today.toQDate().toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".log");
    return QDir(QFileInfo(inputFile).absolutePath()).filePath(name);
}

bool WriteLogFile(const QString& path, const QString& text, bool append)
{
    // Never through a symbolic link: a link planted where the log goes would
    // have the run overwrite whatever it points at. Opened without following
    // one, checked to be a plain file, and only then emptied.
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK keeps the open from waiting on a FIFO at the path, which the S_ISREG check then
    // refuses. There is no O_TRUNC, so emptying the file waits until after that check.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (!append && ::ftruncate(fd, 0) != 0)
        || (!append && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0)) {
        ::close(fd);
        return false;
    }
    QFile file;
    const QIODevice::OpenMode mode = append ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly;
    // With AutoCloseHandle, the QFile owns the descriptor from here on.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    if (append && !file.seek(file.size()))
        return false;
    const QByteArray bytes = encodeWindows1252(QString(text + kLineEnd));
    if (file.write(bytes) != bytes.size())
        return false;
    return file.flush();
}

} // namespace osp

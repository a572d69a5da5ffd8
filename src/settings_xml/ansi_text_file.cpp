/*
 * Reads and writes settings files as Windows-1252 text. Reading decodes the whole file in one
 * pass. Writing goes to an owner-only temporary file in the target's folder, which is flushed (and
 * fsynced on Unix) and then renamed over the target. Until that rename succeeds, any old file
 * stays as it was.
 */
#include "settings_xml/ansi_text_file.h"

#include "util/windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace osp {
namespace {

// std::filesystem needs a native path: wide characters on Windows, and elsewhere the bytes that
// QFile::encodeName gives, so that rename sees the same name Qt would use.
std::filesystem::path nativePath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace

bool readAnsiTextFile(const QString& path, QString* text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A read error after a successful open is also a failure, so a partly read file is never
    // decoded.
    if (file.error() != QFileDevice::NoError)
        return false;
    *text = decodeWindows1252(bytes);
    return true;
}

bool writePrivateAnsiTextFile(const QString& path, const QString& text)
{
    const QFileInfo target(path);
    // A path with no file name part, or one that names a directory, cannot be replaced by a file.
    if (target.fileName().isEmpty() || target.isDir())
        return false;
    // Created beside the target (so the final rename stays on one file system),
    // with owner-only permissions from the moment it exists.
    QTemporaryFile temp(target.absoluteDir().filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".XXXXXX")));
    if (!temp.open())
        return false;
    if (!temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const QByteArray bytes = encodeWindows1252(text);
    // On a short write or a failed flush, autoRemove is still on, so QTemporaryFile's destructor
    // deletes the temporary file.
    if (temp.write(bytes) != bytes.size() || !temp.flush())
        return false;
#ifdef Q_OS_UNIX
    if (::fsync(temp.handle()) != 0)
        return false;
#endif
    // Closed before the rename so that no handle stays open on the file being moved.
    temp.close();

    std::error_code error;
    std::filesystem::rename(nativePath(temp.fileName()), nativePath(target.absoluteFilePath()), error);
    if (error)
        return false;
    // After the rename the temporary name no longer exists; turning off autoRemove stops the
    // destructor from trying to delete it.
    temp.setAutoRemove(false);
    return true;
}

} // namespace osp

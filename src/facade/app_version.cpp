#include "facade/app_version.h"

#include <QStringList>

#define OSP_VERSION_TEXT_(x) #x
#define OSP_VERSION_TEXT(x) OSP_VERSION_TEXT_(x)

namespace osp {
namespace {

QString withoutLeadingZeros(const QString& part)
{
    bool ok = false;
    const qlonglong n = part.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : part.trimmed();
}

} // namespace

QString FormatAppVersion(const QString& major, const QString& minor, const QString& revision)
{
    return QStringList{withoutLeadingZeros(major), withoutLeadingZeros(minor), withoutLeadingZeros(revision)}.join(
        QLatin1Char('.'));
}

QString ComponentVersion()
{
    // Read as text, so that a version written with leading zeros is not taken
    // for an octal number.
    return FormatAppVersion(QStringLiteral(OSP_VERSION_TEXT(OSP_VERSION_MAJOR)),
                            QStringLiteral(OSP_VERSION_TEXT(OSP_VERSION_MINOR)),
                            QStringLiteral(OSP_VERSION_TEXT(OSP_VERSION_PATCH)));
}

} // namespace osp

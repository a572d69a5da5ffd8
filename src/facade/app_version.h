#pragma once

#include <QString>

namespace osp {

// "major.minor.revision" with each part's leading zeros dropped: 4, 06, 0068
// give "4.6.68".
QString FormatAppVersion(const QString& major, const QString& minor, const QString& revision);
// The component's own version.
QString ComponentVersion();

} // namespace osp

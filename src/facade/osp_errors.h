#pragma once

#include "host/cls_osp_error.h"

#include <QString>
#include <memory>

namespace osp {

// The fixed text of an error code, with "%1" to "%3" still in it.
QString OSPErrorText(qint32 code);
// The level an error of that code is raised with.
eOSPErrorLevel OSPErrorLevel(qint32 code);
// The error RaiseOSPError sends: Number, Level and the text with every "%1",
// then "%2", then "%3" replaced.
std::shared_ptr<clsOSPError> BuildOSPError(qint32 code, const QString& text1, const QString& text2,
                                           const QString& text3);

} // namespace osp

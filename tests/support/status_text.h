#pragma once

#include "util/result.h"

#include <QString>

namespace osp::test {

// "" for a success, otherwise the failure's text (never "" for a failure), so
// that a test can compare an operation's Status with the text it expects.
inline QString statusText(const Status& status)
{
    if (status)
        return QString();
    return status.error().text.isEmpty() ? QStringLiteral("(failed without a reason)") : status.error().text;
}

} // namespace osp::test

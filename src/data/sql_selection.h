#pragma once

#include "util/value.h"

#include <QList>
#include <QString>

namespace osp {

// A statement and the values bound to its "?" marks, in order.
struct SqlSelection {
    QString sql;
    QList<Value> params;
};

} // namespace osp

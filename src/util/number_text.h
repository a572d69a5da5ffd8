#pragma once

#include <QString>

namespace osp {

// An amount as the screens show a plain number: at most four decimals, no
// trailing zeros, no "-0" ("7.5", "90", "0"); a stored Single's noise
// (0.1f is 0.100000001) does not show.
QString plainNumber(double value);

} // namespace osp

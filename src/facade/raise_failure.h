#pragma once

#include <QString>

namespace osp {

// Tells the host through the Error event why an operation that answers only a
// number or a code did nothing: its own words, not a fixed table text.
void RaiseFailureText(const QString& description);

} // namespace osp

#pragma once

#include <QString>

namespace osp {

class HostGateway;

// Tells the host through the Error event why an operation that answers only a
// number or a code did nothing: its own words, not a fixed table text. Only a
// module hears it (a session without one has nobody to tell).
void RaiseFailureText(HostGateway& host, const QString& description);

} // namespace osp

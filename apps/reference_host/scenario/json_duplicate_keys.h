#pragma once

#include <QByteArray>
#include <QString>

namespace osp::refhost::scenario {

// The first key that an object of the JSON text holds twice, with where it is
// ("employees[0].HourlyRate"); "" when none does. A JSON reader keeps only the
// last of two equal keys, so a scenario that says two things would silently
// mean one. The text must already be valid JSON.
QString firstDuplicateKey(const QByteArray& json);

} // namespace osp::refhost::scenario

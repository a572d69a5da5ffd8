#pragma once

#include "data/schema_catalog.h"

namespace osp::refhost {

// The reference host's own tables: employees, their careers (working pattern and
// public holiday plan over time), hourly rates by date, job history, units and
// their people, and the lookup lists. Kept in the same database as the
// component's tables, under the schema component "reference_host".
SchemaComponent hostSchema();

// Registers the host's tables beside the component's, so that the next log-on
// creates or upgrades them. Safe to call more than once.
void registerHostSchema();

} // namespace osp::refhost

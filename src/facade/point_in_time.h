#pragma once

// The point in time lives with the host's objects; kept for code that includes it from here.
#include "host/point_in_time.h"

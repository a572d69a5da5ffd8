// A program file for the include check's own test: one allowed include, two that are not.
#include "plans/cls_plan_template.h"
#include "engine/employee_shard.h"
#  include <calendar/working_calendar.h>

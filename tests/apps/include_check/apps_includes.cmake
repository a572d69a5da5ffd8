# Fails when a file under APPS_DIR includes a header of the calendar, plans,
# engine or settings layers that a host may not use. The programs reach the
# core through the facade, the data, host and util headers, and the host-visible
# cls objects listed here; anything else they need belongs on the facade.
#
#   cmake -DAPPS_DIR=<folder> -P apps_includes.cmake
cmake_minimum_required(VERSION 3.20)

if(NOT APPS_DIR OR NOT IS_DIRECTORY "${APPS_DIR}")
  message(FATAL_ERROR "APPS_DIR is not a folder: '${APPS_DIR}'")
endif()

set(host_visible
  calendar/working_pattern.h    # clsWorkingPattern(s), the module's GetWorkingPatterns
  plans/cls_plan_template.h     # clsPlanTemplate
  plans/cls_plan_templates.h    # clsPlanTemplates, the module's GetOSPPlans
  plans/taken_during_period.h   # clsTakenDuringPeriod, the module's GetAbsenceDays
)

set(layer_include "^[ \t]*#[ \t]*include[ \t]*[\"<]([./]*/)?(src/)?((engine|calendar|plans|settings_xml)/[^\">]+)[\">]")
file(GLOB_RECURSE files "${APPS_DIR}/*.cpp" "${APPS_DIR}/*.h")
set(found 0)
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "${layer_include}")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "${layer_include}" _ "${line}")
    set(header "${CMAKE_MATCH_3}")
    if(NOT header IN_LIST host_visible)
      file(RELATIVE_PATH shown "${APPS_DIR}" "${file}")
      message("${shown}: includes ${header}, which is not on the host-visible list")
      math(EXPR found "${found} + 1")
    endif()
  endforeach()
endforeach()

if(found GREATER 0)
  message(FATAL_ERROR "${found} include(s) of the core's internals under ${APPS_DIR}")
endif()
message(STATUS "${APPS_DIR}: only host-visible headers of the core are included")

/*
 * Holds the steps shared by the import and the removal: the message-box title, writing the log and
 * offering to open it, and dropping what the working calendar has read of override days.
 */
#include "calendar/import/override_day_run.h"

#include "calendar/import/file_viewer.h"
#include "calendar/working_calendar.h"
#include "util/prompt_service.h"

namespace osp::override_day_run_detail {

QString messageTitle() { return QStringLiteral("QuorvelOSP"); }

QString finishLog(const OverrideDayLog& log, const QString& logPath, bool silent)
{
    // A failed write returns "" without any prompt.
    if (!WriteLogFile(logPath, log.text(), false))
        return QString();
    if (!silent
        && promptService().MsgBox(QStringLiteral("Do you want to view the log file?"), vbQuestion + vbYesNo,
                                  QStringLiteral("Create Log?"))
            == vbYes)
        fileViewerService().openFile(logPath);
    return logPath;
}

void overrideDaysChanged() { invalidateWorkingCalendar(); }

} // namespace osp::override_day_run_detail

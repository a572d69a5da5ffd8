// OSPModule: saving absences (the engine does the work).
#include "engine/absence_processing.h"
#include "facade/osp_module.h"

namespace osp {
namespace {

ProcessAbsenceArgs argsOf(bool ClearBreakdown, bool bSilent, bool SkipRecords, qint32 HalfDayStart, qint32 HalfDayEnd,
                          OADate AbsenceStartDate, OADate AbsenceEndDate, const QString& AbsenceType)
{
    ProcessAbsenceArgs args;
    args.ClearBreakdown = ClearBreakdown;
    args.bSilent = bSilent;
    args.SkipRecords = SkipRecords;
    args.HalfDayStart = eOSPHalfDaySetting(HalfDayStart);
    args.HalfDayEnd = eOSPHalfDaySetting(HalfDayEnd);
    args.AbsenceStartDate = AbsenceStartDate;
    args.AbsenceEndDate = AbsenceEndDate;
    args.AbsenceType = AbsenceType;
    return args;
}

} // namespace

QString OSPModule::CreateNewAbsenceRecord(const RecordsetPtr& rstFrmOSPAbsence, bool ClearBreakdown, bool bSilent,
                                          bool SkipRecords, qint32 HalfDayStart, qint32 HalfDayEnd,
                                          OADate AbsenceStartDate, OADate AbsenceEndDate, const QString& AbsenceType)
{
    return osp::CreateNewAbsenceRecord(rstFrmOSPAbsence, argsOf(ClearBreakdown, bSilent, SkipRecords, HalfDayStart, HalfDayEnd,
                                                                AbsenceStartDate, AbsenceEndDate, AbsenceType));
}

QString OSPModule::UpdateAbsenceRecord(const RecordsetPtr& rstFrmOSPAbsence, bool ClearBreakdown, bool bSilent,
                                       bool SkipRecords, qint32 HalfDayStart, qint32 HalfDayEnd, OADate AbsenceStartDate,
                                       OADate AbsenceEndDate, const QString& AbsenceType)
{
    return osp::UpdateAbsenceRecord(rstFrmOSPAbsence, argsOf(ClearBreakdown, bSilent, SkipRecords, HalfDayStart, HalfDayEnd,
                                                             AbsenceStartDate, AbsenceEndDate, AbsenceType));
}

} // namespace osp

#pragma once

#include "util/oadate.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace osp {

class Session;

// One row of the employee's job history as the host's statement returns it.
struct JobRow {
    OADate Start_Date;
    double Basic_Hours = 0.0;
    double Days_Per_Week = 0.0;
};

// The dates on which a plan year [startDate, endDate] is split for part-week pro
// rata. One element 0 means "no split". When the working week never changed (one
// row, or the statement reads Basic_Hours and Days_Per_Week and their pair changes
// at most once), the first job's start; otherwise the job starts lying at least a
// whole week inside the year. statementText is searched (case-sensitively) for
// the two column names.
QList<OADate> ComputeJobChangeDates(QList<JobRow> rows, const QString& statementText, OADate startDate,
                                    OADate endDate);

// True for one SELECT statement and nothing else: no second statement, no
// SELECT ... INTO, no WITH clause. The host writes the job-history statement,
// so it is checked before it is run.
bool IsSingleSelectStatement(const QString& sql);

// Asks the host for its job-history statement (RequestJobDatesSQL), runs it when
// it is a single SELECT, and returns ComputeJobChangeDates of its rows. One
// element 0 when there is no statement, a refused or failing one, or no rows.
QList<OADate> ReadJobChangeDates(Session& session, qint32 masterId, OADate startDate, OADate endDate);

// A plan year, first and last day.
struct JobPeriod {
    OADate start, end;
};
// ReadJobChangeDates of several plan years of the employee: the host is asked
// for each year's statement in order, then the statements run together (on
// PostgreSQL in one round trip), each free to fail alone. Years read on a guess
// (`guess`) may not be needed: a statement of theirs that fails gives none for
// its year and is not counted as a failed read (read alone when the year is
// needed, it counts then).
std::vector<std::optional<QList<OADate>>> ReadJobChangeDatesOfYears(Session& session, qint32 masterId,
                                                                    const std::vector<JobPeriod>& years, bool guess = false);

} // namespace osp

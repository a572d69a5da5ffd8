/*
 * Reads working-pattern rows from the server into plain structs: pattern names, per-day AM/PM
 * splits, sessions with their breaks, and day defaults with their breaks. The single loaders each
 * run one or two statements and answer none when any read fails; loadPatternRange sends all its
 * statements through one fetchTogether call and picks the results out by position. Every statement
 * builder used by both paths is shared, so a query and its breaks query always get the same
 * parameter list. Breaks are attached to their owner by Ndx and then sorted by start time, ties by
 * Ndx.
 */
#include "calendar/shift_rows.h"

#include "calendar/hours_text.h"
#include "calendar/session_hours.h"
#include "data/cls_server_exe.h"

#include <QHash>
#include <algorithm>

namespace osp {
namespace {

const QString kSessionTypeSession = QStringLiteral("Session");
const QString kSessionTypeOverride = QStringLiteral("Override");

// Statement parameters carry only the whole day number of a date, matching how Session_Date and
// WhichDate are compared.
Value dayValue(OADate date) { return Value(OADate(double(date.day()))); }

// A read that fails answers as none: the callers then have no rows to give.
RecordsetPtr fetch(ClsServerExe& server, const QString& sql, const QList<Value>& params)
{
    // A failed read becomes a null pointer, which each loader below turns into std::nullopt.
    return server.fetch(sql, params).valueOr(nullptr);
}

// Checked unless the column holds 0.
bool checkedColumn(const Value& v) { return v.isEmptyOrNull() || v.toDouble() != 0.0; }

ShiftOverrides overridesOf(const Recordset& rs)
{
    ShiftOverrides o;
    // The three hour columns are passed through RoundHoursNumber before they are kept; the two
    // check columns use the rule of checkedColumn.
    o.overrideHours = RoundHoursNumber(rs.value(QStringLiteral("Override_Hours")).toDouble());
    o.overrideHoursChecked = checkedColumn(rs.value(QStringLiteral("Override_Hours_Checked")));
    o.overrideAMBreakHours = RoundHoursNumber(rs.value(QStringLiteral("Override_AM_BreakHours")).toDouble());
    o.overridePMBreakHours = RoundHoursNumber(rs.value(QStringLiteral("Override_PM_BreakHours")).toDouble());
    o.overrideBreakHoursChecked = checkedColumn(rs.value(QStringLiteral("Override_BreakHours_Checked")));
    return o;
}

std::vector<ShiftBreakRow> breakRowsOf(Recordset& rs, const QString& ownerColumn)
{
    std::vector<ShiftBreakRow> rows;
    // Starts from the first record whatever the cursor position, so the same recordset can be read
    // again.
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        ShiftBreakRow b;
        b.Ndx = rs.value(QStringLiteral("Ndx")).toLong();
        b.ownerId = rs.value(ownerColumn).toLong();
        // Times are kept as the text FormatTimeText gives, which is what ClockSeconds later parses
        // for ordering.
        b.start = FormatTimeText(rs.value(QStringLiteral("Break_Start_Time")));
        b.end = FormatTimeText(rs.value(QStringLiteral("Break_End_Time")));
        b.breakTypeId = rs.value(QStringLiteral("Break_Type_Id")).toLong();
        b.breakTypeName = rs.value(QStringLiteral("Break_Type")).toString();
        b.reduceHours = rs.value(QStringLiteral("Reduce_Hours")).flag();
        rows.push_back(std::move(b));
    }
    return rows;
}

QString breakColumns(const QString& table, const QString& ownerColumn)
{
    // The owner column keeps its own name as its alias so breakRowsOf can read it by the same
    // name; the trailing space lets callers append a JOIN or WHERE clause directly.
    return QStringLiteral("SELECT T.Break_Type AS Break_Type, B.Ndx AS Ndx, B.%2 AS %2, "
                          "B.Break_Start_Time AS Break_Start_Time, B.Break_End_Time AS Break_End_Time, "
                          "B.Break_Type_Id AS Break_Type_Id, B.Reduce_Hours AS Reduce_Hours "
                          "FROM %1 B INNER JOIN REF_SHIFT_BREAK_TYPES T ON B.Break_Type_Id = T.Ndx ")
        .arg(table, ownerColumn);
}

// Sort key for a break start. ClockSeconds accepts hours 0 to 23 only, so "07:30" gives 27000
// while "24:00" or an unreadable text gives 86400 and sorts after every real time.
int breakOrderSeconds(const QString& time)
{
    int s = 0;
    if (ClockSeconds(time, &s))
        return s;
    return 24 * 3600; // "24:00" and unreadable times last
}

} // namespace

void sortBreakRows(std::vector<ShiftBreakRow>& breaks)
{
    // Stable, and ties on start time fall back to Ndx, so two breaks both starting at "10:00" keep
    // Ndx order every time.
    std::stable_sort(breaks.begin(), breaks.end(), [](const ShiftBreakRow& a, const ShiftBreakRow& b) {
        const int sa = breakOrderSeconds(a.start);
        const int sb = breakOrderSeconds(b.start);
        if (sa != sb)
            return sa < sb;
        return a.Ndx < b.Ndx;
    });
}

namespace {

const QString kPatternNameSql = QStringLiteral("SELECT Ndx, Plan_Name FROM REF_SHIFT_PLANS WHERE Ndx = ? ORDER BY Ndx");
// Only days with a stored split are read; days without one are simply absent from the map.
const QString kPersonSplitsSql = QStringLiteral("SELECT Ndx, WhichDate, AM_PM_Split FROM REF_SHIFT_PERSON_DAYS WHERE Master_Id = ? "
                                                "AND WhichDate >= ? AND WhichDate <= ? AND AM_PM_Split IS NOT NULL ORDER BY Ndx");
const QString kPatternSplitsSql = QStringLiteral("SELECT Ndx, WhichDate, AM_PM_Split FROM REF_SHIFT_DAYS WHERE Plan_Name = ? "
                                                 "AND WhichDate >= ? AND WhichDate <= ? AND AM_PM_Split IS NOT NULL ORDER BY Ndx");
// The same days by the pattern's id: a pattern without a row has the name "".
const QString kPatternSplitsByIdSql =
    QStringLiteral("SELECT Ndx, WhichDate, AM_PM_Split FROM REF_SHIFT_DAYS WHERE Plan_Name = "
                   "COALESCE((SELECT Plan_Name FROM REF_SHIFT_PLANS WHERE Ndx = ?), '') "
                   "AND WhichDate >= ? AND WhichDate <= ? AND AM_PM_Split IS NOT NULL ORDER BY Ndx");
const QString kDayDefaultsSql = QStringLiteral("SELECT * FROM REF_SHIFT_DAY_DEFAULTS WHERE Plan_Id = ? ORDER BY Ndx");

// Override sessions belong to one person (Master_Id); the other two types belong to the pattern
// (Plan_Id).
QString sessionOwnerColumn(SessionType type)
{
    return type == SessionType::OverrideSession ? QStringLiteral("Master_Id") : QStringLiteral("Plan_Id");
}

QList<Value> sessionParams(SessionType type, qint32 patternId, qint32 masterId, OADate from, OADate to)
{
    const bool override = type == SessionType::OverrideSession;
    // The order here, owner id, type text, from day, to day, matches the four placeholders of both
    // sessionsSql and sessionBreaksSql, so one list serves both statements.
    return {Value(int(override ? masterId : patternId)), Value(override ? kSessionTypeOverride : kSessionTypeSession), dayValue(from),
            dayValue(to)};
}

QString sessionsSql(SessionType type)
{
    return QStringLiteral("SELECT * FROM REF_SHIFT_SESSIONS WHERE %1 = ? AND Session_Type = ? "
                          "AND Session_Date >= ? AND Session_Date <= ?")
        .arg(sessionOwnerColumn(type));
}

QString sessionBreaksSql(SessionType type)
{
    // Selects the breaks of exactly the sessions sessionsSql returns, through the same owner, type
    // and date conditions.
    return breakColumns(QStringLiteral("REF_SHIFT_SESSION_BREAKS"), QStringLiteral("Session_Id"))
        + QStringLiteral("INNER JOIN REF_SHIFT_SESSIONS S ON B.Session_Id = S.Ndx "
                         "WHERE S.%1 = ? AND S.Session_Type = ? "
                         "AND S.Session_Date >= ? AND S.Session_Date <= ?")
              .arg(sessionOwnerColumn(type));
}

// The breaks of every day-default row of the pattern; those of the row in use are picked out.
const QString kAllDefaultBreaksSql = breakColumns(QStringLiteral("REF_SHIFT_DEFAULT_BREAKS"), QStringLiteral("Default_Id"))
    + QStringLiteral("INNER JOIN REF_SHIFT_DAY_DEFAULTS D ON B.Default_Id = D.Ndx WHERE D.Plan_Id = ?");

// A pattern with no row yields an empty name rather than none.
QString patternNameOf(Recordset& rs) { return rs.EOF_() ? QString() : rs.value(QStringLiteral("Plan_Name")).toString(); }

// Keyed by day number. Rows come ordered by Ndx and only the first row of a day is kept, so with
// two splits on one day the lower Ndx wins.
QMap<long, QString> splitsOf(Recordset& rs)
{
    QMap<long, QString> splits;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        const long day = rs.value(QStringLiteral("WhichDate")).toDate().day();
        if (!splits.contains(day))
            splits.insert(day, FormatTimeText(rs.value(QStringLiteral("AM_PM_Split"))));
    }
    return splits;
}

// The sessions in order (day, then the stored start text, then Ndx), without breaks.
std::vector<ShiftSessionRow> sessionRowsOf(Recordset& rs)
{
    std::vector<ShiftSessionRow> rows;
    std::vector<QString> storedStarts;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        ShiftSessionRow s;
        s.Ndx = rs.value(QStringLiteral("Ndx")).toLong();
        s.planId = rs.value(QStringLiteral("Plan_Id")).toLong();
        s.masterId = rs.value(QStringLiteral("Master_Id")).toLong();
        s.day = rs.value(QStringLiteral("Session_Date")).toDate().day();
        s.start = FormatTimeText(rs.value(QStringLiteral("Session_Start_Time")));
        s.end = FormatTimeText(rs.value(QStringLiteral("Session_End_Time")));
        s.overrides = overridesOf(rs);
        rows.push_back(std::move(s));
        // The raw stored start text is kept beside the formatted one and used for ordering, so
        // sessions of one day sort by that text, then by Ndx.
        storedStarts.push_back(rs.value(QStringLiteral("Session_Start_Time")).toString());
    }
    std::vector<std::size_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Sorting indices keeps each stored start text paired with its row while the rows are moved
    // into their final order.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (rows[a].day != rows[b].day)
            return rows[a].day < rows[b].day;
        const int c = QString::compare(storedStarts[a], storedStarts[b]);
        if (c != 0)
            return c < 0;
        return rows[a].Ndx < rows[b].Ndx;
    });
    std::vector<ShiftSessionRow> sorted;
    sorted.reserve(rows.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(rows[i]));
    return sorted;
}

// A break whose Session_Id is not among the given sessions is dropped; every session's breaks end
// up in start time order.
void attachBreaks(std::vector<ShiftSessionRow>& sessions, Recordset& breaks)
{
    QHash<qint32, std::size_t> byNdx;
    for (std::size_t i = 0; i < sessions.size(); ++i)
        byNdx.insert(sessions[i].Ndx, i);
    for (ShiftBreakRow& b : breakRowsOf(breaks, QStringLiteral("Session_Id"))) {
        const auto it = byNdx.constFind(b.ownerId);
        if (it != byNdx.constEnd())
            sessions[it.value()].breaks.push_back(std::move(b));
    }
    for (ShiftSessionRow& s : sessions)
        sortBreakRows(s.breaks);
}

// Only the first record is used; with the ORDER BY of kDayDefaultsSql that is the row with the
// lowest Ndx. No record leaves a default-built row.
ShiftDefaultsRow defaultsRowOf(Recordset& rs)
{
    ShiftDefaultsRow d;
    rs.MoveFirst();
    if (rs.EOF_())
        return d;
    d.Ndx = rs.value(QStringLiteral("Ndx")).toLong();
    d.planId = rs.value(QStringLiteral("Plan_Id")).toLong();
    d.amPmSplit = FormatTimeText(rs.value(QStringLiteral("AM_PM_Split")));
    d.defaultStart = FormatTimeText(rs.value(QStringLiteral("Default_Start_Time")));
    d.defaultEnd = FormatTimeText(rs.value(QStringLiteral("Default_End_Time")));
    d.dayStart = FormatTimeText(rs.value(QStringLiteral("Day_Start_Time")));
    d.dayEnd = FormatTimeText(rs.value(QStringLiteral("Day_End_Time")));
    d.overrides = overridesOf(rs);
    return d;
}

// The breaks among `breaks` that belong to the defaults row, in start time order.
void attachDefaultBreaks(ShiftDefaultsRow& d, Recordset& breaks)
{
    // With no defaults row d.Ndx is that of a default-built row, so breaks belonging to real rows
    // are not picked up.
    for (ShiftBreakRow& b : breakRowsOf(breaks, QStringLiteral("Default_Id")))
        if (b.ownerId == d.Ndx)
            d.breaks.push_back(std::move(b));
    sortBreakRows(d.breaks);
}

} // namespace

std::optional<QString> loadPatternName(ClsServerExe& server, qint32 patternId)
{
    // A failed read gives none; a pattern with no row gives an empty name.
    RecordsetPtr rs = fetch(server, kPatternNameSql, {Value(int(patternId))});
    if (!rs)
        return std::nullopt;
    return patternNameOf(*rs);
}

std::optional<QMap<long, QString>> loadDaySplits(ClsServerExe& server, SessionType type, const QString& patternName, qint32 masterId,
                                                 OADate from, OADate to)
{
    // Override splits are read by the person's Master_Id, the others by the pattern name.
    RecordsetPtr rs = type == SessionType::OverrideSession
        ? fetch(server, kPersonSplitsSql, {Value(int(masterId)), dayValue(from), dayValue(to)})
        : fetch(server, kPatternSplitsSql, {Value(patternName), dayValue(from), dayValue(to)});
    if (!rs)
        return std::nullopt;
    return splitsOf(*rs);
}

std::optional<std::vector<ShiftSessionRow>> loadSessionRows(ClsServerExe& server, SessionType type, qint32 patternId, qint32 masterId,
                                                            OADate from, OADate to)
{
    const QList<Value> params = sessionParams(type, patternId, masterId, from, to);
    RecordsetPtr rs = fetch(server, sessionsSql(type), params);
    if (!rs)
        return std::nullopt;
    std::vector<ShiftSessionRow> sessions = sessionRowsOf(*rs);
    // With no sessions the breaks statement is not run at all.
    if (sessions.empty())
        return sessions;
    RecordsetPtr breaks = fetch(server, sessionBreaksSql(type), params);
    // A failure reading the breaks fails the whole load, even though the sessions were read.
    if (!breaks)
        return std::nullopt;
    attachBreaks(sessions, *breaks);
    return sessions;
}

std::optional<std::vector<ShiftBreakRow>> loadSessionBreakRows(ClsServerExe& server, qint32 sessionId)
{
    RecordsetPtr rs = fetch(server, breakColumns(QStringLiteral("REF_SHIFT_SESSION_BREAKS"), QStringLiteral("Session_Id"))
                                + QStringLiteral("WHERE B.Session_Id = ?"),
                            {Value(int(sessionId))});
    if (!rs)
        return std::nullopt;
    // The breaks of one session only; they are returned in start time order.
    std::vector<ShiftBreakRow> rows = breakRowsOf(*rs, QStringLiteral("Session_Id"));
    sortBreakRows(rows);
    return rows;
}

std::optional<ShiftDefaultsRow> loadDayDefaultsRow(ClsServerExe& server, qint32 patternId, bool withBreaks)
{
    RecordsetPtr rs = fetch(server, kDayDefaultsSql, {Value(int(patternId))});
    if (!rs)
        return std::nullopt;
    ShiftDefaultsRow d = defaultsRowOf(*rs);
    // No defaults row, or breaks not wanted: the row is returned without a second read.
    if (rs->EOF_() || !withBreaks)
        return d;
    RecordsetPtr breaks = fetch(server, breakColumns(QStringLiteral("REF_SHIFT_DEFAULT_BREAKS"), QStringLiteral("Default_Id"))
                                    + QStringLiteral("WHERE B.Default_Id = ?"),
                                {Value(int(d.Ndx))});
    if (!breaks)
        return std::nullopt;
    // Unlike attachDefaultBreaks no filtering is needed here, since the statement already selects
    // this row's breaks.
    d.breaks = breakRowsOf(*breaks, QStringLiteral("Default_Id"));
    sortBreakRows(d.breaks);
    return d;
}

std::optional<PatternRangeRows> loadPatternRange(ClsServerExe& server, qint32 patternId, qint32 masterId, OADate from, OADate to,
                                                 bool withPattern, OADate patternFrom, OADate patternTo)
{
    // The override reads use from and to, while the pattern reads use patternFrom and patternTo,
    // so the two ranges can differ.
    const QList<Value> overrideSessions = sessionParams(SessionType::OverrideSession, patternId, masterId, from, to);
    // The position of each read is fixed: 0 splits, 1 sessions and 2 their breaks for the person,
    // then 3 name, 4 splits, 5 sessions, 6 their breaks, 7 defaults and 8 default breaks for the
    // pattern. The indexes below depend on this order.
    std::vector<ClsServerExe::Read> reads = {
        {kPersonSplitsSql, {Value(int(masterId)), dayValue(from), dayValue(to)}},
        {sessionsSql(SessionType::OverrideSession), overrideSessions},
        {sessionBreaksSql(SessionType::OverrideSession), overrideSessions},
    };
    if (withPattern) {
        const QList<Value> patternSessions = sessionParams(SessionType::Session, patternId, masterId, patternFrom, patternTo);
        // The pattern's splits are read by id here rather than by name, because the name is not
        // known until this same batch returns.
        reads.insert(reads.end(), {
                                      {kPatternNameSql, {Value(int(patternId))}},
                                      {kPatternSplitsByIdSql, {Value(int(patternId)), dayValue(patternFrom), dayValue(patternTo)}},
                                      {sessionsSql(SessionType::Session), patternSessions},
                                      {sessionBreaksSql(SessionType::Session), patternSessions},
                                      {kDayDefaultsSql, {Value(int(patternId))}},
                                      {kAllDefaultBreaksSql, {Value(int(patternId))}},
                                  });
    }
    const Result<std::vector<RecordsetPtr>> fetched = server.fetchTogether(reads);
    // Any failed read in the batch fails the whole range; no partial result is returned.
    if (!fetched)
        return std::nullopt;
    const std::vector<RecordsetPtr>& read = fetched.value();
    PatternRangeRows rows;
    rows.personSplits = splitsOf(*read[0]);
    rows.overrideSessions = sessionRowsOf(*read[1]);
    attachBreaks(rows.overrideSessions, *read[2]);
    if (withPattern) {
        // rows.pattern is set only when the pattern was asked for, and stays empty otherwise.
        auto pattern = std::make_shared<PatternDayRows>();
        pattern->patternName = patternNameOf(*read[3]);
        pattern->patternSplits = splitsOf(*read[4]);
        pattern->patternSessions = sessionRowsOf(*read[5]);
        attachBreaks(pattern->patternSessions, *read[6]);
        pattern->defaults = defaultsRowOf(*read[7]);
        attachDefaultBreaks(pattern->defaults, *read[8]);
        rows.pattern = std::move(pattern);
    }
    return rows;
}

} // namespace osp

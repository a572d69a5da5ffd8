/*
 * Splits a run over many employees into parts and converts parts to and from text. shardOfEmployee
 * picks a part from the id and count alone; inShard and employeesOfShard filter on it, and
 * parseShard and shardText convert between the typed 1-based "i/N" and the 0-based EmployeeShard.
 */
#include "engine/employee_shard.h"

#include <QRegularExpression>

namespace osp {

int shardOfEmployee(qint32 masterId, int count)
{
    // A count of 0, 1 or below puts every id in part 0, matching EmployeeShard::whole.
    if (count <= 1)
        return 0;
    // A fixed integer mix (the finaliser of MurmurHash3): the same answer on every
    // machine, and neighbouring or evenly stepped ids land far apart.
    quint32 h = quint32(masterId);
    h ^= h >> 16;
    h *= 0x85ebca6bU;
    h ^= h >> 13;
    h *= 0xc2b2ae35U;
    h ^= h >> 16;
    // Scales the mixed value to 0..count-1 by keeping the high 32 bits of the product rather than
    // taking a remainder: h = 0x80000000 with count 4 gives (2^31 * 4) >> 32 = 2.
    return int((quint64(h) * quint64(count)) >> 32);
}

bool inShard(qint32 masterId, const EmployeeShard& shard)
{
    return shard.whole() || shardOfEmployee(masterId, shard.count) == shard.index;
}

QList<qint32> employeesOfShard(const QList<qint32>& ids, const EmployeeShard& shard)
{
    if (shard.whole())
        return ids;
    QList<qint32> mine;
    for (const qint32 id : ids)
        if (inShard(id, shard))
            mine << id;
    return mine;
}

std::optional<EmployeeShard> parseShard(const QString& text, QString* why)
{
    // Spaces are allowed around the numbers and the slash; "100/4" fits the form and is then
    // rejected by the range checks below.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,3})\\s*/\\s*(\\d{1,3})\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    // `why` is written on every failure without a check, so callers must pass a valid pointer.
    if (!match.hasMatch()) {
        *why = QStringLiteral("\"%1\" is not a part such as 1/4").arg(text);
        return std::nullopt;
    }
    const int part = match.captured(1).toInt(), count = match.captured(2).toInt();
    if (count < 1 || count > kMaxShards) {
        *why = QStringLiteral("\"%1\": the number of parts must be from 1 to %2").arg(text).arg(kMaxShards);
        return std::nullopt;
    }
    if (part < 1 || part > count) {
        *why = QStringLiteral("\"%1\": the part must be from 1 to %2").arg(text).arg(count);
        return std::nullopt;
    }
    // The typed part is 1-based and the index 0-based: "2/4" gives index 1 of 4.
    return EmployeeShard{part - 1, count};
}

QString shardText(const EmployeeShard& shard) { return QStringLiteral("%1/%2").arg(shard.index + 1).arg(shard.count); }

} // namespace osp

#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace osp {

// One part of a run over many employees that several processes or machines
// share: part `index` (0-based) of `count`. The default is the whole run.
struct EmployeeShard {
    int index = 0;
    int count = 1;

    bool whole() const { return count <= 1; }
    friend bool operator==(const EmployeeShard&, const EmployeeShard&) = default;
};

// The most parts a run is split into.
inline constexpr int kMaxShards = 64;

// The part (0 .. count-1) the employee belongs to. It depends on the id alone,
// so each employee is in exactly one part whoever else is listed and whenever
// each part reads the list, and every machine agrees. The id is mixed first, so
// ids in steps (all even, every tenth) still spread evenly.
int shardOfEmployee(qint32 masterId, int count);
bool inShard(qint32 masterId, const EmployeeShard& shard);
// The shard's ids, in the order given.
QList<qint32> employeesOfShard(const QList<qint32>& ids, const EmployeeShard& shard);

// "i/N" as a person types it, i from 1 to N and N from 1 to kMaxShards; none with
// why otherwise.
std::optional<EmployeeShard> parseShard(const QString& text, QString* why);
// The shard as parseShard reads it ("2/4").
QString shardText(const EmployeeShard& shard);

} // namespace osp

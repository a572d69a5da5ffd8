#pragma once

#include <QList>
#include <QString>

namespace osp::bench {

// The working patterns of the generated population and their contracts.
struct BenchPattern {
    const char* name;
    QList<int> weekdays; // Qt::Monday = 1 .. Qt::Sunday = 7
    float basicHours;
    float daysPerWeek;
    int sharePercent;    // of the population
};

inline const QList<BenchPattern>& benchPatterns()
{
    static const QList<BenchPattern> patterns = {
        {"Full time", {1, 2, 3, 4, 5}, 37.5f, 5.0f, 60},
        {"Mon to Wed", {1, 2, 3}, 22.5f, 3.0f, 15},
        {"Mon to Thu", {1, 2, 3, 4}, 30.0f, 4.0f, 15},
        {"Tue to Sat", {2, 3, 4, 5, 6}, 37.5f, 5.0f, 10},
    };
    return patterns;
}

inline constexpr const char* kHolidayPlan = "England and Wales";

} // namespace osp::bench

#pragma once

#include "util/collection.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace osp {

// What a block of the day view stands for; breaks and sessions of the three origins.
enum class TaskType : qint32 {
    SessionBreak = 0,
    DefaultBreak = 1,
    SessionTask = 2,
    DefaultTask = 3,
    OverrideTask = 4,
    OverrideBreak = 5,
};

// The grain a time is rounded to; the day view's zoom levels use the same numbers.
enum class TimeFilterType : qint32 {
    NearestHour = 1,
    NearestHalfHour = 2,
    NearestQuarterHour = 3,
    NearestFiveMinutes = 4,
};

enum class Direction : qint32 {
    Up = 0,
    Down = 1,
};

bool IsBreakTask(TaskType type);

// One block to draw in the day view: a session or a break from StartTime to
// EndTime ("HH:MM"). A Colour of 0 or less means the colour follows the type.
class clsDayTask {
public:
    osp::TaskType Type() const { return type_; }
    void setTaskType(osp::TaskType type) { type_ = type; }
    // A Windows colour value 0x00BBGGRR.
    qint32 Colour() const { return colour_; }
    void setColour(qint32 colour) { colour_ = colour; }
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption) { caption_ = caption; }
    QString EndTime() const { return end_; }
    void setEndTime(const QString& time) { end_ = time; }
    QString StartTime() const { return start_; }
    void setStartTime(const QString& time) { start_ = time; }
    // For breaks: whether the break is deducted from the working time.
    bool ReduceHours() const { return reduceHours_; }
    void setReduceHours(bool reduce) { reduceHours_ = reduce; }
    // The key it was added under; empty when none.
    QString Key() const { return key_; }

private:
    friend class clsDayTasks;
    osp::TaskType type_ = osp::TaskType::SessionTask;
    qint32 colour_ = 0;
    QString caption_;
    QString end_;
    QString start_;
    bool reduceHours_ = false;
    QString key_;
};

using DayTaskPtr = std::shared_ptr<clsDayTask>;

// The ordered, 1-based tasks of one day, optionally keyed.
class clsDayTasks {
public:
    // Creates the task from the values and adds it; none when the key is taken.
    DayTaskPtr Add(const QString& startTime, const QString& endTime, TaskType taskType, const QString& caption,
                   qint32 colour, bool reduceHours, const QString& sKey = QString());
    DayTaskPtr Item(int position) const { return tasks_.Item(position); }
    DayTaskPtr Item(const QString& key) const { return tasks_.Item(key); }
    int Count() const { return tasks_.Count(); }
    bool Remove(int position) { return tasks_.Remove(position); }
    bool Remove(const QString& key);
    // Position 1..Count of a task of this collection; 0 when it is not here.
    int PositionOf(const clsDayTask* task) const;
    auto begin() const { return tasks_.begin(); }
    auto end() const { return tasks_.end(); }

private:
    Collection<clsDayTask> tasks_;
};

using DayTasksPtr = std::shared_ptr<clsDayTasks>;

} // namespace osp

/*
 * Keeps one day's view blocks in a keyed, 1-based collection. Removal by key finds the task's
 * position by pointer identity and then removes at that position.
 */
#include "calendar/day_tasks.h"

namespace osp {

bool IsBreakTask(TaskType type)
{
    return type == TaskType::SessionBreak || type == TaskType::DefaultBreak || type == TaskType::OverrideBreak;
}

DayTaskPtr clsDayTasks::Add(const QString& startTime, const QString& endTime, TaskType taskType, const QString& caption,
                            qint32 colour, bool reduceHours, const QString& sKey)
{
    auto task = std::make_shared<clsDayTask>();
    task->type_ = taskType;
    task->colour_ = colour;
    task->caption_ = caption;
    task->end_ = endTime;
    task->start_ = startTime;
    task->reduceHours_ = reduceHours;
    task->key_ = sKey;
    // When the key is already taken, the new task is discarded and null is returned.
    if (!tasks_.add(task, sKey))
        return nullptr;
    return task;
}

bool clsDayTasks::Remove(const QString& key)
{
    const DayTaskPtr task = tasks_.Item(key);
    // An unknown key gives false and leaves the collection unchanged.
    return task && tasks_.Remove(PositionOf(task.get()));
}

int clsDayTasks::PositionOf(const clsDayTask* task) const
{
    int position = 0;
    for (const DayTaskPtr& t : tasks_) {
        // The count is raised before the comparison, so the first task is at position 1.
        ++position;
        if (t.get() == task)
            return position;
    }
    return 0;
}

} // namespace osp

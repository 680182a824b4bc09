#pragma once

#include "core/tasks/GranularTask.h"

#include <cstdint>
#include <memory>
#include <vector>

/// Runs tasks one after the other, their total cost spread evenly over a period of samples.
///
/// `reset` and `advance` allocate nothing.
class GranularTaskList {
public:
    /// Appends a task. It takes part from the next `reset` on.
    template <typename Task>
    Task& add(std::unique_ptr<Task> task) {
        return insert(tasks.size(), std::move(task));
    }

    /// Puts a task before the one at `index`. Not while a schedule runs.
    template <typename Task>
    Task& insert(std::size_t index, std::unique_ptr<Task> task) {
        Task& added = *task;
        tasks.insert(tasks.begin() + static_cast<std::ptrdiff_t>(index), std::move(task));
        return added;
    }

    /// Starts a new schedule.
    void reset();

    /// Runs the granules that have become due. True when this call finished the last task.
    bool advance(int numSamples);

    int period = 1; ///< The length of a schedule in samples; above 0.

private:
    void moveToEnabledTask(std::size_t from);

    std::vector<std::unique_ptr<GranularTask>> tasks;
    std::size_t current = 0;
    int position = 0;
    int granule = 0;
    std::int64_t spent = 0;
    std::int64_t totalCost = 0;
};

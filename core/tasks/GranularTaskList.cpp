/*
 * Turns elapsed samples into a budget of cost and spends it on granules, task after task. The
 * reset adds up the total cost and rewinds; each advance works out the cost due at the new
 * position and runs whole granules until the next no longer fits. The members carry the progress
 * between calls.
 */
#include "core/tasks/GranularTaskList.h"

#include <algorithm>

void GranularTaskList::reset() {
    totalCost = 0;
    for (const auto& task : tasks) {
        if (!task->enabled)
            continue;
        task->prepare();
        totalCost += std::int64_t{task->numGranules} * task->granuleCost;
    }
    position = 0;
    spent = 0;
    moveToEnabledTask(0);
}

bool GranularTaskList::advance(int numSamples) {
    position = static_cast<int>(std::min<std::int64_t>(std::int64_t{position} + numSamples, period));
    // Measured from the start of the schedule, so rounding errors don't add up: a total of 10 over
    // 4 samples makes 2, 5, 7 and 10 due.
    const std::int64_t due = totalCost * position / period;
    if (due <= spent)
        return false;

    while (current < tasks.size()) {
        GranularTask& task = *tasks[current];
        // A task without granules is passed over, or it would hold up those behind it for good.
        if (const int left = task.numGranules - granule; left > 0) {
            // Rounds down: with 7 due, 4 spent and a cost of 2, one granule runs and the remaining
            // 1 waits.
            const int count = static_cast<int>(std::min<std::int64_t>((due - spent) / task.granuleCost, left));
            if (count == 0)
                return false;
            if (granule == 0)
                task.start();
            task.run(granule, count);
            granule += count;
            spent += std::int64_t{count} * task.granuleCost;
            if (count < left)
                return false;
            task.finish();
        }
        moveToEnabledTask(current + 1);
        if (current == tasks.size())
            return true;
    }
    return false;
}

void GranularTaskList::moveToEnabledTask(std::size_t from) {
    current = from;
    while (current < tasks.size() && !tasks[current]->enabled)
        ++current;
    granule = 0;
}

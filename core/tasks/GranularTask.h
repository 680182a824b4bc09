#pragma once

/// A computation cut into granules of equal cost, so that a `GranularTaskList` can spread it over several blocks.
class GranularTask {
public:
    virtual ~GranularTask() = default;

    /// Before a new schedule; may change the number and the cost of the granules.
    virtual void prepare() {}
    /// Before the first granule.
    virtual void start() {}
    virtual void run(int firstGranule, int count) = 0;
    /// After the last granule.
    virtual void finish() {}

    bool enabled = true;
    int numGranules = 0;
    int granuleCost = 1; ///< In any unit that the tasks of one list share; at least 1.
};

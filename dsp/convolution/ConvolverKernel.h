#pragma once

#include "core/tasks/GranularTaskList.h"
#include "dsp/convolution/Convolver.h"
#include "dsp/convolution/ConvolverPartition.h"
#include "dsp/convolution/KernelVersion.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class FFTCalculateTask;

/// A step in computing a kernel's samples. Together, a kernel's tasks set `samples` and `length` of the version.
class Convolver::UpdateTask : public GranularTask {
public:
    /// The version being computed; set by the kernel before each schedule.
    KernelVersion* version = nullptr;
};

/// The impulse response of one or more convolvers, which can change while they play.
///
/// A subclass adds the tasks that write its samples and calls `requestUpdate` when they are out of
/// date. The new version is computed into a spare slot a little in each block, over 20 ms or more,
/// and then becomes current; until the first is done the kernel is silent. No slot is rewritten
/// while a convolver may read it. Audio thread only; allocates only at construction.
class Convolver::Kernel : public wave::Component {
public:
    Kernel(wave::Environment& environment, const ConvolverPartition& plan);
    Kernel(const Kernel&) = delete;
    Kernel& operator=(const Kernel&) = delete;
    virtual ~Kernel() = default;

    [[nodiscard]] const ConvolverPartition& plan() const { return plan_; }
    [[nodiscard]] const KernelVersion& currentVersion() const { return versions[currentIndex]; }

    /// The current version, which from now on stays intact for as long as a convolver can need it.
    const KernelVersion& acquireCurrentVersion();

    /// Does this block's share of the work, unless another convolver has already asked for it.
    void updateOncePerBlock(int numSamples);

protected:
    virtual void update(int numSamples);

    void requestUpdate() { updatePending = true; }

    /// Adds a task after those added before, and ahead of the transforms. Only during construction.
    void addVersionTask(std::unique_ptr<UpdateTask> task);

private:
    class StoreInputTask;

    struct PartitionTasks {
        StoreInputTask* store;
        FFTCalculateTask* calculate;
    };

    [[nodiscard]] KernelVersion& nextVersion() { return versions[(currentIndex + 1) % versions.size()]; }
    [[nodiscard]] int fadeBlocks() const;
    [[nodiscard]] int updatePeriod() const;

    void addPartitions(const ConvolverPartition& level);
    void followPlanAndRate();
    void startUpdate(int period);
    void finishUpdate();

    const ConvolverPartition& plan_;
    std::vector<KernelVersion> versions;
    std::size_t currentIndex = 0;

    GranularTaskList schedule;
    std::vector<UpdateTask*> versionTasks;
    std::vector<PartitionTasks> partitionTasks;
    bool updatePending = true;
    bool updating = false;

    int activePartitions = 0;
    float rate = 0.0f;
    int keepTime = 0; ///< Samples for which a version is needed after a convolver has taken it up.
    std::int64_t switchPosition = 0;
    std::int64_t expectedPosition = 0;
    std::optional<std::uint32_t> blockSerial;
};

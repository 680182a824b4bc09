#pragma once

#include "core/tasks/GranularTaskList.h"
#include "dsp/convolution/ConvolverKernel.h"
#include "dsp/convolution/FFTTask.h"
#include "dsp/wave/HistoryBuffer.h"

#include <memory>
#include <optional>
#include <vector>

/// One level of a `Convolver`: an overlap-save convolution with equal partitions, and the smaller
/// stage for the kernel samples before them.
///
/// Time is cut into blocks as long as a partition. While block b + 1 arrives, block b is
/// transformed, its product with partition i is added to the output slot i blocks ahead, and the
/// nearest slot is transformed back, to be played during block b + 2.
///
/// A slot keeps the kernel version it started with, so a new version enters at the far end of the
/// ring. For the length of a fade, slots are computed with both the new and the old version.
class ConvolverStage : public wave::Component {
public:
    /// The top stage, which takes the kernel's versions and hands them down.
    ConvolverStage(wave::Environment& environment, Convolver::Kernel& kernel);

    /// A smaller stage, whose first partition is number `partitionOffset` of a version's spectra.
    ConvolverStage(wave::Environment& environment, const ConvolverPartition& plan, int partitionOffset);

    /// Starts this stage and the smaller ones from silence.
    void reset(const KernelVersion& version);

    /// False once the plan has changed its number of partitions, which calls for a reset.
    [[nodiscard]] bool followsPlan() const { return activePartitions == plan.activePartitions(); }

    /// Adds the convolution to `out`. Only the smallest stage reads `in`; the others read `delayed`.
    void process(const float* in, const float* delayed, float* out, int numSamples);

private:
    /// An output block as one version of the kernel makes it.
    struct Rendition {
        FFTStepper stepper;
        const KernelVersion* version = nullptr;
    };

    struct Slot {
        Rendition newest;
        Rendition previous;

        [[nodiscard]] bool fades() const { return previous.version != newest.version; }
    };

    /// The tasks that work on one of the two renditions of the slots.
    struct TaskSet {
        std::vector<FFTMultiplyTask*> multiply;
        FFTCalculateInverseTask* inverse = nullptr;
    };

    /// Slot -1 is being played, slot 0 is next.
    [[nodiscard]] Slot& slot(int blocksAhead);
    [[nodiscard]] bool holdsOff() const { return holdOff > 0 || (child && child->holdsOff()); }

    void createTasks();
    void takeInput(const float* in, int count);
    void render(float* out, int count);
    void addRendition(const Rendition& rendition, float* out, int count);
    void beginBlock();
    void adoptVersion(const KernelVersion& version);
    void scheduleBlock();
    void pointTasks(TaskSet& set, int partition, Rendition& rendition, bool enable);

    const ConvolverPartition& plan;
    int partitionOffset;
    Convolver::Kernel* kernel = nullptr;
    std::unique_ptr<ConvolverStage> child;
    int activePartitions = 0;

    AlignedFloatBuffer history; ///< The previous input block.
    FFTStepper filling;
    FFTStepper filled;
    int fillPosition = 0;
    int blocksSeen = 0; ///< Since the reset, up to the two after which there is output.

    std::vector<Slot> slots;
    int ringIndex = 0;

    GranularTaskList tasks;
    FFTCalculateTask* inputTask = nullptr;
    TaskSet newestTasks;
    TaskSet previousTasks;

    std::optional<HistoryBuffer> directHead;
    AlignedFloatBuffer headOutput;

    int holdOff = 0; ///< Samples before another version may be adopted.
    int crossfadeRemaining = 0;
    int crossfadeLength = 1;
    AlignedFloatBuffer fadingIn;
    AlignedFloatBuffer fadingOut;
};

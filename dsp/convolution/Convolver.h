#pragma once

#include "dsp/wave/DelayRingBuffer.h"
#include "dsp/wave/Filter.h"

#include <cstdint>
#include <memory>
#include <optional>

class ConvolverStage;

/// Convolves its input with a long kernel at the low, fixed latency of the kernel's plan.
///
///     ConvolverPartition plan{kernelLength, 256};
///     SmoothingKernel kernel{environment, plan};
///     Convolver convolver{environment, kernel};
///
/// The transforms are spread evenly over time, so every block costs about the same. A new version
/// of the kernel fades in over 20 ms. The node starts from silence after a reset and after any
/// block in which it was not pulled. Allocates only at construction.
class Convolver : public wave::Filter {
public:
    class Kernel;
    class UpdateTask;

    /// The kernel outlives the node. Several convolvers may share it.
    Convolver(wave::Environment& environment, Kernel& kernel);
    ~Convolver() override;

    /// In samples.
    [[nodiscard]] int latency() const;

protected:
    void process(const wave::Block& in, float* out, int numSamples, wave::Trigger trigger) override;

private:
    void initialize();
    void restart();

    Kernel& kernel;
    std::unique_ptr<ConvolverStage> stage;

    /// Makes the larger stages wait for the smallest one's latency.
    std::optional<DelayRingBuffer> inputDelay;
    AlignedFloatBuffer delayedBlock;

    std::int64_t expectedPosition = 0;
};

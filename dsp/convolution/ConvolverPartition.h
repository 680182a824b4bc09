#pragma once

#include "dsp/convolution/FFT.h"

#include <memory>

/// The plan by which a kernel is cut up: one level of equal partitions, and for a long kernel a
/// child plan with an eight times smaller FFT for the samples before them.
///
/// With a base block of 256, a kernel of 10000 samples has 8 partitions of 1024 from sample 2048
/// on, and a child with 16 partitions of 128. A plan outlives the kernels and convolvers built on it.
class ConvolverPartition {
public:
    /// The least time between two versions of a kernel, and the length of the fade between them.
    static constexpr int updateMs = 20;

    /// A kernel update takes at least one block period for this many partitions.
    static constexpr int minPartitionsPerUpdate = 4;

    /// `baseBlockSize`, taken up to a power of two, becomes the latency. With 0 the first 64
    /// samples of the kernel are convolved directly, and there is none.
    ConvolverPartition(int kernelLength, int baseBlockSize);

    /// Uses only the first `length` samples of the kernel, and only the partitions they need.
    /// Between blocks; the convolvers restart if their number changes.
    void setMaxKernelLength(int length);

    /// `updateMs` in samples, at least 1.
    [[nodiscard]] static int updateSamples(float sampleRate);

    [[nodiscard]] int latency() const { return latency_; }
    [[nodiscard]] int kernelLength() const { return kernelLength_; }
    [[nodiscard]] int maxKernelLength() const { return maxKernelLength_; }

    [[nodiscard]] const FFT& fft() const { return fft_; }
    [[nodiscard]] const ConvolverPartition* child() const { return child_.get(); }

    /// The length of this level's partitions, and of the blocks in which it takes its input.
    [[nodiscard]] int halfSize() const { return fft_.size() / 2; }
    [[nodiscard]] int partitionCount() const { return partitionsFor(kernelLength_); }
    [[nodiscard]] int activePartitions() const { return activePartitions_; }

    /// The kernel samples before this level's first partition, left to the child or the direct head.
    [[nodiscard]] int headLength() const { return child_ || latency_ == 0 ? fft_.size() : 0; }
    [[nodiscard]] bool hasDirectHead() const { return !child_ && latency_ == 0; }

private:
    [[nodiscard]] int partitionsFor(int length) const;

    FFT fft_;
    std::unique_ptr<ConvolverPartition> child_;
    int latency_ = 0;
    int kernelLength_;
    int maxKernelLength_ = 0;
    int activePartitions_ = 0;
};

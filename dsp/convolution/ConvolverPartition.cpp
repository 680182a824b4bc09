#include "dsp/convolution/ConvolverPartition.h"

#include <algorithm>
#include <bit>

namespace {

/// The smallest FFT of a plan without latency, and so the length of its direct head.
constexpr int directHeadLength = 64;

// Once a kernel is this many FFTs long, a level with a larger FFT takes over all but its head.
constexpr int longestKernelInFfts = 32;
constexpr int growth = 8;

int smallestFftSize(int baseBlockSize) {
    if (baseBlockSize < 1)
        return directHeadLength;
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(baseBlockSize, FFT::minSize))));
}

int fftSizeFor(int kernelLength, int baseBlockSize) {
    int size = smallestFftSize(baseBlockSize);
    while (size <= kernelLength / longestKernelInFfts)
        size *= growth;
    return size;
}

} // namespace

ConvolverPartition::ConvolverPartition(int kernelLength, int baseBlockSize)
    : fft_(fftSizeFor(kernelLength, baseBlockSize)), latency_(baseBlockSize < 1 ? 0 : smallestFftSize(baseBlockSize)),
      kernelLength_(std::max(kernelLength, 1)) {
    fft_.setWindow(FFT::Window::rectangular);
    if (fft_.size() > smallestFftSize(baseBlockSize))
        child_ = std::make_unique<ConvolverPartition>(fft_.size(), baseBlockSize);
    setMaxKernelLength(kernelLength_);
}

void ConvolverPartition::setMaxKernelLength(int length) {
    maxKernelLength_ = std::clamp(length, 1, kernelLength_);
    activePartitions_ = partitionsFor(maxKernelLength_);
}

int ConvolverPartition::updateSamples(float sampleRate) {
    return std::max(static_cast<int>(updateMs * double{sampleRate} / 1000.0), 1);
}

int ConvolverPartition::partitionsFor(int length) const {
    return (std::max(length - headLength(), 0) + halfSize() - 1) / halfSize();
}

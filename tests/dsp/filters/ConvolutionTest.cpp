/*
 * Checks the sliced FFT, the convolver and the smoothing kernel by comparing their output with a
 * slow direct calculation, a closed form or a list of weights. The convolver tests supply their
 * taps through SampleKernel, whose load() stores an array and requests an update; its task then
 * copies the array into a kernel version for the Convolver to play. A kernel loaded while sound is
 * running is taken over during later rendering, with a fade. Environment, kernel and convolver are
 * created in that order, because each is built on the one before.
 */
#include "dsp/convolution/Convolver.h"

#include "dsp/convolution/SmoothingKernel.h"
#include "tests/dsp/filters/FilterRig.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

using Signal = FilterRig::Signal;

/// A kernel that takes its samples from an array.
class SampleKernel : public Convolver::Kernel {
public:
    SampleKernel(wave::Environment& environment, const ConvolverPartition& plan) : Kernel(environment, plan) {
        // The task is bound to the member itself, not to its present contents, so one task serves
        // every later load(). The kernel must therefore stay where it was built: a copy's task
        // would still read the old object.
        addVersionTask(std::make_unique<CopyTask>(samples));
    }

    // The samples have to be in place before the update is requested, since the task reads them
    // only when it runs. They must not outnumber the taps the plan allows for, as the copy makes
    // no check.
    void load(const Signal& newSamples) {
        samples = newSamples;
        requestUpdate();
    }

private:
    struct CopyTask : Convolver::UpdateTask {
        // A single granule makes the copy indivisible, which is why run() can ignore the range it
        // is given.
        explicit CopyTask(const Signal& source) : source(source) { numGranules = 1; }

        void run(int /*firstGranule*/, int /*count*/) override {
            std::ranges::copy(source, version->samples.data());
            // The length is that of the loaded array, which may be shorter than the plan's kernel:
            // 3500 taps in a plan for 10000, for instance.
            version->length = static_cast<int>(source.size());
        }

        const Signal& source;
    };

    Signal samples;
};

// Adds up the plain convolution sum, shifted by the latency and cut to the length of the input, so
// that it lines up with the convolver's output: with a latency of 256, in[0] first reaches
// out[256]. The latency must not be negative, because it is added to an unsigned index.
Signal convolveDirectly(const Signal& in, const Signal& taps, int latency) {
    Signal out(in.size());
    for (std::size_t i = 0; i + latency < in.size(); ++i) {
        // A zero sample adds nothing, so skipping it leaves the sum unchanged and saves a pass
        // over all taps.
        if (in[i] == 0.0f)
            continue;
        for (std::size_t k = 0; k < taps.size() && i + latency + k < out.size(); ++k)
            out[i + latency + k] += in[i] * taps[k];
    }
    return out;
}

/// Noise in one sample of thirteen, which keeps the direct convolution quick.
Signal sparseNoise(int length) {
    Signal signal = FilterRig::noise(length, 7);
    for (int i = 0; i < length; ++i)
        signal[i] *= i % 13 == 0 ? 1.0f : 0.0f;
    return signal;
}

TEST(FFT, AgreesWithADirectTransformHoweverItIsSliced) {
    // The first number is the size asked for, the second the power of two it is raised to: 1
    // becomes 8 and 100 becomes 128, while 16 stays as it is.
    for (const auto& [requested, size] : {std::pair{1, 8}, {16, 16}, {100, 128}, {2048, 2048}}) {
        const FFT fft{requested};
        ASSERT_EQ(fft.size(), size);
        const Signal in = FilterRig::noise(size);
        Signal expected(size);
        // The packed spectrum holds the real parts of bins 0 to size / 2, then the negated
        // imaginary parts of the bins strictly between. For size 8 these are slots 0 to 4 and 5 to
        // 7. The two outer bins of a real signal have no imaginary part, so nothing is lost.
        for (int k = 0; k <= size / 2; ++k) {
            const auto bin = FilterRig::spectrumAt(in, static_cast<double>(k) / size);
            expected[k] = static_cast<float>(bin.real());
            if (k > 0 && k < size / 2)
                expected[size / 2 + k] = static_cast<float>(-bin.imag());
        }

        // The cost is spent in one go, in uneven portions and in single units. With 37 the last
        // call usually offers more than is left, which the stepper has to tolerate.
        for (const int slice : {fft.totalCost(), 37, 1}) {
            SCOPED_TRACE(testing::Message() << size << " in slices of " << slice);
            FFTStepper stepper{fft};
            std::ranges::copy(in, stepper.input());
            for (int spent = 0; spent < fft.totalCost(); spent += slice)
                stepper.forward(slice);
            EXPECT_LT(FilterRig::largestDifference(expected, {stepper.output(), in.size()}), 1e-4);

            // The inverse continues from the spectrum that the forward pass left in the stepper,
            // so nothing is copied in between. It is not normalised, hence the factor
            // inverseSize() below.
            for (int spent = 0; spent < fft.totalCost(); spent += slice)
                stepper.inverse(slice);
            Signal back(size);
            std::transform(stepper.output(), stepper.output() + size, back.begin(),
                           [&](float x) { return x * fft.inverseSize(); });
            EXPECT_LT(FilterRig::largestDifference(back, in), 1e-5);
        }
    }
}

TEST(FFT, WindowsHaveTheirTextbookEdgesAndGains) {
    struct Case {
        FFT::Window type;
        float edge, mean;
    };
    FFT fft{256};
    for (const auto [type, edge, mean] : {Case{FFT::Window::rectangular, 1.0f, 1.0f},
                                          {FFT::Window::hann, 0.0f, 0.5f},
                                          {FFT::Window::hamming, 0.08f, 0.54f},
                                          {FFT::Window::kaiser, 0.00186f, 0.4294f}}) {
        fft.setWindow(type);
        EXPECT_NEAR(fft.window()[0], edge, 1e-4f);
        EXPECT_FLOAT_EQ(fft.window()[128], 1.0f);
        // The scale is two over the sum of the window, so this expression recovers the mean. A
        // Hann window with mean 0.5 over 256 samples has the scale 2 / 128 = 0.015625.
        EXPECT_NEAR(2.0f / fft.windowScale() / 256.0f, mean, 1e-3f);
    }
}

TEST(Convolver, AgreesWithDirectConvolution) {
    struct Case {
        int kernelLength, usedLength, baseBlock, blockSize, levels, latency;
    };
    // The rows vary one thing at a time: block sizes that do not divide the partition, a kernel
    // that just fits one level, a plan used only in part, no base block and hence no latency, a
    // base of 12 that is raised to 16, and a single tap.
    for (const Case& c : {Case{10000, 10000, 256, 256, 2, 256},
                          {10000, 10000, 256, 37, 2, 256},
                          {8191, 8191, 256, 100, 1, 256},
                          {10000, 3500, 256, 256, 2, 256},
                          {3001, 3001, 0, 61, 2, 0},
                          {50, 50, 0, 256, 1, 0},
                          {5000, 5000, 12, 250, 3, 16},
                          {1, 1, 256, 1, 1, 256}}) {
        SCOPED_TRACE(testing::Message() << c.usedLength << " taps, base " << c.baseBlock << ", blocks of "
                                        << c.blockSize);
        FilterRig rig;
        ConvolverPartition plan{c.kernelLength, c.baseBlock};
        plan.setMaxKernelLength(c.usedLength);
        int levels = 0;
        // The plan is a chain in which each level owns or refers to the next as its child, and the
        // last has none.
        for (const ConvolverPartition* level = &plan; level != nullptr; level = level->child())
            ++levels;
        EXPECT_EQ(levels, c.levels);

        SampleKernel kernel{rig.environment, plan};
        const Signal taps = FilterRig::noise(c.usedLength, 3);
        kernel.load(taps);
        Convolver convolver{rig.environment, kernel};
        EXPECT_EQ(convolver.latency(), c.latency);

        // The kernel is ready after one block of the top stage; the reset then has to wipe all of this.
        rig.render(convolver, FilterRig::noise(plan.halfSize() * 3 + 11));
        rig.environment.reset();
        // The signal outlasts the kernel by 4000 samples, so even the last tap, delayed by the
        // latency, reaches the compared output.
        const Signal in = sparseNoise(c.kernelLength + 4000);
        EXPECT_LT(
            FilterRig::largestDifference(rig.render(convolver, in, c.blockSize), convolveDirectly(in, taps, c.latency)),
            2e-4);
    }
}

TEST(Convolver, FadesToANewKernelOverTwentyMilliseconds) {
    struct Case {
        int kernelLength, baseBlock, tap;
    };
    for (const auto [kernelLength, baseBlock, tap] :
         {Case{2000, 256, 700}, {10000, 256, 9000}, {10000, 256, 5}, {3000, 0, 5}, {40, 0, 5}}) {
        SCOPED_TRACE(testing::Message() << "tap " << tap << " of " << kernelLength);
        FilterRig rig;
        const ConvolverPartition plan{kernelLength, baseBlock};
        SampleKernel kernel{rig.environment, plan};
        Convolver convolver{rig.environment, kernel};
        // With a constant input the settled output equals the sum of the taps, here the value of
        // the one tap that is set. The change from 1 to 2 thus shows the fade curve itself.
        const Signal ones(2 * kernelLength + 4000, 1.0f);
        Signal taps(kernelLength);
        taps[tap] = 1.0f;
        kernel.load(taps);
        rig.render(convolver, ones);

        taps[tap] = 2.0f;
        kernel.load(taps);
        const Signal out = rig.render(convolver, ones, 100);
        // One step of the fade is 1 / 882, about 0.0011, so the threshold already catches the
        // first step, and the sample before it is the start of the ramp. The start is measured
        // because it depends on when the new kernel is ready.
        const auto start = std::ranges::find_if(out, [](float x) { return x > 1.0005f; }) - out.begin() - 1;
        Signal expected(out.size());
        for (int i = 0; i < std::ssize(out); ++i)
            expected[i] = 1.0f + std::clamp(static_cast<float>(i - start) / 882.0f, 0.0f, 1.0f);
        EXPECT_LT(FilterRig::largestDifference(out, expected), 1e-4);
        // If no fade took place, the search above would find nothing, the expected curve would
        // stay at 1 and the comparison would pass. This line rules that out.
        EXPECT_NEAR(out.back(), 2.0f, 1e-4f);
    }
}

TEST(Convolver, RestartsAfterABlockInWhichItWasNotPulled) {
    FilterRig rig;
    const ConvolverPartition plan{1000, 256};
    SampleKernel kernel{rig.environment, plan};
    kernel.load(FilterRig::noise(1000));
    Convolver convolver{rig.environment, kernel};
    rig.render(convolver, FilterRig::noise(2000));
    // Ten samples go by without the convolver being asked for output, which leaves a gap in its
    // input history. It must drop that history: silence afterwards has to give exact zeros, not
    // the tail of the earlier noise.
    rig.renderAll({}, Signal(10));
    EXPECT_EQ(rig.render(convolver, Signal(2000)), Signal(2000));
}

TEST(SmoothingKernel, HasItsShapesWithASumOfOne) {
    using Shape = SmoothingKernel::Shape;
    struct Case {
        Shape shape;
        float smoothing, offset, power;
        // Relative weights of the taps, divided by their sum before the comparison.
        Signal expected;
    };
    for (const Case& c : {
             // A window of 1 ms at 4000 Hz spans 4 + 1 = 5 taps. An offset of 0.5 centres the
             // peak, 0 moves it to the last tap and 1 to the first. A power of 1 raises the
             // weights to the fourth power, turning 1, 2, 3 into 1, 16, 81.
             Case{Shape::triangle, 0, 0.5f, 0, {1, 1, 1, 1, 1}},
             {Shape::triangle, 1, 0.5f, 0, {1, 2, 3, 2, 1}},
             {Shape::triangle, 1, 0.5f, 1, {1, 16, 81, 16, 1}},
             {Shape::triangle, 1, 0, 0, {1, 2, 3, 4, 5}},
             {Shape::triangle, 1, 1, 0, {5, 4, 3, 2, 1}},
             {Shape::triangle, 1, 2.0f / 3.0f, 0, {2, 4, 3, 2, 1}},
             {Shape::polynome, 1, 0.5f, 0, {5, 8, 9, 8, 5}},
             {Shape::sine, 1, 0.5f, 0, {1, 3, 4, 3, 1}},
             {Shape::classic, 0.75f, 0.5f, 0, {16, 27, 27, 27, 16}},
             {Shape::classic, 1e-3f, 0.5f, 1, {1, 1, 1, 1, 1}}, // no sum to speak of
         }) {
        FilterRig rig{4000.0f};
        const ConvolverPartition plan{100, 0};
        SmoothingKernel kernel{rig.environment, plan};
        Convolver convolver{rig.environment, kernel};
        kernel.window.assign(1.0f);
        kernel.shape = c.shape;
        kernel.smoothing.assign(c.smoothing);
        kernel.offset.assign(c.offset);
        kernel.power.assign(c.power);

        const Signal out = rig.render(convolver, FilterRig::impulse(200));
        const float sum = std::accumulate(c.expected.begin(), c.expected.end(), 0.0f);
        Signal expected(out.size());
        std::ranges::transform(c.expected, expected.begin() + 1, [sum](float x) { return x / sum; });
        EXPECT_LT(FilterRig::largestDifference(out, expected), 1e-6) << testing::PrintToString(c.expected);
    }
}

// Any version mixed from two settings, or overwritten while in use, would show as a gain other than 1.
TEST(SmoothingKernel, KeepsUnityGainAndAllocatesNothingWhileItsControlsMove) {
    FilterRig rig{48000.0f};
    // The longest window set below is 50 ms, which at 48000 Hz makes 50 * 48 + 1 = 2401 taps, the
    // full length of the plan.
    const ConvolverPartition plan{2401, 256};
    SmoothingKernel kernel{rig.environment, plan};
    Convolver first{rig.environment, kernel};
    Convolver second{rig.environment, kernel};
    first.input = second.input = &rig.input;
    kernel.smoothing.assign(1.0f);
    kernel.window.assign(10.0f);
    // Fills the input history with ones beyond the longest kernel, so that from here on any set of
    // taps with a sum of one must return exactly one.
    rig.renderAll({&first, &second}, Signal(4000, 1.0f));
    EXPECT_EQ(kernel.currentVersion().length, 481);

    const Signal ones(48, 1.0f);
    std::array outs{ones, ones};
    std::vector<std::int64_t> switches;
    for (const float jitter : FilterRig::noise(500)) {
        const KernelVersion* before = &kernel.currentVersion();
        // Counting starts afresh for each block and is read before switches may grow, so the
        // vector's own allocations are left out.
        const AllocationCounter allocations;
        kernel.window.parameter().setValue(25.0f + 25.0f * jitter, 0.0f);
        rig.play(ones, std::array<wave::Producer*, 2>{&first, &second}, outs, 48);
        ASSERT_EQ(allocations.count(), 0);
        ASSERT_LT(FilterRig::largestDifference(outs[0], ones), 1e-5);
        ASSERT_EQ(outs[0], outs[1]);
        if (&kernel.currentVersion() != before)
            switches.push_back(rig.environment.position());
    }
    // The 500 blocks of 48 samples last 24000 samples, room for 25 switches at the smallest
    // distance of 960 samples, or 20 ms. More than ten shows that the kernel really kept changing.
    ASSERT_GT(switches.size(), 10U);
    for (std::size_t i = 1; i < switches.size(); ++i)
        EXPECT_GE(switches[i] - switches[i - 1], 960);
}

} // namespace

#include "dsp/convolution/ConvolverStage.h"

#include "dsp/kernels/FilterKernels.h"

#include <algorithm>
#include <utility>

namespace {

/// One block to arrive and one to be computed.
constexpr int blocksBeforeOutput = 2;

void addScaled(const float* in, float gain, float* out, int count) {
    for (int i = 0; i < count; ++i)
        out[i] += in[i] * gain;
}

} // namespace

ConvolverStage::ConvolverStage(wave::Environment& environment, Convolver::Kernel& kernel)
    : ConvolverStage(environment, kernel.plan(), 0) {
    this->kernel = &kernel;
}

ConvolverStage::ConvolverStage(wave::Environment& environment, const ConvolverPartition& plan, int partitionOffset)
    : Component(environment), plan(plan), partitionOffset(partitionOffset), history(plan.halfSize()),
      filling(plan.fft()), filled(plan.fft()), fadingIn(environment.maxBlockSize()),
      fadingOut(environment.maxBlockSize()) {
    for (int i = 0; i <= plan.partitionCount(); ++i)
        slots.push_back({{FFTStepper{plan.fft()}}, {FFTStepper{plan.fft()}}});
    createTasks();

    if (plan.child() != nullptr)
        child = std::make_unique<ConvolverStage>(environment, *plan.child(), partitionOffset + plan.partitionCount());
    if (plan.hasDirectHead()) {
        directHead.emplace(plan.headLength() + plan.halfSize());
        headOutput.resize(plan.halfSize());
    }
}

void ConvolverStage::createTasks() {
    tasks.period = plan.halfSize();
    inputTask = &tasks.add(std::make_unique<FFTCalculateTask>());
    inputTask->stepper = &filled;
    for (TaskSet* set : {&newestTasks, &previousTasks}) {
        for (int i = 0; i < plan.partitionCount(); ++i) {
            set->multiply.push_back(&tasks.add(std::make_unique<FFTMultiplyTask>()));
            set->multiply.back()->inputSpectrum = &filled;
        }
        set->inverse = &tasks.add(std::make_unique<FFTCalculateInverseTask>());
    }
}

void ConvolverStage::reset(const KernelVersion& version) {
    activePartitions = plan.activePartitions();
    for (Slot& each : slots)
        each.newest.version = each.previous.version = &version;
    history.clear();
    fillPosition = 0;
    blocksSeen = 0;
    holdOff = 0;
    crossfadeRemaining = 0;
    if (directHead)
        directHead->clear();
    if (child)
        child->reset(version);
}

ConvolverStage::Slot& ConvolverStage::slot(int blocksAhead) {
    const int count = static_cast<int>(slots.size());
    return slots[(ringIndex + blocksAhead + 2 * count) % count];
}

void ConvolverStage::process(const float* in, const float* delayed, float* out, int numSamples) {
    for (int start = 0; start < numSamples;) {
        const int count = std::min(numSamples - start, plan.halfSize() - fillPosition);
        // The child goes first, so that at a shared boundary it is ready to be handed a version.
        if (child)
            child->process(in + start, delayed + start, out + start, count);
        takeInput((child ? delayed : in) + start, count);
        render(out + start, count);

        start += count;
        fillPosition += count;
        if (fillPosition == plan.halfSize())
            beginBlock();
    }
}

void ConvolverStage::takeInput(const float* in, int count) {
    if (directHead)
        directHead->write(in, count);
    if (activePartitions == 0)
        return;

    float* frame = filling.input() + fillPosition;
    std::copy_n(&history[fillPosition], count, frame);
    std::copy_n(in, count, frame + plan.halfSize());
    std::copy_n(in, count, &history[fillPosition]);
    if (blocksSeen > 0)
        tasks.advance(count);
}

void ConvolverStage::render(float* out, int count) {
    const Slot& playing = slot(-1);
    if (crossfadeRemaining == 0 || !playing.fades()) {
        addRendition(playing.newest, out, count);
    } else {
        std::fill_n(fadingIn.data(), count, 0.0f);
        std::fill_n(fadingOut.data(), count, 0.0f);
        addRendition(playing.newest, fadingIn.data(), count);
        addRendition(playing.previous, fadingOut.data(), count);
        const float step = 1.0f / static_cast<float>(crossfadeLength);
        for (int i = 0; i < count; ++i) {
            const float oldShare = step * static_cast<float>(std::max(crossfadeRemaining - i, 0));
            out[i] += fadingIn[i] + (fadingOut[i] - fadingIn[i]) * oldShare;
        }
    }
    crossfadeRemaining = std::max(crossfadeRemaining - count, 0);
}

void ConvolverStage::addRendition(const Rendition& rendition, float* out, int count) {
    if (directHead && rendition.version->length > 0) {
        const int taps = std::min(rendition.version->length, plan.headLength());
        vectorFirFilter(directHead->end() - count, headOutput.data(), count, rendition.version->samples.data(), taps);
        addScaled(headOutput.data(), 1.0f, out, count);
    }
    if (activePartitions > 0 && blocksSeen == blocksBeforeOutput) {
        // The first half of a frame is spoilt by the transform's wrap-around.
        const float* samples = rendition.stepper.output() + plan.halfSize() + fillPosition;
        addScaled(samples, plan.fft().inverseSize(), out, count);
    }
}

void ConvolverStage::beginBlock() {
    std::swap(filling, filled);
    fillPosition = 0;
    ringIndex = (ringIndex + 1) % static_cast<int>(slots.size());
    blocksSeen = std::min(blocksSeen + 1, blocksBeforeOutput);
    holdOff = std::max(holdOff - plan.halfSize(), 0);

    const Slot& neighbour = slot(activePartitions - 2);
    Slot& furthest = slot(activePartitions - 1);
    furthest.previous.version = holdOff > 0 ? neighbour.previous.version : neighbour.newest.version;
    furthest.newest.version = neighbour.newest.version;

    if (kernel != nullptr && !holdsOff())
        adoptVersion(kernel->acquireCurrentVersion());
    scheduleBlock();
}

void ConvolverStage::adoptVersion(const KernelVersion& version) {
    Slot& furthest = slot(activePartitions - 1);
    if (furthest.newest.version == &version)
        return;

    if (blocksSeen < blocksBeforeOutput) {
        // Nothing has been computed yet, so there is nothing to fade from.
        for (Slot& each : slots)
            each.newest.version = each.previous.version = &version;
    } else {
        furthest.newest.version = &version;
        holdOff = ConvolverPartition::updateSamples(environment().sampleRate());
    }

    if (child) {
        child->adoptVersion(version);
        child->scheduleBlock();
    }
}

void ConvolverStage::scheduleBlock() {
    if (activePartitions > 0) {
        for (int i = 0; i < plan.partitionCount(); ++i) {
            Slot& target = slot(i);
            const bool isActive = i < activePartitions;
            pointTasks(newestTasks, i, target.newest, isActive);
            pointTasks(previousTasks, i, target.previous, isActive && target.fades());
        }
        tasks.reset();
    }

    if (crossfadeRemaining == 0 && slot(-1).fades()) {
        crossfadeLength = ConvolverPartition::updateSamples(environment().sampleRate());
        crossfadeRemaining = crossfadeLength;
    }
}

void ConvolverStage::pointTasks(TaskSet& set, int partition, Rendition& rendition, bool enable) {
    FFTMultiplyTask& multiply = *set.multiply[partition];
    multiply.enabled = enable;
    multiply.stepper = &rendition.stepper;
    multiply.kernelSpectrum = &rendition.version->spectra[partitionOffset + partition];
    // A slot's first product replaces what it played last time round.
    multiply.accumulate = partition < activePartitions - 1 && blocksSeen == blocksBeforeOutput;

    if (partition == 0) {
        set.inverse->enabled = enable;
        set.inverse->stepper = &rendition.stepper;
    }
}

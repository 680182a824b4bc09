#include "dsp/convolution/ConvolverKernel.h"

#include "dsp/convolution/FFTTask.h"

#include <algorithm>

/// Copies one partition of a version's samples into the stepper that will hold its spectrum.
class Convolver::Kernel::StoreInputTask : public FFTStoreInputTask {
public:
    StoreInputTask(int firstSample, int length) : firstSample(firstSample), length(length) {}

    /// Only now have the tasks before this one settled the version's length.
    void start() override {
        const int begin = std::min(firstSample, version->length);
        source = version->samples.span().subspan(begin, std::min(length, version->length - begin));
    }

    const KernelVersion* version = nullptr;

private:
    int firstSample;
    int length;
};

namespace {

int divideRoundingUp(int dividend, int divisor) {
    return (dividend + divisor - 1) / divisor;
}

/// One version for each update that fits into the time a version takes to cross the convolver's
/// slots, one to fade from and one to compute into. Reckoned at 44.1 kHz; with too few, updates only wait.
int versionCountFor(const ConvolverPartition& plan) {
    const int fadeBlocks =
        divideRoundingUp(ConvolverPartition::updateSamples(wave::Environment::defaultSampleRate), plan.halfSize());
    const int updateBlocks = std::max(fadeBlocks, plan.partitionCount() / ConvolverPartition::minPartitionsPerUpdate);
    return divideRoundingUp(plan.partitionCount(), updateBlocks) + 2;
}

} // namespace

Convolver::Kernel::Kernel(wave::Environment& environment, const ConvolverPartition& plan)
    : Component(environment), plan_(plan), versions(static_cast<std::size_t>(versionCountFor(plan))) {
    for (KernelVersion& version : versions)
        version.samples.resize(plan.kernelLength());
    for (const ConvolverPartition* level = &plan; level != nullptr; level = level->child())
        addPartitions(*level);
}

void Convolver::Kernel::addPartitions(const ConvolverPartition& level) {
    for (int i = 0; i < level.partitionCount(); ++i) {
        auto& store =
            schedule.add(std::make_unique<StoreInputTask>(level.headLength() + i * level.halfSize(), level.halfSize()));
        auto& calculate = schedule.add(std::make_unique<FFTCalculateTask>());
        partitionTasks.push_back({&store, &calculate});
        for (KernelVersion& version : versions)
            version.spectra.emplace_back(level.fft());
    }
}

void Convolver::Kernel::addVersionTask(std::unique_ptr<UpdateTask> task) {
    versionTasks.push_back(&schedule.insert(versionTasks.size(), std::move(task)));
}

const KernelVersion& Convolver::Kernel::acquireCurrentVersion() {
    KernelVersion& version = versions[currentIndex];
    version.keepUntil = environment().position() + keepTime;
    return version;
}

void Convolver::Kernel::updateOncePerBlock(int numSamples) {
    if (blockSerial == environment().blockSerial())
        return;
    blockSerial = environment().blockSerial();
    update(numSamples);
}

void Convolver::Kernel::update(int numSamples) {
    const std::int64_t now = environment().position();
    const bool discontinuity = expectedPosition != now || now == environment().resetPosition();
    expectedPosition = now + numSamples;

    if (activePartitions != plan_.activePartitions() || rate != environment().sampleRate())
        followPlanAndRate();

    // The convolvers restart at a discontinuity: no old version is in use, and the new one is wanted soon.
    if (discontinuity && (updatePending || updating))
        startUpdate(plan_.halfSize());
    else if (updatePending && nextVersion().keepUntil <= now)
        startUpdate(updatePeriod());

    if (updating && schedule.advance(numSamples))
        finishUpdate();
}

int Convolver::Kernel::fadeBlocks() const {
    return divideRoundingUp(ConvolverPartition::updateSamples(rate), plan_.halfSize());
}

int Convolver::Kernel::updatePeriod() const {
    const int forTheWork =
        std::max(activePartitions / ConvolverPartition::minPartitionsPerUpdate, 1) * plan_.halfSize();
    const std::int64_t untilFadeEnds = switchPosition + fadeBlocks() * plan_.halfSize() - environment().position();
    return static_cast<int>(std::max<std::int64_t>(forTheWork, untilFadeEnds));
}

void Convolver::Kernel::followPlanAndRate() {
    activePartitions = plan_.activePartitions();
    rate = environment().sampleRate();

    // The top level's tasks come first. Those of the smaller levels hold the kernel's head and always run.
    for (int i = 0; i < plan_.partitionCount(); ++i)
        partitionTasks[i].store->enabled = partitionTasks[i].calculate->enabled = i < activePartitions;

    // A version has to cross the slots of the top stage or, if that has fewer left, those of the smaller ones.
    const int crossingTime = std::max(activePartitions * plan_.halfSize(), plan_.headLength());
    keepTime = crossingTime + 2 * fadeBlocks() * plan_.halfSize() + environment().maxBlockSize();
    for (KernelVersion& version : versions)
        version.keepUntil = 0;
    updatePending = true;
}

void Convolver::Kernel::startUpdate(int period) {
    KernelVersion& version = nextVersion();
    version.keepUntil = environment().position() + period;
    for (UpdateTask* task : versionTasks)
        task->version = &version;
    for (std::size_t i = 0; i < partitionTasks.size(); ++i) {
        const auto [store, calculate] = partitionTasks[i];
        store->version = &version;
        store->stepper = calculate->stepper = &version.spectra[i];
    }

    schedule.period = period;
    schedule.reset();
    updatePending = false;
    updating = true;
}

void Convolver::Kernel::finishUpdate() {
    currentIndex = (currentIndex + 1) % versions.size();
    switchPosition = environment().position();
    updating = false;
}

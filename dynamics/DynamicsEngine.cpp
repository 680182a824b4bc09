/*
 * Owns what the channels of a dynamics processor share and carries parameter changes to the audio
 * thread. Without a parent, parameterChanged queues each change and applyQueuedParameterChanges
 * drains the queue; if the queue was ever full, all present values are applied instead. With a
 * parent, changes go to that owner. Processors read the shared kernels, so a new sample rate
 * replaces the kernels first and then has each processor rebuild its convolvers. Changes to values
 * or modules invalidate the shared path.
 */
#include "dynamics/DynamicsEngine.h"

#include "core/resources/Resources.h"
#include "core/streams/BinaryDataReader.h"
#include "dsp/wave/SubEnvironment.h"
#include "dynamics/ConvolverKernels.h"
#include "dynamics/Layout.h"
#include "dynamics/Processor.h"
#include "dynamics/SharedPath.h"
#include "dynamics/StereoLinker.h"
#include "dynamics/modules/Capacitor.h"
#include "dynamics/parameters/Parameters.h"
#include "framework/modulation/ModulationMatrix.h"
#include "framework/modulation/parameters/ModulationMatrixOwner.h"
#include "framework/presets/PresetPreloader.h"

#include <utility>

DynamicsEngine::DynamicsEngine(const Layout& layout, ModulationMatrixOwner& matrixOwner, GenericParameterOwner* parent)
    : DynamicsEngineBase(parent), layout_(layout), matrixOwner(matrixOwner),
      parameterSets_(std::make_unique<Parameters>(layout, *this, matrixOwner)) {
    parameterSets_->configureDefaults();
}

/// The capacitors' table depends on nothing, so every engine of the process reads the same copy.
const FunctionTable& DynamicsEngine::sharedCurveTable() {
    // Built on the first call; the language lets only one thread do so while others wait.
    static const FunctionTable table{Capacitor::Style::ExpFunction{}};
    return table;
}

DynamicsEngine::~DynamicsEngine() {
    // The environment outlives the engine and would otherwise call a destroyed handler. The
    // pointer is null if setUp never ran.
    if (environment != nullptr)
        environment->sampleRateChanged.removeHandler(this, &DynamicsEngine::onSampleRateChanged);
}

void DynamicsEngine::setUp(wave::SubEnvironment& subEnvironment, StereoLinkerFactory& linkerFactory) {
    environment = &subEnvironment;
    environment->sampleRateChanged.addHandler(this, &DynamicsEngine::onSampleRateChanged);
    curveTable = &sharedCurveTable();

    for (int set = 0; set < layout_.numSets[ModuleKind::detector]; ++set)
        stereoLinkers.push_back(linkerFactory.createStereoLinker());

    // Each main source carries the modulated value of the target of the same name.
    for (int value = 0; value < numMainValues; ++value)
        matrix().setGlobalSource(firstMainSource + value, &matrix().getGlobalTargetController(value));

    sharedPath = std::make_unique<SharedPath>(*this);
    rebuild();
}

void DynamicsEngine::rebuild() {
    if (layout_.numModules[ModuleKind::convolver] == 0)
        return;

    // The old kernels stay until the convolvers that use them are gone.
    if (sharedPath)
        sharedPath->invalidate();
    const auto oldKernels = std::exchange(convolverKernels, std::make_unique<ConvolverKernels>(*this));
    for (Processor* processor : processors)
        processor->rebuildConvolvers();
}

std::optional<int> DynamicsEngine::loadAlgorithm(const std::string& resourceName) {
    if (!resourceExists(resourceName))
        return std::nullopt;

    auto algorithm = std::make_unique<PresetPreloader>(*this, std::string{identity});
    BinaryResourceReader reader{resourceName};
    if (!readPresetData(*algorithm, reader, algorithmVersion))
        return std::nullopt;

    // Stored only after a complete read, so a failed load leaves the indices handed out earlier as
    // they were.
    algorithms.push_back(std::move(algorithm));
    return static_cast<int>(algorithms.size()) - 1;
}

void DynamicsEngine::applyAlgorithm(int index) {
    // The bracket lives until the function returns, so it also spans the drain below. An index
    // that was never handed out makes `at` throw before any value is set.
    const ParameterChangeBracket bracket{*this};
    algorithms.at(static_cast<std::size_t>(index))->applyValues();
    applyQueuedParameterChanges();
}

void DynamicsEngine::restartModules(HeldPeaks heldPeaks) {
    environment->markDiscontinuity();
    for (Processor* processor : processors)
        processor->restartModules(heldPeaks);
    invalidateSharedPath();
}

void DynamicsEngine::applyQueuedParameterChanges() {
    // An overflow means that at least one change is missing from the queue, so replaying the rest
    // would not be enough.
    if (queueOverflowed) {
        resetParametersFromValues();
        return;
    }
    const ModulationMatrix::UpdateBatch batch{matrix()};
    for (ParameterChange change{}; parameterQueue.pop(change);) {
        // Changes apply in queue order, so if 0.2 and then 0.7 wait for one parameter, it ends at
        // 0.7.
        getParameter(change.index).applyValue(change.value);
        invalidateSharedPath();
    }
}

void DynamicsEngine::resetParametersFromValues() {
    // Whatever waits is no newer than the values themselves.
    queueOverflowed = false;
    // Popping discards the entries, since the loop below reads the values directly. The flag is
    // already cleared by now: a push that fails from here on sets it again and brings the next
    // drain back here, whereas clearing it last could lose a change made after its parameter was
    // read.
    for (ParameterChange change{}; parameterQueue.pop(change);) {
    }

    invalidateSharedPath();
    const ModulationMatrix::UpdateBatch batch{matrix()};
    for (int index = 0; index < getNumParameters(); ++index) {
        AbstractPluginParameter& parameter = getParameter(index);
        parameter.applyValue(parameter.getValue());
    }
}

// There is no shared path before setUp, so until then this does nothing, as do allowSharedPath and
// invalidateSharedPath, and sharesPath answers false.
void DynamicsEngine::updateSharedPath() {
    if (sharedPath)
        sharedPath->update();
}

bool DynamicsEngine::sharesPath() const {
    return sharedPath && sharedPath->isSharing();
}

void DynamicsEngine::allowSharedPath(bool allowed) {
    if (sharedPath)
        sharedPath->allow(allowed);
}

void DynamicsEngine::invalidateSharedPath() {
    if (sharedPath)
        sharedPath->invalidate();
}

void DynamicsEngine::beginParameterChange() {
    if (parent() != nullptr)
        parent()->beginParameterChange();
}

void DynamicsEngine::endParameterChange() {
    if (parent() != nullptr)
        parent()->endParameterChange();
}

void DynamicsEngine::parameterChanged(int index, float value, ChangeFlags flags) {
    // Listeners run on the calling thread, before the change is queued or handed to the parent, so
    // modules have not yet followed it.
    if (index == parameterSets_->numLookAheadStages.getIndex() ||
        index == parameterSets_->numOutputConvolvers.getIndex())
        changeEvent.fire(this);

    if (parent() != nullptr)
        parent()->parameterChanged(index, value, flags);
    else if (!parameterQueue.tryPush(ParameterChange{index, value}))
        queueOverflowed = true; // The parameter still has its value, so the next drain can catch up.
}

// Asks the owner on every call instead of keeping a pointer. The result is dereferenced unchecked,
// so the owner must have its matrix before setUp or a drain runs.
ModulationMatrix& DynamicsEngine::matrix() const {
    return *matrixOwner.getMatrix();
}

void DynamicsEngine::onSampleRateChanged() {
    rebuild();
    changeEvent.fire(this);
}

// The shared path lets go of the processor first, and dropping it from the list keeps later
// rebuilds and restarts from reaching it.
void DynamicsEngine::removeProcessor(const Processor& processor) {
    if (sharedPath)
        sharedPath->forget(processor);
    std::erase(processors, &processor);
}

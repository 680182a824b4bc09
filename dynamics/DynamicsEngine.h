#pragma once

#include "core/object/NotifyEvent.h"
#include "core/queue/LockFreeQueue.h"
#include "dynamics/DynamicsEngineBase.h"
#include "dynamics/ModuleKind.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FunctionTable;
class ModulationMatrix;
class ModulationMatrixOwner;
class PresetPreloader;
struct ModulationLayout;

namespace wave {
class SubEnvironment;
}

/// A dynamics processor built from modules, whose wiring is data.
///
/// An *algorithm* is one value for each of the engine's parameters: which modules run, how they are set, and which
/// modulation slots connect them. The engine owns the parameters and what all channels share; each channel runs
/// the algorithm in a `Processor` of its own.
///
///     DynamicsEngine::writeModulationLayout(layout, matrixOwner.getModulationLayout());
///     ModulationMatrix matrix{environment, matrixOwner.getModulationLayout()};
///     matrixOwner.setMatrix(&matrix);
///
///     DynamicsEngine engine{layout, matrixOwner};
///     engine.setUp(environment, linkerFactory);
///     const std::optional<int> classic = engine.loadAlgorithm("algo1.expander");
///     DynamicsEngine::Processor channel{engine, 0};
///     engine.applyAlgorithm(classic.value());
///     engine.resetParametersFromValues();
///
/// Any thread may set a parameter; the change waits in a queue until the audio thread applies it.
class DynamicsEngine : public DynamicsEngineBase {
public:
    struct Layout;
    class Parameters;
    class Processor;
    class AbstractStereoLinker;
    class StereoLinkerFactory;
    class ConvolverKernels;
    class CrossoverFilter;
    class VCA;
    class SharedPath;

    class InputParameterSet;
    class MainParameterSet;
    class FilterParameterSet;
    class SaturatorParameterSet;
    class CrossoverParameterSet;
    class DetectorParameterSet;
    class ConverterParameterSet;
    class PeakHoldParameterSet;
    class AveragingFilterParameterSet;
    class ConvolverParameterSet;
    class CapacitorParameterSet;
    class TransferCurveParameterSet;
    class MixerParameterSet;
    class OperatorParameterSet;
    class DelayParameterSet;
    class ConstantParameterSet;
    class VCAParameterSet;

    class InputParameterSetList;
    class MainParameterSetList;
    template <typename Set>
    class ModuleParameterSetList;

    /// The version word of an algorithm block.
    static constexpr int algorithmVersion = 18;

    /// Sources and targets are numbered kind by kind and set by set, after the fixed ones, whether or not a
    /// processor builds the set's module. The slots' levels are the last targets.
    static int firstSourceIndex(const Layout& layout, ModuleKind kind, int set = 0);
    static int firstTargetIndex(const Layout& layout, ModuleKind kind, int set = 0);
    static int numSources(const Layout& layout);
    static int numTargets(const Layout& layout);

    /// Comma-separated, in index order: "...,Detector 2,..." and "...,Det 2 Threshold,...".
    static std::string buildSourceNames(const Layout& layout);
    static std::string buildTargetNames(const Layout& layout);

    /// Describes the engine's sources and targets to a modulation matrix that is yet to be built.
    static void writeModulationLayout(const Layout& layout, ModulationLayout& modulation);

    /// Everything given here and to `setUp` must outlive the engine. With a parent, the engine hands its changes
    /// to that owner instead of queueing them.
    DynamicsEngine(const Layout& layout, ModulationMatrixOwner& matrixOwner, GenericParameterOwner* parent = nullptr);
    ~DynamicsEngine() override;

    /// Fired with the engine after a change of sample rate, and on the setting thread when the number of look-ahead
    /// stages or of output convolvers changes.
    NotifyEvent changeEvent;

    /// Call once, when the matrix exists and before any processor is built.
    void setUp(wave::SubEnvironment& environment, StereoLinkerFactory& linkerFactory);

    /// Reads an algorithm block from the resources and returns its index, without applying it. Gives nothing, and
    /// keeps nothing, when the block is missing or damaged.
    [[nodiscard]] std::optional<int> loadAlgorithm(const std::string& resourceName);

    /// Sets every parameter to a loaded block's value, and has modules and routing follow before it returns, so
    /// that no block of audio sees half an algorithm. Audio thread, between blocks; neither allocates nor locks.
    /// The modules keep their state: `restartModules` starts them afresh.
    void applyAlgorithm(int index);

    /// Whether what a peak hold holds still means the same in the algorithm just applied.
    enum class HeldPeaks { keep, forget };

    /// Starts an algorithm just applied without anything of the one before: the values set in this block jump
    /// instead of ramping, the detectors close, and each envelope starts where a held input would have left it in
    /// this algorithm. What only carries or measures signals keeps playing: the filters that the algorithm before
    /// ran, the level measurements, the peak holds unless told to forget, and the VCAs' delays of the audio and of
    /// the gain. A filter that did not run starts as if its input had stood still. Each VCA holds the gain last
    /// heard while the envelopes find the input's level, then glides to the new algorithm's, so that a held note
    /// does not click whether its gain differs in the two or not. Audio thread, between blocks; neither allocates nor
    /// locks.
    void restartModules(HeldPeaks heldPeaks = HeldPeaks::keep);

    /// Audio thread, at the start of every block. However many changes wait, each slot is re-evaluated once.
    void applyQueuedParameterChanges();

    /// Applies every parameter's present value, changed or not, as newly built processors need.
    void resetParametersFromValues();

    /// Lets two fully linked channels compute their gain once, whenever that gives both the same sound; see
    /// `SharedPath`. Audio thread, before every block.
    void updateSharedPath();
    /// Whether the second channel takes its gain from the first in the coming block.
    [[nodiscard]] bool sharesPath() const;
    /// On at first. Off, each channel computes its own gain again from the next block on. Audio thread.
    void allowSharedPath(bool allowed);

    /// Makes the convolver modules fit the sample rate. Allocates only if the layout builds any.
    void rebuild();

    [[nodiscard]] const Layout& layout() const { return layout_; }
    [[nodiscard]] Parameters& parameterSets() const { return *parameterSets_; }

    void beginParameterChange() override;
    void endParameterChange() override;
    void parameterChanged(int index, float value, ChangeFlags flags) override;

private:
    struct ParameterChange {
        int index;
        float value;
    };

    static void writeTargetClasses(const Layout& layout, ModulationLayout& modulation);

    [[nodiscard]] ModulationMatrix& matrix() const;
    void invalidateSharedPath();
    void onSampleRateChanged();
    void removeProcessor(const Processor& processor);
    static const FunctionTable& sharedCurveTable();

    const Layout& layout_;
    ModulationMatrixOwner& matrixOwner;
    wave::SubEnvironment* environment = nullptr;

    LockFreeQueue parameterQueue{LockFreeQueue::parameterQueueNodes};
    std::atomic<bool> queueOverflowed = false;
    std::unique_ptr<Parameters> parameterSets_;
    std::vector<std::unique_ptr<PresetPreloader>> algorithms;

    const FunctionTable* curveTable = nullptr;
    std::unique_ptr<ConvolverKernels> convolverKernels; ///< Null in a layout without convolvers.
    std::vector<std::unique_ptr<AbstractStereoLinker>> stereoLinkers;
    std::vector<Processor*> processors;
    std::unique_ptr<SharedPath> sharedPath;
};

/*
 * Builds a smoothing kernel for each convolver module, with four controls read as signals from the
 * modulation matrix and the shape kept current by a parameter binding.
 */
#include "dynamics/ConvolverKernels.h"

#include "dsp/wave/SubEnvironment.h"
#include "dynamics/Layout.h"
#include "dynamics/parameters/Parameters.h"
#include "framework/modulation/ModulationMatrix.h"

// The window is counted in whole samples plus one: 25 ms at 44100 Hz is 1102.5, so the plan gets
// 1103.
DynamicsEngine::ConvolverKernels::ConvolverKernels(const DynamicsEngine& engine)
    : plan(1 + static_cast<int>(engine.layout().maxConvolverWindowMs * 0.001 * engine.environment->sampleRate()),
           latency) {
    for (int module = 0; module < engine.layout().numModules[ModuleKind::convolver]; ++module) {
        const ModuleTargets targets{firstTargetIndex(engine.layout(), ModuleKind::convolver, module)};
        const auto signalOf = [&](ConvolverTarget target) {
            return &engine.matrix().getGlobalTargetController(targets[target]);
        };
        // Each kernel has its own allocation, so growing the vector does not move the shape that a
        // binding refers to.
        SmoothingKernel& kernel = *kernels.emplace_back(std::make_unique<SmoothingKernel>(*engine.environment, plan));
        kernel.window.source = signalOf(ConvolverTarget::windowSize);
        kernel.smoothing.source = signalOf(ConvolverTarget::smoothing);
        kernel.offset.source = signalOf(ConvolverTarget::offset);
        kernel.power.source = signalOf(ConvolverTarget::power);

        // A kernel made after a change of rate has missed the value that was applied before.
        auto& shape = engine.parameterSets().convolvers.getSet(module).shape;
        kernel.shape = shape.getRawValue();
        bindings.bind(shape, kernel.shape);
    }
}

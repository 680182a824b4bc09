#pragma once

#include "dsp/convolution/ConvolverPartition.h"
#include "dsp/convolution/SmoothingKernel.h"
#include "dynamics/DynamicsEngine.h"
#include "dynamics/ScopedBindings.h"

#include <memory>
#include <vector>

/// The smoothing kernel of each convolver module, shared by all channels and made for one sample rate.
class DynamicsEngine::ConvolverKernels {
public:
    /// The block size of the convolution, and so the delay that a convolver module adds, in samples.
    static constexpr int latency = 256;

    explicit ConvolverKernels(const DynamicsEngine& engine);

    [[nodiscard]] SmoothingKernel& operator[](int module) const { return *kernels[static_cast<std::size_t>(module)]; }

private:
    ConvolverPartition plan;
    std::vector<std::unique_ptr<SmoothingKernel>> kernels;
    ScopedBindings bindings;
};

#pragma once

#include "dsp/mixing/Mixer.h"
#include "dsp/wave/MultiProducer.h"
#include "dynamics/DynamicsEngine.h"

#include <memory>

/// Couples the detection of the channels: takes the input of one detector from each, and gives each channel, at
/// the output of the same number, the signal to detect on.
class DynamicsEngine::AbstractStereoLinker : public wave::MultiProducer {
public:
    static constexpr int maxChannels = 2;

    /// A linker that only hands on other nodes' blocks needs no buffers.
    explicit AbstractStereoLinker(wave::Environment& environment, wave::OwnBuffer ownBuffers = wave::OwnBuffer::no)
        : MultiProducer(environment, maxChannels, ownBuffers) {}

    /// The source is borrowed; null disconnects the channel.
    virtual void setInput(int channel, wave::Producer* source) = 0;

    /// Whether every output gives the same samples, and goes on doing so until a setting changes. The engine then
    /// computes the detection of linked channels once. Audio thread, between blocks.
    [[nodiscard]] virtual bool givesEveryChannelTheSame() const = 0;
};

/// Lets the engine's owner decide how channels are linked.
class DynamicsEngine::StereoLinkerFactory {
public:
    virtual ~StereoLinkerFactory() = default;

    /// Called once for each detector set, in order. The linker must live in the engine's environment.
    virtual std::unique_ptr<AbstractStereoLinker> createStereoLinker() = 0;
};

/// Gives both channels the larger of their magnitudes.
class DefaultStereoLinker final : public DynamicsEngine::AbstractStereoLinker {
public:
    explicit DefaultStereoLinker(wave::Environment& environment);

    void setInput(int channel, wave::Producer* source) override;
    [[nodiscard]] bool givesEveryChannelTheSame() const override { return true; }

private:
    void processOutputs(std::span<float* const> out, int numSamples, wave::Trigger trigger) override;

    Mixer mixer;
};

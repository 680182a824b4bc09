#pragma once

#include "dsp/wave/Input.h"
#include "framework/processor/GenericPluginProcessor.h"

/// The two ends of one audio channel's graph. A product derives from it and builds what lies between them.
class GenericPluginProcessor::Channel {
public:
    /// The host's side chain, or silence unless it is both switched on and connected.
    class ConnectedSideChainInput final : public wave::Input {
    public:
        explicit ConnectedSideChainInput(GenericPluginProcessor& processor);

    private:
        void produce(float* out, int numSamples, wave::Trigger trigger) override;

        const GenericPluginProcessor& processor;
    };

    /// Becomes the processor's next channel.
    explicit Channel(GenericPluginProcessor& processor);
    virtual ~Channel();

    int getIndex() const { return index; }
    GenericPluginProcessor& getProcessor() const { return processor; }

    wave::Input& getMainInput() { return mainInput; }
    /// Whatever the host passes as the side chain; the main input while the side chain is off.
    wave::Input& getSideChainSource() { return sideChainSource; }
    ConnectedSideChainInput& getSideChainInput() { return sideChainInput; }

    /// The node whose block is the processed signal. Null until the product sets it.
    wave::Producer* getOutput() const { return output; }
    void setOutput(wave::Producer* node) { output = node; }

    /// On the audio thread, after a parameter's value has been applied.
    virtual void parameterApplied(int /*parameterIndex*/) {}
    /// After a change of the sample rate.
    virtual void prepare() {}

private:
    GenericPluginProcessor& processor;
    const int index;
    ConnectedSideChainInput sideChainInput;
    wave::Input mainInput;
    wave::Input sideChainSource;
    wave::Producer* output = nullptr;
};

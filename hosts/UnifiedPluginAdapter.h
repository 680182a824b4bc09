#pragma once

#include "core/platform/CriticalSection.h"
#include "framework/model/Adapter.h"
#include "framework/processor/ProcessorAdapter.h"

#include <memory>
#include <sstream>

class NoctaPlugin;
class NoctaProcessor;

/// An adapter that owns both halves of the product, and so hands everything from one to the other in place.
///
/// Its lock puts those hand-overs in turn. The audio thread never takes it, and it is never held while the host is
/// called: a host that dispatches messages there would wait for a render thread that waits for the lock.
class UnifiedPluginAdapter : public GenericPlugin::Adapter, public GenericPluginProcessor::ProcessorAdapter {
public:
    UnifiedPluginAdapter(const UnifiedPluginAdapter&) = delete;
    UnifiedPluginAdapter& operator=(const UnifiedPluginAdapter&) = delete;

    NoctaPlugin& plugin() const { return *plugin_; }
    NoctaProcessor& processor() const { return *processor_; }

    /// Tells the host that the parameter has `value`, in its own units. Also on the audio thread.
    virtual void automateHostParameter(int index, float value) = 0;

    void controllerMapChanged() override { copyControllerMap(); }
    void sendMidiMessage(const MidiEvent& message) override;
    void parameterChanged(int index, bool presetLoaded) override;
    void exchangeRealTimeData() override;

    void programChange(int bank, int program) override;
    void processorEvent(int code) override;
    void processorParameterChanged(int index) override;
    void processorLatencyChanged() override;

protected:
    UnifiedPluginAdapter();
    virtual ~UnifiedPluginAdapter();

    /// Builds and joins the two halves. Call it once, before anything else. The subclass's destructor has the model
    /// `leaveHost`, since other threads may be calling it.
    void createPlugin(int numChannels);

    /// Copies every value to the processor, which takes them over together. With `jump` they do not ramp.
    void syncParameters(bool jump);

private:
    void copyControllerMap();
    void rewindExchangeStream();

    const std::unique_ptr<CriticalSection> lock = createCriticalSection();
    std::stringstream exchangeStream; ///< Guarded by the lock. Its buffer is reused from frame to frame.
    std::unique_ptr<NoctaProcessor> processor_;
    std::unique_ptr<NoctaPlugin> plugin_;
};

#pragma once

#include "hosts/vst3/SdkSupport.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <public.sdk/source/vst/vstcomponent.h>

/// A component that processes 32-bit audio: the SDK's bus lists, joined to `IAudioProcessor`.
class Vst3AudioEffect : public Vst::Component, public Vst::IAudioProcessor {
public:
    /// Changes nothing, and says whether the buses already are as the host wants them.
    tresult PLUGIN_API setBusArrangements(Vst::SpeakerArrangement* inputs, Steinberg::int32 numInputs,
                                          Vst::SpeakerArrangement* outputs, Steinberg::int32 numOutputs) override;
    tresult PLUGIN_API getBusArrangement(Vst::BusDirection direction, Steinberg::int32 index,
                                         Vst::SpeakerArrangement& arrangement) override;
    tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 symbolicSampleSize) override;

    tresult PLUGIN_API queryInterface(const Steinberg::TUID interfaceId, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return Component::addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return Component::release(); }

protected:
    /// Describes the bus at `index`, or appends it. A new bus is active, and an old one stays as the host left it.
    static void setAudioBus(Vst::BusList& buses, std::size_t index, std::string_view name, Vst::BusType type,
                            Vst::SpeakerArrangement arrangement);
    void addEventInput(std::string_view name, Steinberg::int32 numChannels);
};

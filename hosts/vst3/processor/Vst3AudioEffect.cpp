/*
 * Answers the host's questions about buses and sample format from the SDK's bus lists, and gives
 * derived classes the means to fill those lists. The audio lists must hold nothing but
 * `Vst::AudioBus` objects, because their arrangements are read through an unchecked cast;
 * `setAudioBus` keeps to that.
 */
#include "hosts/vst3/processor/Vst3AudioEffect.h"

#include <algorithm>

using namespace Steinberg;

namespace {

Vst::SpeakerArrangement arrangementOf(const IPtr<Vst::Bus>& bus) {
    return static_cast<const Vst::AudioBus*>(bus.get())->getArrangement();
}

bool haveArrangements(const Vst::BusList& buses, const Vst::SpeakerArrangement* wanted, int32 count) {
    // The count is compared first, so `wanted` is never read past its end. A null is accepted only
    // along with a count of 0, as for an instrument without audio inputs.
    return count == std::ssize(buses) && (wanted || count == 0) &&
           std::ranges::equal(buses.begin(), buses.end(), wanted, wanted + count, {}, arrangementOf);
}

} // namespace

tresult Vst3AudioEffect::setBusArrangements(Vst::SpeakerArrangement* inputs, int32 numInputs,
                                            Vst::SpeakerArrangement* outputs, int32 numOutputs) {
    return toResult(haveArrangements(audioInputs, inputs, numInputs) &&
                    haveArrangements(audioOutputs, outputs, numOutputs));
}

tresult Vst3AudioEffect::getBusArrangement(Vst::BusDirection direction, int32 index,
                                           Vst::SpeakerArrangement& arrangement) {
    const Vst::BusList& buses = direction == Vst::kInput ? audioInputs : audioOutputs;
    if (index < 0 || index >= std::ssize(buses))
        return kInvalidArgument;
    arrangement = arrangementOf(buses[static_cast<std::size_t>(index)]);
    return kResultOk;
}

tresult Vst3AudioEffect::canProcessSampleSize(int32 symbolicSampleSize) {
    return toResult(symbolicSampleSize == Vst::kSample32);
}

tresult Vst3AudioEffect::queryInterface(const TUID interfaceId, void** object) {
    // This interface is answered here because `Component` does not know of it. The macro returns
    // on a match, and any other identifier goes on to the base.
    QUERY_INTERFACE(interfaceId, object, IAudioProcessor::iid, IAudioProcessor)
    return Component::queryInterface(interfaceId, object);
}

void Vst3AudioEffect::setAudioBus(Vst::BusList& buses, std::size_t index, std::string_view name, Vst::BusType type,
                                  Vst::SpeakerArrangement arrangement) {
    Vst::String128 title;
    copyToHostText(name, title);
    const auto bus = owned<Vst::Bus>(new Vst::AudioBus(title, type, Vst::BusInfo::kDefaultActive, arrangement));

    if (index >= buses.size())
        buses.resize(index + 1);
    // Has to run before the old bus is replaced, since its state is carried over: a side chain
    // that the host switched off stays off when it changes from stereo to mono.
    bus->setActive(!buses[index] || buses[index]->isActive());
    buses[index] = bus;
}

void Vst3AudioEffect::addEventInput(std::string_view name, int32 numChannels) {
    Vst::String128 title;
    copyToHostText(name, title);
    // Appends at each call, so a caller that sets up again must empty the list first.
    eventInputs.push_back(
        owned<Vst::Bus>(new Vst::EventBus(title, Vst::kMain, Vst::BusInfo::kDefaultActive, numChannels)));
    eventInputs.back()->setActive(true);
}

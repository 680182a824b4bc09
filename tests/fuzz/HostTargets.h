/*
 * Feeds arbitrary bytes to the readers of host data and checks what must hold afterwards. The
 * targets built on RunningTarget share the set-up of a rig with a processor and a controller half,
 * while the display and typed-value targets each drive a single plugin. Rig and plugin outlive an
 * input, so each input meets whatever state the earlier ones left. A broken promise leaves read as
 * an exception from require, while its return value only tells whether the input was taken.
 */
#pragma once

// The readers of what a host hands over: states, messages and typed texts.

#include "framework/model/DisplayProxies.h"
#include "hosts/vst3/exchange/Messages.h"
#include "hosts/vst3/exchange/StateBlocks.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/Promises.h"
#include "tests/hosts/vst3/Vst3Rig.h"
#include "tests/product/GateRig.h"
#include "tests/support/StandInPlatform.h"

#include <cstring>

/// Both VST 3 halves, connected and running.
class RunningTarget : public FuzzTarget {
protected:
    RunningTarget() { rig.start(); }

    /// Also lets the queues and the rig's logs run empty.
    void play(int frames = 32) {
        Block block(frames, 0.25f);
        require(rig.process(block) == kResultOk, "processing goes on");
        requireFinite(block.left);
        requireFinite(block.right);
        // The rig lasts from input to input, so messages, edits and restarts that are not taken
        // here would pile up over a long run.
        standIn::dispatchEvents();
        rig.takeMessages();
        rig.takeEdits();
        rig.handler.restarts.clear();
    }

    Vst3Rig rig;
};

/// Both halves read the component's state.
class ComponentStateTarget final : public RunningTarget {
public:
    std::vector<std::string> makeSeeds() override {
        return {saveState(*rig.component), writeProcessorState({"Kick", 1.0f, {0.5f, 0.25f}, 0})};
    }

    bool read(const std::string& bytes) override {
        // The wrapper compares the parameters before and after: a refusal must leave them as they
        // were, and they must be in range either way.
        const bool accepted = loadWholeOrNothing(rig.processor().getParameters(),
                                                 [&] { return loadState(*rig.component, bytes) == kResultOk; });
        const bool shown = loadWholeOrNothing(rig.model().getParameters(), [&] {
            return loadState(*rig.controller, bytes, &Vst3PluginController::setComponentState) == kResultOk;
        });
        // Both halves get the same bytes. If only one took them, the controller would show values
        // that the processor does not have.
        require(shown == accepted, "the halves agree");
        if (accepted) {
            play();
            require(readProcessorState(saveState(*rig.component)).has_value(), "what is saved can be read");
        }
        return accepted;
    }
};

class ControllerStateTarget final : public RunningTarget {
public:
    std::vector<std::string> makeSeeds() override { return {saveState(*rig.controller), writeControllerState({1.5f})}; }

    // Whole saved states are compared, so a refusal may not alter anything that the controller
    // saves. The checks on the saved state run after a refusal too.
    bool read(const std::string& bytes) override {
        const std::string before = saveState(*rig.controller);
        const bool accepted = loadState(*rig.controller, bytes) == kResultOk;
        const std::string after = saveState(*rig.controller);
        require(accepted || after == before, "a refusal changes nothing");

        ControllerState saved;
        require(readControllerState(after, saved), "what is saved can be read");
        // Infinity would pass the comparison with zero, so finiteness is asked for separately.
        require(std::isfinite(saved.contentScale) && saved.contentScale >= 0.0f, "the scale can be used");
        return accepted;
    }
};

/// The first byte picks the message. The rest goes to both halves, as bytes and as a number.
class MessageTarget final : public RunningTarget {
public:
    // Each seed is the position of its id in ids, as one byte, followed by the payload. Ids
    // without a seed are reached when the fuzzer changes that first byte.
    std::vector<std::string> makeSeeds() override {
        NoctaPlugin& model = rig.model();
        return {seed(messageId::defaultParameterState, writeDefaultParameterState(model.getParameters())),
                seed(messageId::presetName, "Kick"),
                seed(messageId::controllerMapping, writeControllerMapping(model.getControllerMap())),
                seed(messageId::realTimeRequest, writeRealTimeRequest(model)),
                seed(messageId::latencyChange, 480),
                seed(messageId::midiMessage, packMidiMessage({0x90, 60, 100})),
                seed(messageId::sampleRate, 96000),
                seed(messageId::numChannels, 1)};
    }

    bool read(const std::string& bytes) override {
        // The SDK's host message leaks an empty payload.
        if (bytes.size() < 2)
            return false;
        // The remainder makes every byte a valid pick: with 11 ids, byte 16 picks position 5,
        // latencyChange. The cast gives the same pick whether or not char is signed.
        const char* id = ids[static_cast<unsigned char>(bytes.front()) % std::size(ids)];
        const std::string_view payload = std::string_view(bytes).substr(1);
        std::int64_t number = 0;
        // At most eight bytes are copied, and a shorter payload leaves the rest of the number
        // zero. memcpy is needed because the payload starts one byte into the string and may be
        // unaligned.
        std::memcpy(&number, payload.data(), std::min(payload.size(), sizeof number));

        const Vst::ComponentBase* senders[] = {rig.component, rig.controller};
        // Each id travels with both kinds of content, so a reader that expects a number also meets
        // a message that holds bytes, and the reverse.
        for (const Vst::ComponentBase* sender : senders) {
            sendBinaryMessage(*sender, id, payload);
            sendIntMessage(*sender, id, number);
        }
        // Processing follows the messages, so that whatever they changed or queued is put to use
        // before the checks.
        play();
        requireInRange(rig.processor().getParameters());
        require(rig.model().getLatency() >= 0, "the latency is not negative");
        return true;
    }

private:
    // Inputs refer to these by position, so a new order would change what saved corpus files mean.
    // A longer list also shifts the picks of first bytes beyond its old end.
    static constexpr const char* ids[] = {
        messageId::defaultParameterState, messageId::presetName,      messageId::controllerMapping,
        messageId::processStateRequest,   messageId::realTimeRequest, messageId::latencyChange,
        messageId::midiMessage,           messageId::sampleRate,      messageId::numChannels,
        messageId::realTimeData,          messageId::latencyApplied};

    static std::string seed(std::string_view id, const std::string& payload) {
        // The comparison is by text, because id is a string_view. An id that is not in the list
        // would get position 11, which read wraps round to 0.
        return static_cast<char>(std::find(std::begin(ids), std::end(ids), id) - std::begin(ids)) + payload;
    }

    // The number is stored in the machine's own byte order, just as read copies it back: 480
    // becomes the byte 5 and eight bytes more.
    static std::string seed(std::string_view id, std::int64_t number) {
        return seed(id, std::string(reinterpret_cast<const char*>(&number), sizeof number));
    }
};

/// Everything that arrives is looked at, as the editor would.
class DisplayDataTarget final : public FuzzTarget {
public:
    // One seed comes from a gate that has not rendered yet, the other from after a MIDI event and
    // some audio.
    std::vector<std::string> makeSeeds() override {
        GateRig rig;
        std::vector<std::string> seeds{writeRealTimeData(rig.gate)};
        rig.gate.queueMidiEvent({0x90, 60, 100});
        rig.render(rig.steady(-6.0, 0.006));
        seeds.push_back(writeRealTimeData(rig.gate));
        return seeds;
    }

    bool read(const std::string& bytes) override {
        readRealTimeData(bytes, plugin);
        // The loops are bounded by what the plugin declares, not by anything in the input.
        const GenericPlugin::DisplaySourceCounts counts = plugin.getFeatures().displaySourceCounts;
        for (int index = 0; index < counts.audio; ++index)
            look(plugin.getDisplayProxies().getAudio(index));
        for (int index = 0; index < counts.numLevels(plugin.getNumChannels()); ++index) {
            for (int reading = 0; reading < LevelSource::numReadings; ++reading)
                require(!std::isnan(plugin.getDisplayProxies().getLevel(index).level(reading)), "levels are numbers");
        }
        // Emptied so that events from this input do not wait in the plugin when the next one is
        // read.
        while (plugin.takeEditorMidiEvent()) {
        }
        return true;
    }

private:
    // Copying every sample makes the sanitizers notice a wrong pointer or length. The copy happens
    // under the lock, and seen is a member so that its memory is reused.
    void look(AudioSource& audio) {
        audio.lock();
        for (int block = 0; block < audio.numBlocks(); ++block) {
            for (int channel = 0; channel < audio.numChannels(); ++channel)
                seen.assign(audio.data(block, channel), audio.data(block, channel) + audio.blockLength());
        }
        audio.unlock();
    }

    NoctaPlugin plugin{2};
    std::vector<float> seen;
};

/// The text is typed into every parameter.
class TypedValueTarget final : public FuzzTarget {
public:
    std::vector<std::string> makeSeeds() override {
        std::vector<std::string> seeds{"1.5k", "A4", "-inf", "50%", "2:1", "1e3"};
        for (const AbstractPluginParameter* parameter : plugin.getParameters())
            seeds.push_back(parameter->valueToString(parameter->getDefault()));
        return seeds;
    }

    // Counts as understood when at least one parameter takes the text; the others are skipped and
    // keep their values.
    bool read(const std::string& bytes) override {
        bool understood = false;
        for (AbstractPluginParameter* parameter : plugin.getParameters()) {
            const std::optional<float> value = parameter->textToValue(bytes);
            if (!value)
                continue;
            understood = true;
            // Only NaN is ruled out here. An infinite value is passed on, and setValue has to
            // bring it into range for the check after the loop.
            require(!std::isnan(*value), "a typed value is a number");
            parameter->setValue(*value, ChangeFlags::fromHost);
            require(std::ssize(parameter->valueToText(parameter->getValue(), shortText)) <= shortText, "a text fits");
        }
        requireInRange(plugin.getParameters());
        return understood;
    }

private:
    static constexpr int shortText = 7;

    NoctaPlugin plugin{2};
};

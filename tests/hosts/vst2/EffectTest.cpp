#include "tests/hosts/vst2/ScriptedHost.h"

#include "core/version/VersionInfo.h"
#include "framework/midi/ControllerMapping.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/StandInPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

using Op = vst2::EffectOpcode;
using enum vst2::HostOpcode;
using Calls = ScriptedHost::Calls;
using Signal = std::vector<float>;
using Style = NoctaParameters::ExpanderStyle;

constexpr int threshold = 0;
constexpr int style = 5;
constexpr int exStyle = 34;

/// Loud and quiet stretches in turn, so that the gate opens and closes.
Signal bursts(int frames) {
    Signal signal(static_cast<std::size_t>(frames));
    // Frames 0 to 699 peak near 0.8, frames 700 to 1399 near 0.002, and then it is loud again.
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] = (i / 700 % 2 == 0 ? 0.8f : 0.002f) * std::sin(0.1f * static_cast<float>(i));
    return signal;
}

TEST(Vst2Effect, TheModulesNameAndTheHostChooseThePins) {
    struct Case {
        const char* suffix;
        ScriptedHost::Identity host;
        const char* id;
        std::vector<std::string> inputs;
    };
    const std::string in = "Stereo Input";
    const std::string side = "Stereo Side Chain";
    // The id follows the module's name alone, while the pins also depend on the host: WaveLab
    // below 7000 gets no side chain unless the name asks for it with SC. A stereo bus takes two
    // pins with the same label, so the number of labels is also the number of inputs.
    const Case cases[] = {{"", {}, "ONcr", {in, in, side, side}},
                          {" (Mono)", {}, "ONc2", {"Mono Input", "Mono Side Chain"}},
                          {"", {"Steinberg", "WaveLab", 7000}, "ONcr", {in, in, side, side}},
                          {"", {"Steinberg", "WaveLab", 6999}, "ONcr", {in, in}},
                          {" (SC)", {"Steinberg", "WaveLab", 6999}, "ONc4", {in, in, side, side}},
                          {" (Mono)", {"Steinberg", "WaveLab", 6999}, "ONc2", {"Mono Input"}},
                          {" (Mono SC)", {"Steinberg", "WaveLab", 6999}, "ONc3", {"Mono Input", "Mono Side Chain"}}};
    for (const auto& [suffix, identity, id, inputs] : cases) {
        SCOPED_TRACE(testing::Message() << suffix << " in version " << identity.version);
        // The path must be set before the host is built, because its constructor creates the
        // effect.
        standIn::machine().modulePath = std::string(R"(C:\Plug-ins\Nocta)") + suffix + ".dll";
        const ScriptedHost host(identity);

        EXPECT_EQ(host.askText(Op::getEffectName), std::string("Orvendale Nocta") + suffix);
        EXPECT_EQ(host.effect->uniqueId, vst2::fourCharacterCode(id));
        EXPECT_EQ(host.effect->numParams, 35);
        EXPECT_EQ(host.effect->numOutputs, inputs[0] == in ? 2 : 1);
        std::vector<std::string> labels;
        // Asks for pin 0, 1 and so on, as the index is the number of labels so far, until the
        // effect answers 0 for a pin that it does not have.
        for (vst2::PinProperties pin; host.ask(Op::getInputProperties, static_cast<int>(labels.size()), 0, &pin);)
            labels.emplace_back(pin.label);
        EXPECT_EQ(labels, inputs);
        EXPECT_EQ(host.effect->numInputs, std::ssize(inputs));
    }
}

TEST(Vst2Effect, TheUserMayDoWithoutTheSideChain) {
    // Written before the effect exists. The same host would otherwise get four inputs, two of them
    // for the side chain.
    createRegistryWriter(VersionInfo("Nocta").getRegistryKeyPath())
        ->serializeBool("VST2_DefaultToNoSideChain", true, false);
    EXPECT_EQ(ScriptedHost().effect->numInputs, 2);
}

TEST(Vst2Effect, AnswersQueries) {
    const ScriptedHost host;
    EXPECT_EQ(host.ask(Op::getVendorVersion), 1000);
    EXPECT_EQ(host.ask(Op::getPlugCategory), 4);
    for (const auto& [ability, answer] :
         {std::pair{"receiveVstEvents", 1}, {"receiveVstMidiEvent", 1}, {"sendVstMidiEvent", -1}})
        EXPECT_EQ(host.tell(Op::canDo, 0, ability), answer) << ability;

    const std::string longName = "A name far longer than a host's buffer";
    host.tell(Op::setProgramName, 0, longName);
    // This shorter name is the beginning of the stored one and must not replace it, as a host may
    // hand back a name that it has cut. Reading gives at most 23 characters, which leaves room for
    // the terminator in 24.
    host.tell(Op::setProgramName, 0, longName.substr(0, 8));
    EXPECT_EQ(host.askText(Op::getProgramName), longName.substr(0, 23));

    float outputDb = 0.0f;
    EXPECT_EQ(host.ask(Op::vendorSpecific, 1, vst2::fourCharacterCode("Orve"), &outputDb, 1000.0f), 0);
    EXPECT_EQ(host.ask(Op::vendorSpecific, 3, vst2::fourCharacterCode("Orve"), &outputDb, -1.0f), 1);
    EXPECT_NEAR(outputDb, -1.0f, 0.01f);
}

TEST(Vst2Effect, SaysWhetherItTookATypedValue) {
    const ScriptedHost host;
    // No text is passed here, so this only asks whether the effect takes texts at all.
    EXPECT_EQ(host.ask(Op::stringToParameter, threshold), 1) << "texts are taken";
    struct Case {
        int hostIndex;
        const char* text;
        std::intptr_t answer;
        float threshold;
    };
    // The cases share one host: after -30 is taken, the two refused entries must leave it in
    // place. Index 35 is one past the last parameter.
    for (const auto& [hostIndex, text, answer, thresholdDb] :
         {Case{threshold, "-30", 1, -30.0f}, {threshold, "loud", 0, -30.0f}, {35, "-20", 0, -30.0f}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(host.tell(Op::stringToParameter, hostIndex, text), answer);
        EXPECT_NEAR(host.model().threshold.getValue(), thresholdDb, 0.01f);
    }
}

TEST(Vst2Effect, SurvivesNonsense) {
    // This host answers 0 to everything, even to the question for its version, so no effect may be
    // created.
    EXPECT_EQ(vst2::createEffect([](auto*, auto, auto, auto, auto*, auto) -> std::intptr_t { return 0; }), nullptr);

    const ScriptedHost host;
    const std::vector<float> before = host.model().getParameters().getValues();
    // Starts at 2 because opcodes 0 and 1 open and close the effect, and the host must still be
    // usable afterwards. The indices lie just outside the valid 0 to 34.
    for (int opcode = 2; opcode < 80; ++opcode) {
        for (const int index : {-1, 35})
            host.ask(static_cast<Op>(opcode), index, -1, nullptr, NAN);
    }
    for (const float rate : {0.0f, -48000.0f, 1e30f, INFINITY})
        host.ask(Op::setSampleRate, 0, 0, nullptr, rate);
    host.set(-1, 1.0f);
    host.set(35, 1.0f);
    host.set(threshold, NAN);
    host.tell(Op::stringToParameter, threshold, "loud");
    host.tell(Op::stringToParameter, style, "Ducking");
    for (const int frames : {-1, 0, 5000}) {
        // Tried both with no channel arrays at all and with arrays whose channels are null.
        float* none[4]{};
        for (const auto process : {host.effect->process, host.effect->processReplacing}) {
            process(host.effect, nullptr, nullptr, frames);
            process(host.effect, none, none, frames);
        }
    }

    // One comparison covers all parameters. A NAN that had got in would fail it too, since NAN
    // equals nothing.
    EXPECT_EQ(host.model().getParameters().getValues(), before);
    EXPECT_EQ(host.processor().getEnvironment().sampleRate(), 44100.0f);
    EXPECT_EQ(host.askText(Op::getParameterName, 35), "");
    EXPECT_EQ(host.get(35), 0.0f);
}

TEST(Vst2Effect, AccumulatesABlockLongerThanAnnounced) {
    constexpr int frames = 3000;
    // The background fills the output beforehand: processReplacing has to overwrite it, and
    // process has to add to it. The left output is null, as from a host that leaves a channel
    // unconnected.
    const auto render = [](vst2::Process<float> vst2::AEffect::*process, float background) {
        const ScriptedHost host;
        host.ask(Op::setBlockSize, 0, 64);
        host.ask(Op::mainsChanged, 0, 1);
        Signal input = bursts(frames);
        Signal output(frames, background);
        float* inputs[] = {input.data(), input.data(), nullptr, nullptr};
        float* outputs[] = {nullptr, output.data()};

        // Counting starts after the buffers are made, so only the processing itself is measured.
        const AllocationCounter allocations;
        (host.effect->*process)(host.effect, inputs, outputs, frames);
        EXPECT_EQ(allocations.count(), 0);
        return output;
    };

    Signal expected = render(&vst2::AEffect::processReplacing, 1.0f);
    // Makes sure that the gate opened, as a silent result would make the comparison below nearly
    // empty. That one is exact: cutting 3000 frames into pieces for an announced 64 must not alter
    // a sample.
    ASSERT_GT(std::ranges::max(expected), 0.5f);
    for (float& sample : expected)
        sample += 1.0f;
    EXPECT_EQ(render(&vst2::AEffect::process, 1.0f), expected);
}

TEST(Vst2Effect, EachPieceOfAnAccumulatedBlockPlaysTheMidiThatFallsInIt) {
    // A quiet input, which the gate lets through only while the note is held, and the release that follows.
    constexpr int frames = 16000;
    const auto render = [](vst2::Process<float> vst2::AEffect::*process) {
        const ScriptedHost host;
        host.ask(Op::setBlockSize, 0, 64);
        host.ask(Op::mainsChanged, 0, 1);
        // The positions count from the start of the block that is processed next. The list holds
        // pointers, so both events have to live until that block is done.
        const vst2::Event noteOn{.deltaFrames = 1000, .midiData = {0x90, 60, 100}};
        const vst2::Event noteOff{.deltaFrames = 3000, .midiData = {0x80, 60, 0}};
        vst2::EventBuffer<2> list{{2}, {&noteOn, &noteOff}};
        host.ask(Op::processEvents, 0, 0, &list);

        Signal input(frames, 0.001f);
        Signal output(frames);
        float* inputs[] = {input.data(), input.data(), nullptr, nullptr};
        float* outputs[] = {output.data(), nullptr};
        (host.effect->*process)(host.effect, inputs, outputs, frames);
        return output;
    };

    const Signal expected = render(&vst2::AEffect::processReplacing);
    // The input is a constant 0.001, so the output divided by it is the gain: about 0.0000316 at a
    // closed gate gives -30 dB.
    const auto gainDb = [&](int frame) {
        return 20.0f * std::log10(expected[static_cast<std::size_t>(frame)] / 0.001f);
    };
    ASSERT_NEAR(gainDb(1000), -30.0f, 0.1f);
    ASSERT_NEAR(gainDb(2000), 0.0f, 0.1f);
    ASSERT_LT(gainDb(frames - 1), -20.0f) << "the gate closes again within the block";

    // The pieces cut the graph's sub-blocks elsewhere, which moves only the last bits of the release.
    const Signal pieces = render(&vst2::AEffect::process);
    // The tolerance is relative, one part in 10000, so it stays strict where the closed gate
    // leaves hardly any signal.
    for (std::size_t frame = 0; frame < expected.size(); ++frame)
        ASSERT_NEAR(pieces[frame], expected[frame], expected[frame] * 1e-4f) << "at frame " << frame;
}

TEST(Vst2Effect, TheMainBufferOnASideChainPinMeansNotConnected) {
    const ScriptedHost host;
    float main = 0.0f;
    float side = 0.0f;
    // The first round hands the main buffer to the side-chain pins as well and expects no
    // connection, the second a buffer of its own.
    for (float* sideChain : {&main, &side}) {
        float* inputs[] = {&main, &main, sideChain, sideChain};
        host.effect->processReplacing(host.effect, inputs, nullptr, 1);
        EXPECT_EQ(host.processor().isSideChainConnected(), sideChain == &side);
    }
}

TEST(Vst2Effect, TakesTheTransportOnlyWhenItIsWholeAndFinite) {
    constexpr auto both = vst2::TimeInfo::ppqPosValid | vst2::TimeInfo::tempoValid;
    // Position and tempo must both be flagged as valid and the position finite, or it stays 0.
    // Each case has a fresh host, so the 8 of the first cannot linger.
    for (const auto& [time, expected] : {std::pair{vst2::TimeInfo{.ppqPos = 8, .tempo = 90, .flags = both}, 8.0},
                                         {{.ppqPos = 8, .tempo = 90, .flags = vst2::TimeInfo::ppqPosValid}, 0.0},
                                         {{.ppqPos = NAN, .tempo = 90, .flags = both}, 0.0}}) {
        ScriptedHost host;
        host.time = &time;
        // A block without frames is enough to make the effect read the time.
        host.effect->processReplacing(host.effect, nullptr, nullptr, 0);
        EXPECT_EQ(host.processor().getTransportPosition(), expected);
    }
}

TEST(Vst2Effect, AMappedControllerReachesModelAndHostWithoutAllocating) {
    ScriptedHost host;
    host.model().getControllerMap().assign(7, threshold);

    // Carries the same controller with the value 0 but is not of the MIDI type. If it were taken,
    // threshold would end at its minimum instead of at 1. The null entry in the list must be
    // skipped as well.
    const vst2::Event otherType{.type = 6, .midiData = {0xB0, 7, 0}};
    const vst2::Event controller{.deltaFrames = 10, .midiData = {0xB0, 7, 127}};
    vst2::EventBuffer<3> list{{3}, {&controller, nullptr, &otherType}};
    std::thread([&] {
        const AllocationCounter allocations;
        host.ask(Op::processEvents, 0, 0, &list);
        host.effect->processReplacing(host.effect, nullptr, nullptr, 64);
        EXPECT_EQ(allocations.count(), 0);
    }).join();

    EXPECT_EQ(host.takeCalls(), (Calls{{automate, threshold, 1.0f}}));
    EXPECT_EQ(host.model().threshold.getValue(), host.model().threshold.getMax());
}

TEST(Vst2Effect, ANewLatencyIsReportedOnTheUserInterfaceThreadOnceTheSoundBeforeHasFadedOut) {
    // The host compensates the latency of what it hears, and the sound before a change fades out at the old one.
    ScriptedHost host;
    Signal left(512), right(512);
    // Processes in place, so the input is filled anew for each block. The buffers hold 512 frames,
    // the most that may be asked for.
    const auto play = [&](int frames) {
        std::ranges::fill(left, 0.5f);
        std::ranges::fill(right, 0.5f);
        float* inputs[] = {left.data(), right.data(), nullptr, nullptr};
        float* outputs[] = {left.data(), right.data()};
        host.effect->processReplacing(host.effect, inputs, outputs, frames);
    };
    const auto onTheAudioThread = [](const auto& work) { std::thread(work).join(); };
    onTheAudioThread([&] { play(256); });
    const int before = host.effect->initialDelay;

    onTheAudioThread([&] {
        host.set(host.model().oversampling.getIndex(), 1.0f);
        play(64);
    });
    // After 64 frames the old sound is still fading, so even a run of the event queue brings no
    // notice and the delay stays.
    EXPECT_EQ(host.takeCalls(), Calls());
    standIn::dispatchEvents();
    EXPECT_EQ(host.takeCalls(), Calls());
    EXPECT_EQ(host.effect->initialDelay, before);

    // These 512 frames finish the fade, but the notice still waits for the user-interface thread.
    onTheAudioThread([&] { play(512); });
    EXPECT_EQ(host.takeCalls(), Calls());
    standIn::dispatchEvents();
    EXPECT_EQ(host.takeCalls(), (Calls{{ioChanged}}));
    EXPECT_GT(host.effect->initialDelay, before);
    EXPECT_EQ(host.effect->initialDelay, host.processor().getLatency());

    // A host that processes on the user-interface thread hears of it from the queue too, not from inside its call.
    host.set(host.model().oversampling.getIndex(), 0.0f);
    play(64);
    play(512);
    EXPECT_EQ(host.takeCalls(), Calls());
    standIn::dispatchEvents();
    EXPECT_EQ(host.takeCalls(), (Calls{{ioChanged}}));
    EXPECT_EQ(host.effect->initialDelay, before);

    // Changed while suspended, it takes effect as the host resumes, which then reads the delay.
    host.ask(Op::mainsChanged, 0, 0);
    host.set(host.model().oversampling.getIndex(), 1.0f);
    host.ask(Op::mainsChanged, 0, 1);
    EXPECT_GT(host.effect->initialDelay, before);
    EXPECT_EQ(host.effect->initialDelay, host.processor().getLatency());
    standIn::dispatchEvents();
    // The host reads the delay as it resumes, so a notice on top would be one too many.
    EXPECT_EQ(host.takeCalls(), Calls());

    // Between stopping and starting to process, it is told as ever.
    host.ask(Op::stopProcess);
    host.set(host.model().oversampling.getIndex(), 0.0f);
    host.ask(Op::startProcess);
    standIn::dispatchEvents();
    EXPECT_EQ(host.takeCalls(), (Calls{{ioChanged}}));
    EXPECT_EQ(host.effect->initialDelay, before);
}

TEST(Vst2Effect, OnlyARestoredProgramResetsWhatItLeavesOut) {
    const ScriptedHost host;
    host.tell(Op::stringToParameter, exStyle, "Ducking");
    // An end without a beginning resets nothing, and neither does the empty pair below.
    host.ask(Op::endSetProgram);
    host.set(threshold, 0.75f);
    host.ask(Op::beginSetProgram);
    host.ask(Op::endSetProgram);
    EXPECT_EQ(host.processor().style.getRawValue(), Style::ducking);
    EXPECT_EQ(host.get(threshold), 0.75f);

    // A value set between the two opcodes marks a restored program: threshold keeps its 0.25,
    // while the style, which was not set, returns to its default.
    host.ask(Op::beginSetProgram);
    host.set(threshold, 0.25f);
    host.ask(Op::endSetProgram);
    EXPECT_EQ(host.processor().style.getValue(), host.processor().style.getDefault());
    EXPECT_EQ(host.get(threshold), 0.25f);
}

TEST(Vst2Effect, AControllerDuringAProgramSelectionIsNoRestoredProgram) {
    constexpr int ratio = 1;
    ScriptedHost host;
    host.model().getControllerMap().assign(7, threshold);
    host.set(ratio, 0.75f);
    // If the reset value were 0.75 too, the last check could not tell a reset from none.
    ASSERT_NE(host.adapter().parameterMap().getResetValue(ratio), 0.75f);

    const vst2::Event controller{.midiData = {0xB0, 7, 127}};
    vst2::EventBuffer<1> list{{1}, {&controller}};
    host.ask(Op::beginSetProgram);
    // The controller changes threshold between the two opcodes, but from MIDI and not through
    // setParameter, so ratio must not be reset.
    std::thread([&] {
        host.ask(Op::processEvents, 0, 0, &list);
        host.effect->processReplacing(host.effect, nullptr, nullptr, 64);
    }).join();
    host.ask(Op::endSetProgram);

    EXPECT_EQ(host.get(threshold), 1.0f);
    EXPECT_EQ(host.get(ratio), 0.75f);
}

TEST(Vst2Effect, ABulkChangeReachesProcessorAndHostWithNoLockHeld) {
    const std::pair<ScriptedHost::Identity, Calls> cases[] = {
        {{}, {{updateDisplay}}},
        {{"Native Instruments", "Maschine 2"}, {{automate, threshold, 1.0f}, {automate, exStyle, 1.0f}}}};
    for (const auto& [identity, expected] : cases) {
        ScriptedHost host(identity);
        host.set(style, 0.0f);
        // The other thread needs to get through exchangeRealTimeData while the host is being
        // called, so a lock held around the call would hang the test here. The 0.5 sent back must
        // not replace the value just announced, which is why threshold is still 1 at the end.
        host.duringCall = [&](const ScriptedHost::Call& call) {
            std::thread([&] { host.adapter().exchangeRealTimeData(); }).join();
            if (call.opcode == automate)
                host.set(call.index, 0.5f); // An inexact echo.
        };
        {
            // The bracket ends with this block, before the calls are read. The first host then
            // gets a single updateDisplay for both changes, and Maschine 2 one automate for each.
            const ParameterChangeBracket together(host.model());
            host.model().threshold.setValue(host.model().threshold.getMax(), ChangeFlags::none);
            host.model().style.setValue(static_cast<float>(Style::ducking), ChangeFlags::none);
        }

        Calls calls = host.takeCalls();
        std::erase(calls, ScriptedHost::Call{ioChanged});
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(host.get(threshold), 1.0f);
        EXPECT_EQ(host.processor().style.getRawValue(), Style::ducking);
        EXPECT_EQ(host.processor().getParameters().getValues(), host.model().getParameters().getValues());
    }
}

} // namespace

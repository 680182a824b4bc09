/*
 * Tests the edit controller and its editor view from the host's side: parameter descriptions, text
 * conversion, messages to the processor, news of latency, edit gestures and window sizes. A
 * Vst3Rig joins both halves and records what passes between them and to the host, so many tests
 * compare whole logs, order included. News from the processor travels through the output parameter
 * processorEvent: a block reports it, the test hands it to setParamNormalized, and the handler
 * then sees a restart request. The view tests attach an editor to a test window, let its time
 * advance and compare sizes, with Frame playing the host's window.
 */
#include "tests/hosts/vst3/Vst3Rig.h"

#include "core/settings/DisplayPreferences.h"
#include "dsp/metering/LevelSourceProxy.h"
#include "editor/frame/topbar/TopBar.h"
#include "framework/midi/ControllerMapping.h"
#include "framework/model/DisplayProxies.h"
#include "framework/model/StateList.h"
#include "gui/widgets/ValueControl.h"
#include "hosts/vst3/editor/Vst3PluginEditor.h"
#include "hosts/vst3/exchange/Messages.h"
#include "tests/support/StandInPlatform.h"
#include "tests/support/gui/StandInWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

using Size = std::pair<int32, int32>;

// Shows up as 5 in the edit logs below, next to 34 for Ex Style.
constexpr int style = hostId::style;
constexpr float vocal = 2.0f;
constexpr float ducking = 5.0f;

Size sizeOf(IPlugView& view) {
    ViewRect rect;
    view.getSize(&rect);
    return {rect.getWidth(), rect.getHeight()};
}

/// Like the SDK's own host, it skips a request for the size that the view already has.
struct Frame final : Borrowed<IPlugFrame> {
    tresult PLUGIN_API resizeView(IPlugView* view, ViewRect* rect) override {
        // Asks the view for its present size first. A request that changes nothing is left out of
        // the list and never reaches onSize.
        if (const Size wanted{rect->getWidth(), rect->getHeight()}; wanted != sizeOf(*view)) {
            resizes.push_back(wanted);
            // The host's answer comes within the request itself, so the view must accept its new
            // size while it is still waiting for resizeView to return. It has to agree to a size
            // that it asked for.
            EXPECT_EQ(view->onSize(rect), kResultOk);
        }
        return kResultOk;
    }

    std::vector<Size> resizes;
};

// Takes over the reference that createView returns without adding another. Setting the pointer to
// null is then enough to destroy the view, which one test relies on.
IPtr<Vst3PluginEditor> createView(Vst3Rig& rig) {
    return owned(static_cast<Vst3PluginEditor*>(rig.controller->createView(Vst::ViewType::kEditor)));
}

tresult attach(IPlugView& view) {
    // Stands for a window handle, of which the address alone matters. Static, so that it stays
    // valid for as long as a view is attached.
    static int parentWindow;
    return view.attached(&parentWindow, kPlatformTypeHWND);
}

TEST(Vst3Controller, DescribesItsParameters) {
    using Info = Vst::ParameterInfo;
    struct Case {
        int32 index;
        Vst::ParamID id;
        const char* title;
        int32 steps;
        int32 flags;
    };
    Vst3Rig rig;
    Info info{};
    // The rows sit at the edges of the list: the ids 0 to 34 equal their indices, and from index
    // 35 on the ids run from 0x40000000. Index 168 is thus 0x40000000 + 133 = 0x40000085. The
    // flags 0x10001 join kCanAutomate with the bypass flag.
    for (const auto& [index, id, title, steps, flags] : {Case{0, 0, "Threshold", 0, Info::kCanAutomate},
                                                         {5, 5, "Style", 4, Info::kCanAutomate | Info::kIsList},
                                                         {34, 34, "Ex Style", 1, Info::kCanAutomate | Info::kIsList},
                                                         {35, 0x40000000, "Host Bypass", 1, 0x10001},
                                                         {168, 0x40000085, "MIDI CC", 0, 0}}) {
        ASSERT_EQ(rig.controller->getParameterInfo(index, info), kResultOk);
        EXPECT_EQ(std::tuple(info.id, fromHostText(info.title), info.stepCount, info.flags),
                  std::tuple(id, title, steps, flags));
    }
    // 169 is the first index past the end, and -1 must not pass as a valid one either.
    EXPECT_EQ(rig.controller->getParameterInfo(169, info), kResultFalse);
    EXPECT_EQ(rig.controller->getParameterInfo(-1, info), kResultFalse);
}

TEST(Vst3Controller, ConvertsTextsAndRefusesWhatItCannotMean) {
    Vst3Rig rig;
    Vst::String128 text;
    double value = -1.0;
    rig.controller->getParamStringByValue(hostId::bypass, 0.5, text);
    EXPECT_EQ(fromHostText(text), "Bypassed");
    rig.controller->getParamStringByValue(hostId::style, 0.5, text);
    EXPECT_EQ(fromHostText(text), "Vocal");
    EXPECT_EQ(rig.controller->getParamValueByString(hostId::style, text, value), kResultOk);
    EXPECT_EQ(value, 0.5);
    // The text is still "Vocal", which is an entry of Style but not of Ex Style.
    EXPECT_EQ(rig.controller->getParamValueByString(hostId::exStyle, text, value), kResultFalse);
    EXPECT_EQ(rig.controller->setParamNormalized(hostId::style, NAN), kResultFalse);

    // Ids next to the valid ranges: 35 follows Ex Style, 168 is an index but no id, 0x40000086
    // follows the last controller, and 0xFFFFFFFF is what VST3 uses for no parameter.
    for (const Vst::ParamID unknown : {35u, 168u, 0x40000086u, 0xFFFFFFFFu}) {
        EXPECT_EQ(rig.controller->setParamNormalized(unknown, 0.5), kResultFalse);
        EXPECT_EQ(rig.controller->getParamStringByValue(unknown, 0.5, text), kResultFalse);
        EXPECT_EQ(rig.controller->getParamValueByString(unknown, text, value), kResultFalse);
    }
}

TEST(Vst3Controller, TheHalvesAgreeWhicheverIsConnectedFirst) {
    Vst3Rig rig;
    // Set before there is a connection to carry it. The processor can learn of it only from what
    // connecting sends, which the check for vocal confirms.
    rig.controller->setParamNormalized(hostId::style, 0.5);
    rig.arrange(Vst::SpeakerArr::kMono, Vst::SpeakerArr::kMono);
    rig.controller->connect(&rig.toComponent);
    rig.component->connect(&rig.toController);
    // A half that is already connected refuses a second connection.
    EXPECT_EQ(rig.controller->connect(&rig.toComponent), kResultFalse);

    EXPECT_EQ(rig.takeMessages(), (Log{"DefaultParameterState", "PresetName", "ControllerMapping",
                                       "ProcessStateRequest", "SampleRate", "NumChannels"}));
    EXPECT_EQ(rig.processorValue(hostId::style), vocal);
    EXPECT_EQ(rig.model().getNumChannels(), 1);
}

TEST(Vst3Controller, TheHostReadsANewLatencyOnceTheProcessorPlaysIt) {
    Vst3Rig rig;
    rig.start();
    rig.handler.restarts.clear();
    const uint32 before = rig.component->getLatencySamples();
    rig.controller->setParamNormalized(hostId::oversampling, 1.0);
    EXPECT_EQ(rig.takeMessages(), Log{"LatencyChange"});
    // The old latency is still playing. A restart now would make the host read that old value
    // again and miss the new one.
    EXPECT_TRUE(rig.handler.restarts.empty());
    EXPECT_EQ(rig.component->getLatencySamples(), before);

    // Nothing has been heard yet, so the processor takes the new setting in its next block.
    Block block(64, 0.5f, {{hostId::oversampling, 0, 1.0}});
    rig.process(block);
    // The report from the block tells the controller that the new latency is in use, and the
    // restart follows from this call.
    rig.controller->setParamNormalized(hostId::processorEvent, block.reported.last(hostId::processorEvent));
    EXPECT_EQ(rig.handler.restarts, std::vector<int32>{Vst::kLatencyChanged});
    EXPECT_EQ(rig.component->getLatencySamples(), static_cast<uint32>(rig.model().computeLatency(48000.0f)));

    // A setting taken back before the processor played it: the model's latency is again the one that plays.
    rig.handler.restarts.clear();
    rig.controller->setParamNormalized(hostId::oversampling, 0.0);
    rig.controller->setParamNormalized(hostId::oversampling, 1.0);
    // No block ran between the two changes. Going back to 1.0 makes the model agree with what
    // plays, so the second change is followed by LatencyApplied and one restart, without any
    // report from the processor.
    EXPECT_EQ(rig.takeMessages(), (Log{"LatencyChange", "LatencyChange", "LatencyApplied"}));
    EXPECT_EQ(rig.handler.restarts, std::vector<int32>{Vst::kLatencyChanged});

    // Without a handler there is nobody to tell of the change, but the parameter must still be
    // accepted.
    rig.controller->setComponentHandler(nullptr);
    EXPECT_EQ(rig.controller->setParamNormalized(hostId::oversampling, 0.0), kResultOk);
}

TEST(Vst3Controller, ANewLatencyReachesTheHostWhileMidiPlaysAndAfterABlockWithoutAList) {
    // MIDI in every block, and the change made where the host passes no list for what the processor reports: the
    // latency still reaches the host, with the first block that has a list.
    Vst3Rig rig;
    rig.start();
    rig.handler.restarts.clear();
    Vst::Event noteOn{};
    noteOn.type = Vst::Event::kNoteOnEvent;
    noteOn.noteOn.velocity = 1.0f;

    const uint32 before = rig.component->getLatencySamples();
    Block unlisted(64, 0.5f, {{hostId::oversampling, 0, 1.0}});
    unlisted.events.list = {noteOn};
    // Takes away the list of output parameters, so the processor has to keep its news until a
    // later block.
    unlisted.data.outputParameterChanges = nullptr;
    rig.process(unlisted);
    ASSERT_NE(rig.component->getLatencySamples(), before);

    Block block(64, 0.5f);
    block.events.list = {noteOn};
    rig.process(block);
    const double reported = block.reported.last(hostId::processorEvent);
    // A queue without a point gives a negative last value, so this asserts that something was
    // reported at all.
    ASSERT_GE(reported, 0.0);
    rig.controller->setParamNormalized(hostId::processorEvent, reported);
    EXPECT_EQ(rig.handler.restarts, std::vector<int32>{Vst::kLatencyChanged});
    // A host that hands the last value on again, as after a new activation, tells of nothing new.
    rig.controller->setParamNormalized(hostId::processorEvent, reported);
    EXPECT_EQ(rig.handler.restarts, std::vector<int32>{Vst::kLatencyChanged});

    // The editor hears of the MIDI with the next block.
    Block next(64, 0.5f);
    next.events.list = {noteOn};
    rig.process(next);
    // The latency and the MIDI news share one parameter. The latency went first, and the value
    // that follows must be a different one to be seen as news.
    EXPECT_NE(next.reported.last(hostId::processorEvent), reported);
}

TEST(Vst3Controller, AComponentStartedAgainTellsOfEachNewLatency) {
    // Each life of the component starts at the default oversampling, and the same change brings the same news.
    Vst3Rig rig;
    rig.start();
    std::vector<double> reports;
    for (int life = 0; life < 2; ++life) {
        Block block(64, 0.5f, {{hostId::oversampling, 0, 1.0}});
        rig.process(block);
        reports.push_back(block.reported.last(hostId::processorEvent));
        rig.handler.restarts.clear();
        rig.controller->setParamNormalized(hostId::processorEvent, reports.back());
        EXPECT_EQ(rig.handler.restarts, std::vector<int32>{Vst::kLatencyChanged}) << life;
        rig.component->setProcessing(false);
        rig.component->setActive(false);
        // Terminate is refused while processing runs, hence the stop before it.
        ASSERT_EQ(rig.component->terminate(), kResultOk);
        ASSERT_EQ(rig.component->initialize(&rig.application), kResultOk);
        rig.start();
    }
    // The controller ignores a report equal to the last one. If both lives sent the same value for
    // the same change, the second would go unnoticed.
    EXPECT_NE(reports[0], reports[1]);
}

TEST(Vst3Controller, AControllerNumberBeyondMidisTellsTheHostNothing) {
    Vst3Rig rig;
    rig.start();
    rig.handler.restarts.clear();
    // 0xb0 is a controller message, and 254 is beyond the 127 that MIDI allows for a controller
    // number. As processorEvent carries latency news too, such a number must not be read as that.
    sendIntMessage(*rig.controller, messageId::midiMessage, packMidiMessage({0xb0, 254, 64}));
    Block block(64, 0.5f);
    rig.process(block);
    // Either outcome is accepted: no report at all, or one that leads to no restart.
    if (const double reported = block.reported.last(hostId::processorEvent); reported >= 0.0)
        rig.controller->setParamNormalized(hostId::processorEvent, reported);
    EXPECT_TRUE(rig.handler.restarts.empty());
}

TEST(Vst3Controller, EveryEditLiesInExactlyOneGesture) {
    Vst3Rig rig;
    const auto view = createView(rig);
    view->beginEdit(style);
    view->performEdit(style, vocal);
    view->performEdit(style, ducking);
    view->endEdit(style);
    // Style spans two host parameters, so one gesture opens and closes both. Vocal is sent as
    // 5=0.5 with 34=0. Ducking then sends 34=1 alone and leaves parameter 5 where it was.
    EXPECT_EQ(rig.takeEdits(), (Log{"begin 5", "begin 34", "5=0.5", "34=0", "34=1", "end 5", "end 34"}));

    // Set outside any gesture, the value gets one of its own for each host parameter. Coming from
    // ducking, 5 is sent again and 34 goes back to 0.
    rig.model().style.setValue(vocal, ChangeFlags::none);
    EXPECT_EQ(rig.takeEdits(), (Log{"begin 5", "5=0.5", "end 5", "begin 34", "34=0", "end 34"}));
    EXPECT_EQ(rig.model().style.getValue(), vocal);
}

TEST(Vst3Controller, ARestoredModelReportsWhatMovedAndThenTheStateMark) {
    Vst3Rig rig;
    GenericPlugin::StateRecord record;
    rig.model().captureState(record);
    // The record is a copy of the present state with one value and the preset path changed, so
    // values that stay the same must not appear among the edits.
    record.values[hostId::expertMode] = 1.0f;
    record.preset.path = "Other.ovp";
    rig.model().restoreState(record);

    Log edits = rig.takeEdits();
    // Takes the mark out of the log and checks that it came exactly once, leaving its place among
    // the edits open.
    EXPECT_EQ(std::erase(edits, "dirty"), 1u);
    EXPECT_EQ(edits,
              (Log{"begin 26", "26=1", "end 26", "begin 1073741826", "1073741826=1.52588e-05", "end 1073741826"}));
}

TEST(Vst3Controller, WhatOtherThreadsAskForIsSentOnItsOwn) {
    Vst3Rig rig;
    rig.start();
    Block block(4800, 0.5f);
    rig.process(block);

    std::thread([&] {
        // Three calls lead to one RealTimeRequest in the log below, since a request still waiting
        // is not made again.
        for (int frame = 0; frame < 3; ++frame)
            rig.model().getAdapter()->exchangeRealTimeData();
        rig.model().getControllerMap().assign(7, style);
        rig.model().receive({0xB0, 7, 127});
    }).join();
    // The worker has been joined, so its requests are all queued by now. They are sent from here,
    // on the test's own thread.
    standIn::dispatchEvents();

    EXPECT_EQ(rig.takeMessages(), (Log{"RealTimeRequest", "RealTimeData", "ControllerMapping", "MidiMessage"}));
    // The blocks hold 0.5, and 20 * log10(0.5) is about -6.02 dB.
    EXPECT_NEAR(rig.model().getDisplayProxies().getChannelLevel(1, 0).level(LevelSource::maximumPeak), -6.0f, 0.1f);
    rig.process(block);
    // The map was sent ahead of the MIDI message. The other way round, controller 7 would have
    // arrived unmapped and style would have stayed.
    EXPECT_EQ(rig.processorValue(hostId::style), ducking);
}

TEST(Vst3Controller, AMeterRequestThatIsLostIsMadeAgain) {
    Vst3Rig rig;
    rig.start();
    const auto exchangeOnAnotherThread = [&] {
        std::thread([&] { rig.model().getAdapter()->exchangeRealTimeData(); }).join();
        standIn::dispatchEvents();
    };
    // The request cannot be queued and is lost. It must not be remembered as pending, or the
    // meters would wait for an answer that never comes.
    standIn::machine().eventQueuesAreFull = true;
    exchangeOnAnotherThread();
    EXPECT_EQ(rig.takeMessages(), Log{});

    standIn::machine().eventQueuesAreFull = false;
    exchangeOnAnotherThread();
    EXPECT_EQ(rig.takeMessages(), (Log{"RealTimeRequest", "RealTimeData"}));
}

TEST(Vst3Controller, AConnectionMadeOnAWorkerThreadStillCarriesTheLatency) {
    Vst3Rig rig;
    standIn::machine().threadsShowWindows = false;
    // The thread that connects has ended before the first block, so whatever the connection set up
    // has to work without it.
    std::thread([&] { rig.connect(); }).join();

    Block block(64, 0.5f, {{hostId::oversampling, 0, 1.0}});
    rig.process(block);
    rig.controller->setParamNormalized(hostId::processorEvent, block.reported.last(hostId::processorEvent));
    EXPECT_EQ(rig.handler.restarts, std::vector<int32>{Vst::kLatencyChanged});
}

TEST(Vst3View, OpensWithTheSizeThatItReportedClosed) {
    struct Case {
        float forced;
        float stored;
        Size size;
    };
    // The sizes grow from 620 by 321. A stored 1.45 becomes 1.5, with 321 * 1.5 = 481.5 rounded to
    // 482; a huge value stops at 2; and a forced scale of 1 wins over a stored 2.
    for (const auto& [forced, stored, size] : {Case{0.0f, 0.0f, {620, 321}},
                                               {0.0f, 1.45f, {930, 482}},
                                               {0.0f, 1.0e9f, {1240, 642}},
                                               {1.0f, 2.0f, {620, 321}}}) {
        SCOPED_TRACE(stored);
        Vst3Rig rig;
        const auto view = createView(rig);
        gui::forcedBackingScale = forced;
        loadState(*rig.controller, writeControllerState({stored}));
        // A host may size its window from the closed view, so the answer has to be the same before
        // and after attaching.
        EXPECT_EQ(sizeOf(*view), size);
        ASSERT_EQ(attach(*view), kResultOk);
        EXPECT_EQ(sizeOf(*view), size);
    }
}

TEST(Vst3View, TheHostFollowsTheLayoutAndTheScale) {
    Frame frame;
    Vst3Rig rig;
    const auto view = createView(rig);
    view->setFrame(&frame);
    ASSERT_EQ(attach(*view), kResultOk);
    auto& window = static_cast<standIn::Window&>(view->getEditor()->ui());

    rig.controller->setParamNormalized(hostId::expertMode, 1.0);
    // Lets the window act on the new layout before the scale changes, so that the two reach the
    // frame as separate requests.
    window.advance(200);
    view->setContentScaleFactor(1.5f);
    window.advance(200);
    // Expert mode takes the height to 450. At 1.5 that becomes 620 * 1.5 = 930 and 450 * 1.5 =
    // 675.
    EXPECT_EQ(frame.resizes, (std::vector<Size>{{620, 450}, {930, 675}}));
    ControllerState saved;
    ASSERT_TRUE(readControllerState(saveState(*rig.controller), saved));
    EXPECT_EQ(saved.contentScale, 1.5f);

    // A size picked by the host is refused, and the view keeps its own.
    ViewRect own{0, 0, 1000, 1000};
    EXPECT_EQ(view->onSize(&own), kResultFalse);
    EXPECT_EQ(sizeOf(*view), Size(930, 675));

    const gui::ValueControl* control = view->getEditor()->boundControl(rig.model().range);
    ASSERT_NE(control, nullptr);
    const gui::Point knob = standIn::Window::centerOf(*control);
    Vst::ParamID id = 0;
    // The control's centre is in unscaled layout units, while the host asks in pixels of the view,
    // hence the factor 1.5.
    EXPECT_EQ(view->findParameter(static_cast<int32>(knob.x * 1.5f), static_cast<int32>(knob.y * 1.5f), id), kResultOk);
    EXPECT_EQ(id, hostId::range);
    EXPECT_EQ(view->findParameter(-5, -5, id), kResultFalse);
}

TEST(Vst3View, ARestoredModifiedFlagReachesThePresetName) {
    Vst3Rig rig;
    const auto view = createView(rig);
    ASSERT_EQ(attach(*view), kResultOk);
    auto& window = static_cast<standIn::Window&>(view->getEditor()->ui());
    const gui::Text& name = view->getEditor()->topBar().control(TopBarControl::presets)->labelPart();
    // Loads a controller state with the given flag, gives the window time to redraw and returns
    // the opacity of the preset name.
    const auto alphaAfter = [&](bool modified) {
        loadState(*rig.controller, writeControllerState({0.0f, modified}));
        window.advance(200);
        return name.color.get().alpha;
    };
    // Read in a statement of its own, because the order in which two arguments of one call are
    // evaluated is not fixed, and both calls change the same editor.
    const auto modified = alphaAfter(true);
    EXPECT_LT(modified, alphaAfter(false));
}

TEST(Vst3View, ALaterViewTakesTheEditorOverAndHandsItBack) {
    Frame frame;
    Vst3Rig rig;
    const auto first = createView(rig);
    const auto second = createView(rig);
    first->setFrame(&frame);
    ASSERT_EQ(attach(*first), kResultOk);
    ASSERT_EQ(attach(*second), kResultOk);
    // One controller has one editor, and attaching the second view takes it from the first.
    EXPECT_EQ(first->getEditor(), nullptr);

    // Changes the layout while the first view has no editor. On getting it back, that view must
    // ask its frame for the new height, and do so once.
    rig.controller->setParamNormalized(hostId::expertMode, 1.0);
    second->removed();
    ASSERT_NE(first->getEditor(), nullptr);
    EXPECT_EQ(rig.model().getListener(), first->getEditor());
    EXPECT_EQ(frame.resizes, (std::vector<Size>{{620, 450}}));
}

TEST(Vst3View, NoEditorOutlivesItsModel) {
    Vst3Rig rig;
    auto first = createView(rig);
    const auto second = createView(rig);
    EXPECT_EQ(first->attached(&rig, kPlatformTypeNSView), kNotImplemented);
    ASSERT_EQ(attach(*first), kResultOk);
    ASSERT_EQ(attach(*second), kResultOk);

    // The first view no longer holds the editor, so destroying it must leave the second view's
    // editor and its place as listener alone.
    first = nullptr; // without `removed`
    EXPECT_EQ(rig.model().getListener(), second->getEditor());

    // Ends the model while the host still holds an attached view. The editor has to go with the
    // model, while the view itself lives on: removed succeeds, attaching fails, and the size is
    // the default one.
    rig.controller->terminate();
    EXPECT_EQ(second->getEditor(), nullptr);
    EXPECT_EQ(second->removed(), kResultOk);
    EXPECT_EQ(attach(*second), kResultFalse);
    EXPECT_EQ(sizeOf(*second), Size(620, 321));
}

} // namespace

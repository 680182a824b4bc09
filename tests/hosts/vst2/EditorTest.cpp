/*
 * Drives the editor of the VST 2 effect from both ends: as the host, through dispatcher opcodes,
 * and as the user interface, through the listener that the open editor registers with the model.
 * What comes out is read from the calls that ScriptedHost notes and from the reported editor
 * rectangle. Calls made while opening are taken away first where a test compares the whole list.
 */
#include "tests/hosts/vst2/ScriptedHost.h"

#include "core/settings/DisplayPreferences.h"
#include "editor/frame/InterfaceListener.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Op = vst2::EffectOpcode;
using enum vst2::HostOpcode;
using Calls = ScriptedHost::Calls;

constexpr int style = 5;
constexpr int exStyle = 34;

std::pair<int, int> editorSize(const ScriptedHost& host) {
    vst2::EditorRect* rect = nullptr;
    host.ask(Op::editGetRect, 0, 0, static_cast<void*>(&rect));
    return {rect->right - rect->left, rect->bottom - rect->top};
}

void setScale(const ScriptedHost& host, float scale) {
    host.ask(Op::vendorSpecific, vst2::contentScaleIndex, vst2::contentScaleValue, nullptr, scale);
}

// The reference is for use only while the editor is open: after editClose the model has no
// listener. The cast throws if the listener is of another kind.
GenericPluginInterface::InterfaceListener& openEditor(const ScriptedHost& host) {
    EXPECT_EQ(host.ask(Op::editOpen), 1);
    return *dynamic_cast<const GenericPluginInterface&>(*host.model().getListener()).interfaceListener();
}

TEST(Vst2Editor, OpensWithTheSizeThatItReportedClosed) {
    struct Case {
        float forced;
        float fromHost;
        std::pair<int, int> size;
    };
    // The host's scale is taken in steps: 1.25 gives the size of 1, and 1.45 that of 1.5, where
    // 620 becomes 930 and 321 becomes 481.5, rounded to 482. An infinite scale is ignored, and a
    // forced 2 wins over the host's 1.5.
    for (const auto& [forced, fromHost, size] : {Case{0.0f, 1.25f, {620, 321}},
                                                 {0.0f, 1.45f, {930, 482}},
                                                 {0.0f, INFINITY, {620, 321}},
                                                 {2.0f, 1.5f, {1240, 642}}}) {
        SCOPED_TRACE(fromHost);
        const ScriptedHost host;
        gui::forcedBackingScale = forced;
        setScale(host, fromHost);
        EXPECT_EQ(editorSize(host), size);
        openEditor(host);
        EXPECT_EQ(editorSize(host), size);
    }
}

TEST(Vst2Editor, ANewScaleResizesTheHostsWindowAndLasts) {
    ScriptedHost host;
    openEditor(host);
    setScale(host, 1.5f);
    // The index carries the width. The height travels in the value argument, which ScriptedHost
    // does not note, so editorSize checks it below.
    EXPECT_EQ(host.takeCalls(), (Calls{{sizeWindow, 930}}));

    host.ask(Op::editClose);
    EXPECT_EQ(host.model().getListener(), nullptr);
    EXPECT_EQ(editorSize(host), std::pair(930, 482));
}

TEST(Vst2Editor, AGestureBracketsTheWholeChain) {
    ScriptedHost host;
    host.set(style, 0.25f);
    auto& listener = openEditor(host);
    host.takeCalls();

    listener.beginEdit(style);
    listener.performEdit(style, static_cast<float>(NoctaParameters::ExpanderStyle::ducking));
    listener.endEdit(style);

    Calls calls = host.takeCalls();
    std::erase(calls, ScriptedHost::Call{ioChanged});
    // Both parts are begun before either moves, and ended after the last value. The first two
    // automate calls carry the state before the edit, clean as 0.25 with exStyle at 0, and the
    // third brings the new style.
    EXPECT_EQ(calls, (Calls{{beginEdit, style},
                            {beginEdit, exStyle},
                            {automate, style, 0.25f},
                            {automate, exStyle, 0.0f},
                            {automate, exStyle, 1.0f},
                            {endEdit, style},
                            {endEdit, exStyle}}));
    EXPECT_EQ(host.processor().style.getRawValue(), NoctaParameters::ExpanderStyle::ducking);
}

TEST(Vst2Editor, AValueOutsideAGestureGetsAGestureOfItsOwn) {
    ScriptedHost host;
    auto& listener = openEditor(host);
    host.takeCalls();

    listener.performEdit(style, static_cast<float>(NoctaParameters::ExpanderStyle::ducking));
    Calls calls = host.takeCalls();
    std::erase(calls, ScriptedHost::Call{ioChanged});
    // Without beginEdit and endEdit from the interface, the pair is supplied around the single
    // value, again for both parts of the style.
    EXPECT_EQ(calls, (Calls{{beginEdit, style},
                            {beginEdit, exStyle},
                            {automate, exStyle, 1.0f},
                            {endEdit, style},
                            {endEdit, exStyle}}));
}

TEST(Vst2Editor, TheHostMayCloseItWhileResizing) {
    ScriptedHost host;
    auto& listener = openEditor(host);
    // Closes the editor from inside the host call that the resize makes, so requestResize has to
    // finish after its editor has gone. The old listener must not be used after that.
    host.duringCall = [&](const ScriptedHost::Call&) { host.ask(Op::editClose); };
    EXPECT_TRUE(listener.requestResize(620, 450));
    EXPECT_EQ(host.model().getListener(), nullptr);

    openEditor(host);
    setScale(host, 2.0f);
    EXPECT_EQ(host.model().getListener(), nullptr);
}

} // namespace

/*
 * Opens, measures and scales the plug-in's window for a VST 2.4 host, and passes the editor's
 * edits and requests on to that host through the adapter. Edits run through a count of open
 * gestures for each parameter, so nested begin and end calls reach the host as one pair. Sizes go
 * out in window pixels, converted with the scale of the open editor or, before there is one, with
 * the scale it would open with.
 */
#include "hosts/vst2/Vst2PluginEditor.h"

#include "core/resources/Paths.h"
#include "hosts/vst2/Vst2PluginAdapter.h"
#include "product/NoctaPlugin.h"

#include <cmath>

bool Vst2PluginEditor::open(gui::NativeWindow parent) {
    if (editor)
        return true;

    // A forced scale wins over the host's, and a `contentScale` of 0 means that the host has named
    // none. Either way 0 is passed on and the system is given as the source.
    const bool hostNamedScale = contentScale != 0.0f && !isScaleForced();
    editor = openEditor(parent, adapter.plugin(), *this, hostNamedScale ? contentScale : 0.0f,
                        hostNamedScale ? ScaleSource::host : ScaleSource::system);
    if (adapter.host().getVendorString() == makerName && editor)
        editor->hostVendorHook();
    return editor != nullptr;
}

float Vst2PluginEditor::getScale() const {
    return editor ? editor->ui().scale() : getOpeningScale(contentScale);
}

vst2::EditorRect& Vst2PluginEditor::getRect() {
    const float scale = getScale();
    rect = {.bottom = static_cast<std::int16_t>(toWindowPixels(adapter.plugin().getEditorHeight(), scale)),
            .right = static_cast<std::int16_t>(toWindowPixels(adapter.plugin().getEditorWidth(), scale))};
    return rect;
}

void Vst2PluginEditor::setContentScaleFactor(float scale) {
    // Zero is refused along with NaN, infinite and negative factors, because a stored 0 means that
    // no scale was named.
    if (isScaleForced() || !std::isfinite(scale) || scale <= 0.0f)
        return;

    contentScale = gui::DeviceBacking::snapScale(scale);
    if (editor)
        setEditorScale(*editor, scale);
}

void Vst2PluginEditor::beginEdit(int index) {
    if (!adapter.plugin().isParameterIndex(index))
        return;

    // The gesture must be open before the value is sent. `performEdit` then takes the depth from 1
    // to 2 and back to 1, so the host hears one begin and one value, and no end until `endEdit`.
    beginHostGesture(index);
    // So that recorded automation starts from the present value.
    performEdit(index, adapter.plugin().getParameter(index).getValue());
}

void Vst2PluginEditor::performEdit(int index, float value) {
    if (!adapter.plugin().isParameterIndex(index))
        return;
    // Inside the editor's gesture if there is one. A typed value comes alone, and some hosts record automation only
    // inside a gesture.
    beginHostGesture(index);
    adapter.automateHostParameter(index, value);
    endHostGesture(index);
}

void Vst2PluginEditor::endEdit(int index) {
    endHostGesture(index);
}

void Vst2PluginEditor::beginHostGesture(int index) {
    if (++gestureDepths[index] == 1)
        adapter.parameterMap().forEachEntry(index, [this](int hostIndex) { adapter.host().beginEdit(hostIndex); });
}

void Vst2PluginEditor::endHostGesture(int index) {
    const auto open = gestureDepths.find(index);
    // `beginEdit` opens nothing for an index that is no parameter, so the matching end finds no
    // entry and is ignored.
    if (open == gestureDepths.end())
        return;
    if (--open->second == 0) {
        gestureDepths.erase(open);
        adapter.parameterMap().forEachEntry(index, [this](int hostIndex) { adapter.host().endEdit(hostIndex); });
    }
}

int Vst2PluginEditor::requestHost(HostRequest request) {
    if (request != HostRequest::options)
        return 0;
    adapter.host().vendorSpecific();
    return 1;
}

bool Vst2PluginEditor::requestResize(int width, int height) {
    const float scale = getScale();
    // The host may have closed the editor by the time it answers.
    if (!adapter.host().sizeWindow(toWindowPixels(width, scale), toWindowPixels(height, scale)) && editor)
        resizeParentWindows(editor->ui(), width, height);
    return true;
}

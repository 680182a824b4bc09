#pragma once

#include "hosts/vst3/editor/Vst3PluginEditor.h"

/// The view for a host whose windows are HWNDs.
class Vst3WindowsEditor final : public Vst3PluginEditor {
public:
    using Vst3PluginEditor::Vst3PluginEditor;

    tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    void attachedToParent() override;

    int requestHost(HostRequest /*request*/) override { return 0; }
    /// Resizes the host's windows itself when the host does not.
    bool requestResize(int width, int height) override;
};

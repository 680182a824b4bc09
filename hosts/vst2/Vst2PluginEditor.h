#pragma once

#include "hosts/HostedEditor.h"
#include "hosts/vst2/Vst2Interface.h"

#include <map>

class Vst2PluginAdapter;

/// The editor as a VST 2.4 host sees it, and the host as the editor sees it. It lives as long as the effect, and holds
/// an editor while the host has it open. For the user-interface thread.
class Vst2PluginEditor final : private GenericPluginInterface::InterfaceListener {
public:
    explicit Vst2PluginEditor(Vst2PluginAdapter& adapter) : adapter(adapter) {}

    /// False when the editor cannot be made. One that is open stays as it is.
    [[nodiscard]] bool open(gui::NativeWindow parent);
    void close() { editor.reset(); }

    /// The size that the editor has, or will open with. The host may keep the address.
    vst2::EditorRect& getRect();

    /// Ignored while the user's settings force a scale.
    void setContentScaleFactor(float scale);

private:
    void beginEdit(int index) override;
    void performEdit(int index, float value) override;
    void endEdit(int index) override;
    int requestHost(HostRequest request) override;
    bool requestResize(int width, int height) override;

    float getScale() const;
    void beginHostGesture(int index);
    void endHostGesture(int index);

    Vst2PluginAdapter& adapter;
    vst2::EditorRect rect;
    float contentScale = 0.0f; ///< 0 until the host has named one.
    /// The open gestures, by plug-in parameter. The host hears of the outermost only.
    std::map<int, int> gestureDepths;
    HostedEditor editor;
};

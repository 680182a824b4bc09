#pragma once

#include "hosts/HostedEditor.h"
#include "hosts/vst3/SdkSupport.h"

#include <pluginterfaces/vst/ivstplugview.h>
#include <pslextensions/ipslviewscaling.h>
#include <public.sdk/source/vst/vsteditcontroller.h>

#include <optional>

class Vst3PluginController;

/// The view that a VST 3 host puts into its window, and the editor's way back to that host.
///
/// The host's rectangles and points are in window pixels, the editor's in logical units. A view may outlive its
/// controller's `terminate`, and then refuses everything.
class Vst3PluginEditor : public Vst::EditorView,
                         public Vst::IParameterFinder,
                         public GenericPluginInterface::InterfaceListener,
                         public Presonus::IPlugInViewScaling {
public:
    explicit Vst3PluginEditor(Vst3PluginController& owner);
    ~Vst3PluginEditor() override;

    /// Closes the editor, whose model is about to go.
    void detachFromController();

    /// For the controller, which shows the editor in one attached view at a time.
    void closeEditor();
    void reopenEditor();

    /// Null while closed.
    GenericPluginInterface* getEditor() const { return editor.get(); }

    tresult PLUGIN_API queryInterface(const Steinberg::TUID interfaceId, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return EditorView::addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return EditorView::release(); }

    /// Fails when the editor cannot be opened.
    tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    void removedFromParent() override;
    tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* newFrame) override;

    /// Until attached, the size that the editor would open with.
    tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
    tresult PLUGIN_API onSize(Steinberg::ViewRect* size) override;
    tresult PLUGIN_API canResize() override;
    tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* size) override;
    tresult PLUGIN_API setContentScaleFactor(float factor) override;

    tresult PLUGIN_API findParameter(Steinberg::int32 x, Steinberg::int32 y, Vst::ParamID& id) override;

    void beginEdit(int index) override;
    void performEdit(int index, float value) override;
    void endEdit(int index) override;
    void showHostContextMenu(int index, gui::Point point) override;
    /// Asks the host's frame for the model's editor size.
    bool requestResize(int width, int height) override;

protected:
    /// Opens the editor in `systemWindow`, if the controller is still there.
    void createEditor();

private:
    float getContentScale() const;
    ScaleSource getScaleSource() const;
    Steinberg::ViewRect getWantedSize() const;
    void updateSize();

    Vst3PluginController* pluginController;
    Steinberg::IPtr<Steinberg::IPlugFrame> frame;
    HostedEditor editor;
    std::optional<Steinberg::ViewRect> requestedSize; ///< Until the host confirms it with `onSize`.
};

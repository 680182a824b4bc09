/*
 * Joins a host's view calls to the plug-in's editor, and carries the editor's gestures, menus and
 * resize requests back. The editor exists only while the view is attached and its turn lasts;
 * until then sizes come from the model and the scale from the controller. A resize starts in
 * `requestResize`, which notes the wanted size, and ends when the host repeats that size to
 * `onSize`. Host calls can re-enter the view or release it, so the steps around them are ordered
 * with care and hold a reference. Once detached, the controller pointer is null, and entry points
 * test it, directly or through `canResize` or `editor`.
 */
#include "hosts/vst3/editor/Vst3PluginEditor.h"

#include "core/math/Rounding.h"
#include "gui/controls/RootLock.h"
#include "hosts/HostParameterMap.h"
#include "hosts/vst3/controller/Vst3PluginController.h"
#include "product/NoctaPlugin.h"

#include <pluginterfaces/vst/ivstcontextmenu.h>

using namespace Steinberg;

namespace {

// Positions do not count: {10, 20, 810, 620} matches {0, 0, 800, 600}.
bool haveSameSize(const ViewRect& a, const ViewRect& b) {
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight();
}

float toLogical(int32 pixels, float scale) {
    return static_cast<float>(pixels) / scale;
}

InterfaceSize toInterfaceSize(const ViewRect& size, float scale) {
    // Fractions are dropped: 1001 pixels at scale 1.5 are 667.33 units, which gives 667.
    return {truncateToInt(toLogical(size.getWidth(), scale)), truncateToInt(toLogical(size.getHeight(), scale))};
}

} // namespace

Vst3PluginEditor::Vst3PluginEditor(Vst3PluginController& owner) : EditorView(&owner), pluginController(&owner) {
    updateSize();
}

Vst3PluginEditor::~Vst3PluginEditor() {
    editor.reset(); // for a host that has not called `removed`
    if (pluginController)
        pluginController->removeEditor(*this);
}

void Vst3PluginEditor::detachFromController() {
    // Removal comes first, while the controller can still be reached.
    removedFromParent();
    pluginController = nullptr;
}

tresult Vst3PluginEditor::queryInterface(const TUID interfaceId, void** object) {
    QUERY_INTERFACE(interfaceId, object, IParameterFinder::iid, IParameterFinder)
    QUERY_INTERFACE(interfaceId, object, IPlugInViewScaling::iid, IPlugInViewScaling)
    return EditorView::queryInterface(interfaceId, object);
}

// Opening and closing

tresult Vst3PluginEditor::attached(void* parent, FIDString type) {
    if (const tresult supported = isPlatformTypeSupported(type); supported != kResultOk)
        return supported;
    if (!parent || isAttached())
        return kResultFalse;

    // The model's size may have changed since the view was made.
    updateSize();
    // The base class stores the window and calls `attachedToParent`, where a platform's view opens
    // the editor. Whether an editor exists afterwards decides the result.
    guarded([&] { return EditorView::attached(parent, type); });
    // Undoes the attachment, so that `isAttached` is false again and the host may retry.
    if (!editor)
        removed();
    return toResult(editor != nullptr);
}

void Vst3PluginEditor::createEditor() {
    if (!pluginController)
        return;
    editor = openEditor(systemWindow, pluginController->getPlugin(), *this, getContentScale(), getScaleSource());
    // The scale now comes from the open editor, so the size is worked out again.
    updateSize();
}

void Vst3PluginEditor::closeEditor() {
    // A later `onSize` must not be taken for the answer to a closed editor's request.
    requestedSize.reset();
    editor.reset();
}

void Vst3PluginEditor::reopenEditor() {
    NoctaPlugin& plugin = pluginController->getPlugin();
    editor = openEditor(systemWindow, plugin, *this, getContentScale(), getScaleSource());
    // The model's size may have changed while another view had the editor, and this window still
    // has the old one.
    if (editor && !haveSameSize(getRect(), getWantedSize()))
        requestResize(plugin.getEditorWidth(), plugin.getEditorHeight());
}

void Vst3PluginEditor::removedFromParent() {
    // The editor must be closed before the base class tells the controller, which may then open it
    // in another view.
    closeEditor();
    EditorView::removedFromParent();
}

tresult Vst3PluginEditor::setFrame(IPlugFrame* newFrame) {
    frame = newFrame;
    return kResultOk;
}

// Size and scale

float Vst3PluginEditor::getContentScale() const {
    // Without an editor this needs the controller, so callers check for one of the two first.
    return editor ? editor->ui().scale() : getOpeningScale(pluginController->getContentScale());
}

ScaleSource Vst3PluginEditor::getScaleSource() const {
    return pluginController->hasHostContentScale() ? ScaleSource::host : ScaleSource::system;
}

ViewRect Vst3PluginEditor::getWantedSize() const {
    const NoctaPlugin& plugin = pluginController->getPlugin();
    const float scale = getContentScale();
    return {0, 0, toWindowPixels(plugin.getEditorWidth(), scale), toWindowPixels(plugin.getEditorHeight(), scale)};
}

void Vst3PluginEditor::updateSize() {
    if (!pluginController)
        return;
    setRect(getWantedSize());
    // Only an open editor's scale is stored. An opening scale is itself derived from the stored
    // one.
    if (editor)
        pluginController->setContentScale(getContentScale());
}

tresult Vst3PluginEditor::getSize(ViewRect* size) {
    // Once attached, the stored size is returned as it is, which `requestResize` relies on.
    if (!isAttached())
        updateSize();
    return EditorView::getSize(size);
}

tresult Vst3PluginEditor::onSize(ViewRect* size) {
    if (!size)
        return kInvalidArgument;
    // The host confirms our own request. The size is taken without converting it back to logical
    // units, where truncation could shrink it.
    if (requestedSize && haveSameSize(*size, *requestedSize)) {
        setRect(*requestedSize);
        requestedSize.reset();
        return kResultOk;
    }
    if (canResize() != kResultTrue)
        return kResultFalse;

    return guarded([&] {
        const float scale = getContentScale();
        if (editor) {
            const gui::RootLock hold(editor->rootControl());
            editor->rootControl().setSize(toLogical(size->getWidth(), scale), toLogical(size->getHeight(), scale));
        } else {
            // With no editor open, the model keeps the size for the next opening.
            pluginController->getPlugin().setInterfaceSize(toInterfaceSize(*size, scale));
        }
        updateSize();
        return kResultOk;
    });
}

tresult Vst3PluginEditor::canResize() {
    // A true result also proves that the controller is there, which `onSize` and
    // `checkSizeConstraint` depend on.
    return toResult(pluginController && pluginController->getPlugin().isResizable());
}

tresult Vst3PluginEditor::checkSizeConstraint(ViewRect* size) {
    if (!size || canResize() != kResultTrue)
        return kResultFalse;
    const float scale = getContentScale();
    // The model chooses in logical units, and the top left corner stays. At scale 2, a width of
    // 1001 pixels is offered as 500 units; if allowed, it comes back as 1000 pixels.
    const InterfaceSize allowed = pluginController->getPlugin().getInterfaceSize(toInterfaceSize(*size, scale));
    size->right = size->left + toWindowPixels(allowed.width, scale);
    size->bottom = size->top + toWindowPixels(allowed.height, scale);
    return kResultOk;
}

tresult Vst3PluginEditor::setContentScaleFactor(float factor) {
    if (!pluginController)
        return kResultFalse;
    // The host's factor is accepted but has no effect.
    if (isScaleForced())
        return kResultOk;

    return guarded([&] {
        const IPtr<IPlugView> keepAlive(this);
        const float scale = gui::DeviceBacking::snapScale(factor);
        // Stored before the editor changes, so that an editor opened later starts with it too.
        pluginController->setHostContentScale(scale);
        // An open editor answers by asking for its new size.
        if (editor)
            setEditorScale(*editor, scale);
        return kResultOk;
    });
}

bool Vst3PluginEditor::requestResize(int /*width*/, int /*height*/) {
    if (!pluginController)
        return false;

    // A host compares the request with `getSize` and skips it if they agree, so the old size must last until then.
    const IPtr<IPlugView> keepAlive(this);
    // Noted before the host is asked, since it may call `onSize` from inside `resizeView`. The
    // host gets a copy, so it cannot alter the noted size.
    ViewRect size = requestedSize.emplace(getWantedSize());
    // The temporary pointer keeps the frame alive if the host replaces it during the call.
    const bool granted = frame && IPtr(frame)->resizeView(this, &size) == kResultOk;
    updateSize();
    return granted;
}

// Parameters

tresult Vst3PluginEditor::findParameter(int32 x, int32 y, Vst::ParamID& id) {
    if (!editor)
        return kResultFalse;

    const gui::RootLock hold(editor->rootControl());
    const float scale = getContentScale();
    const int index = editor->findParameterAt({toLogical(x, scale), toLogical(y, scale)});
    // A parameter with several host entries is reported by its first.
    const int hostIndex = pluginController->getHostMap().getFirstEntry(index);
    if (hostIndex == HostParameterMap::none)
        return kResultFalse;
    id = static_cast<Vst::ParamID>(hostIndex);
    return kResultOk;
}

void Vst3PluginEditor::beginEdit(int index) {
    // The gesture opens on every host entry of the parameter. An edit within it then goes from
    // depth 1 to 2 and back, so the host sees one gesture. The local copy of the pointer stays
    // valid for the loop even if a callback detaches the view.
    if (Vst3PluginController* owner = pluginController)
        owner->getHostMap().forEachEntry(index, [=](int entry) { owner->beginEdit(static_cast<Vst::ParamID>(entry)); });
}

void Vst3PluginEditor::performEdit(int index, float value) {
    if (pluginController)
        pluginController->performHostEdit(index, value);
}

void Vst3PluginEditor::endEdit(int index) {
    if (Vst3PluginController* owner = pluginController)
        owner->getHostMap().forEachEntry(index, [=](int entry) { owner->endEdit(static_cast<Vst::ParamID>(entry)); });
}

void Vst3PluginEditor::showHostContextMenu(int index, gui::Point point) {
    if (!editor)
        return;
    const float scale = getContentScale();
    const int hostIndex = pluginController->getHostMap().getFirstEntry(index);
    const auto id = static_cast<Vst::ParamID>(hostIndex);

    const IPtr<IPlugView> keepAlive(this);
    // The menu may run its own message loop, so the root lock is given up until it closes.
    const gui::RootUnlock modal(editor->rootControl());
    const FUnknownPtr<Vst::IComponentHandler3> host(pluginController->getComponentHandler());
    if (!host)
        return;
    // A control without a host entry gets a menu for no parameter, by a null id. `owned` takes
    // over the reference that the host returns.
    if (const auto menu = owned(host->createContextMenu(this, hostIndex == HostParameterMap::none ? nullptr : &id)))
        menu->popup(truncateToInt(point.x * scale), truncateToInt(point.y * scale));
}

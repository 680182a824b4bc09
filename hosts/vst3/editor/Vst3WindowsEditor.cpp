/*
 * Accepts HWND parents, opens the editor on attachment, and resizes the parent windows itself if
 * the host refuses.
 */
#include "hosts/vst3/editor/Vst3WindowsEditor.h"

using namespace Steinberg;

tresult Vst3WindowsEditor::isPlatformTypeSupported(FIDString type) {
    return FIDStringsEqual(type, kPlatformTypeHWND) ? kResultOk : kNotImplemented;
}

void Vst3WindowsEditor::attachedToParent() {
    Vst3PluginEditor::attachedToParent();
    // The base call comes first, so the controller can close the editor in another view.
    createEditor();
}

bool Vst3WindowsEditor::requestResize(int width, int height) {
    const IPtr<IPlugView> keepAlive(this);
    if (!Vst3PluginEditor::requestResize(width, height) && getEditor())
        resizeParentWindows(getEditor()->ui(), width, height);
    return true;
}

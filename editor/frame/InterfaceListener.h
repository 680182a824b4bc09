#pragma once

#include "editor/frame/GenericPluginInterface.h"

/// The editor's only way to the host. The host's editor window implements it.
///
/// Calls come on the user-interface thread, under the root lock. Indices are the model's, and values are in the
/// parameter's own units.
class GenericPluginInterface::InterfaceListener {
public:
    enum class HostRequest { options = 1 };

    virtual ~InterfaceListener() = default;

    virtual void beginEdit(int /*index*/) {}
    /// Sets the model's parameter before it returns, and tells the host. A typed value comes outside any gesture.
    virtual void performEdit(int index, float value) = 0;
    virtual void endEdit(int /*index*/) {}

    /// `index` may be `noParameter`. The point is in the root control's logical coordinates.
    virtual void showHostContextMenu(int /*index*/, gui::Point /*point*/) {}

    /// Not 0 if the host was asked.
    virtual int requestHost(HostRequest request) = 0;

    /// In logical units. True if the window now has that size.
    virtual bool requestResize(int width, int height) = 0;
};

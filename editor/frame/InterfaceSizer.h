#pragma once

class GenericPluginInterface;
struct InterfaceSize;

/// Keeps the host's window, the root control and the model's editor size in agreement.
///
/// Sizes are compared as whole logical units: at scale 1.5, a window of 482 pixels is 321.33 units high.
class InterfaceSizer {
public:
    explicit InterfaceSizer(GenericPluginInterface& frame);
    ~InterfaceSizer();
    InterfaceSizer(const InterfaceSizer&) = delete;
    InterfaceSizer& operator=(const InterfaceSizer&) = delete;

    /// Off the user-interface thread, these two only post themselves to it.
    void resizeInterface();
    void setViewOption(int panel, bool shown);

    /// Offers the layouts that fit on the screen, and selects the current one.
    void refreshSizeMenu();

private:
    void rootResized();
    /// A new backing scale needs another number of pixels for the same size.
    void hostResizeToRoot();

    InterfaceSize rootSize() const;
    InterfaceSize modelSize() const;
    void setRootSize(InterfaceSize size);
    bool backgroundFits() const;

    GenericPluginInterface& frame;
};

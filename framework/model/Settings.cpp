/*
 * Keeps the size of one instance's editor as a layout number, a custom size and a bit mask of open
 * panels. The size reported is that of the layout, or the custom one, plus the open panels, and
 * setting a size takes the panels off again. What is stored depends on the plugin: a choice of
 * layouts, panels or free resizing each bring their own values.
 */
#include "framework/model/Settings.h"

#include "core/platform/Desktop.h"

#include <algorithm>

using Settings = GenericPlugin::Settings;

namespace {

constexpr InterfaceSize largestSize{16000, 12000};
constexpr int maxPanels = 16;
/// What the task bar, the title bar and the host's own controls take of a monitor's height.
constexpr int reservedHeight = 165;

int numLayouts(const GenericPlugin& plugin) {
    return static_cast<int>(plugin.getInterfaceLayouts().size());
}

// The cap keeps the panel bits well inside an int: even `1 << 16` is only 65536.
int numPanels(const GenericPlugin& plugin) {
    return std::min(static_cast<int>(plugin.getInterfacePanels().size()), maxPanels);
}

InterfaceSize layoutSize(const GenericPlugin& plugin, int layout) {
    return {plugin.getLayoutDimension(layout, GenericPlugin::Axis::width),
            plugin.getLayoutDimension(layout, GenericPlugin::Axis::height)};
}

} // namespace

// Layout 0 supplies both the starting custom size and its minimum. The layout may go down to
// `customLayout` only if the plugin is resizable. The initializers use the parameter `plugin`,
// because the member of that name is declared after the properties and is set last.
Settings::Settings(const GenericPlugin& plugin)
    : SettingsBase(plugin.getVersionInfo()),
      interfaceLayout(0, plugin.isResizable() ? customLayout : 0, std::max(numLayouts(plugin) - 1, 0), this),
      interfacePanels(0, 0, 1 << numPanels(plugin), this),
      interfaceWidth(layoutSize(plugin, 0).width, layoutSize(plugin, 0).width, largestSize.width, this),
      interfaceHeight(layoutSize(plugin, 0).height, layoutSize(plugin, 0).height, largestSize.height, this),
      plugin(plugin) {}

void Settings::serialize(SettingSerializer& serializer) {
    // Reading assigns the properties one by one; the lock puts off any automatic save until all of
    // them are in.
    const Lock hold(*this);
    if (hasChoiceOfSize())
        serializeValue(serializer, "InterfaceLayout", interfaceLayout);
    if (numPanels(plugin) > 0)
        serializeValue(serializer, "InterfacePanels", interfacePanels);
    if (plugin.isResizable()) {
        serializeValue(serializer, "InterfaceWidth", interfaceWidth);
        serializeValue(serializer, "InterfaceHeight", interfaceHeight);
    }
}

bool Settings::hasChoiceOfSize() const {
    return numLayouts(plugin) > 1 || plugin.isResizable();
}

bool Settings::isPanelShown(int panel) const {
    return panel >= 0 && panel < numPanels(plugin) && (interfacePanels & 1 << panel) != 0;
}

void Settings::setPanelShown(int panel, bool shown) {
    if (panel < 0 || panel >= numPanels(plugin))
        return;
    const int bit = 1 << panel;
    // The mask also drops bits beyond the last panel. With three panels and a value of 5, hiding
    // panel 0 gives 5 & 7 & ~1 = 4, and showing panel 1 gives 5 | 2 = 7.
    const int others = interfacePanels & ((1 << numPanels(plugin)) - 1) & ~bit;
    interfacePanels = shown ? others | bit : others;
}

InterfaceSize Settings::openPanelsSize() const {
    InterfaceSize total;
    for (int panel = 0; panel < numPanels(plugin); ++panel) {
        if (isPanelShown(panel)) {
            total.width += plugin.getInterfacePanels()[panel].width;
            total.height += plugin.getInterfacePanels()[panel].height;
        }
    }
    return total;
}

InterfaceSize Settings::getSize() const {
    const InterfaceSize base = interfaceLayout == customLayout ? InterfaceSize{interfaceWidth, interfaceHeight}
                                                               : layoutSize(plugin, interfaceLayout);
    const InterfaceSize panels = openPanelsSize();
    return {base.width + panels.width, base.height + panels.height};
}

void Settings::setSize(InterfaceSize size) {
    const Lock hold(*this);
    const InterfaceSize panels = openPanelsSize();
    interfaceLayout = customLayout;
    // Stored without the panels, because `getSize` adds them: a width of 1000 with a 200 wide
    // panel open is kept as 800.
    interfaceWidth = size.width - panels.width;
    interfaceHeight = size.height - panels.height;
}

void Settings::fitToMonitor() {
    if (!hasChoiceOfSize())
        return;

    const MonitorSize monitor = getLargestMonitorSize();
    const InterfaceSize room{monitor.width, std::max(monitor.height - reservedHeight, 0)};
    const auto fits = [&](InterfaceSize size) { return size.width <= room.width && size.height <= room.height; };

    const Lock hold(*this);
    // Steps down to the first layout that fits. Layout 0 stays even if it does not fit, and the
    // custom layout, being negative, skips the loop. A monitor 1080 high leaves room for 915.
    while (interfaceLayout > 0 && !fits(layoutSize(plugin, interfaceLayout)))
        interfaceLayout = interfaceLayout - 1;
    interfaceWidth = std::min(interfaceWidth.get(), room.width);
    interfaceHeight = std::min(interfaceHeight.get(), room.height);
}

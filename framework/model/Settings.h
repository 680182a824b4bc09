#pragma once

#include "framework/model/SettingsBase.h"

/// One instance's editor size. Only the values that the product has a use for are stored, and so start the next one.
class GenericPlugin::Settings : public SettingsBase {
public:
    /// As the layout: the size is `interfaceWidth` by `interfaceHeight`.
    static constexpr int customLayout = -1;

    explicit Settings(const GenericPlugin& plugin);

    void serialize(SettingSerializer& serializer) override;

    bool isPanelShown(int panel) const;
    void setPanelShown(int panel, bool shown);

    /// The size of the current layout, or the custom size, with the open panels.
    InterfaceSize getSize() const;
    /// Makes that the custom size.
    void setSize(InterfaceSize size);

    /// Shrinks the layout and the custom size to what the largest monitor can show.
    void fitToMonitor();

    LimitedProperty<int> interfaceLayout;
    /// One bit for each panel.
    LimitedProperty<int> interfacePanels;
    LimitedProperty<int> interfaceWidth;
    LimitedProperty<int> interfaceHeight;

private:
    bool hasChoiceOfSize() const;
    InterfaceSize openPanelsSize() const;

    const GenericPlugin& plugin;
};

#pragma once

#include "editor/maker/GenericDialog.h"

/// The product's name and version, the maker's addresses and the legal notices. A click on its picture closes it.
///
/// Let the window own it (`gui::UserInterface::adopt`).
class AboutDialog final : public GenericDialog {
public:
    AboutDialog(GenericPluginInterface& owner, const Style& dialogStyle);

private:
    void close();
};

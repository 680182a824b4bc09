#pragma once

#include "gui/widgets/Button.h"

class GenericPluginInterface;

/// Builds the row from Undo to Help, and hands each button to the frame.
void buildTopBar(GenericPluginInterface& editor, gui::Button::Style& style);

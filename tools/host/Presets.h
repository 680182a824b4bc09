#pragma once

#include "tools/host/HostedPlugin.h"

/// The presets in the user's default preset folder, as "Drums/Kick Tight". The first instance installs them there.
std::vector<std::string> listPresets();

/// Gives the plug-in the values of a preset: a file, or an installed one by its name, with or without its folder.
void applyPreset(HostedPlugin& plugin, const std::string& nameOrPath);

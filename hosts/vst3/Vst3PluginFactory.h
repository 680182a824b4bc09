#pragma once

#include <pluginterfaces/base/ipluginbase.h>

class GenericPlugin;

/// A new factory of the component and the controller, which the caller owns. Null when the product cannot start.
Steinberg::IPluginFactory* createPluginFactory() noexcept;

/// Where a host files the product in its menus.
const char* getSubCategories(const GenericPlugin& plugin);

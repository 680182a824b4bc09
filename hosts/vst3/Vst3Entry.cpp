/*
 * Exports the function from which a host gets the plug-in factory.
 */
#include "hosts/vst3/Vst3PluginFactory.h"

extern "C" __declspec(dllexport) Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory() {
    return createPluginFactory();
}

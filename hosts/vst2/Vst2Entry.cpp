#include "hosts/vst2/Vst2Dispatcher.h"

// Hosts look for this name.
extern "C" __declspec(dllexport) vst2::AEffect* VSTPluginMain(vst2::HostCallback host) {
    return vst2::createEffect(host);
}

#pragma once

// The binary side of `Vst2PluginAdapter`: opcodes, raw pointers and fixed buffers. No exception gets past it.

#include "hosts/vst2/Vst2Interface.h"

namespace vst2 {

/// A new effect, of the variant that the module's path names, which lives until the host closes it. Null when there
/// is no usable host or the effect cannot be built.
AEffect* createEffect(HostCallback host) noexcept;

/// A descriptor whose functions lead to the `Vst2PluginAdapter` in its `object`, and do nothing while that is null.
AEffect makeDescriptor();

} // namespace vst2

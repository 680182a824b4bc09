#pragma once

#include <pluginterfaces/base/funknown.h>

// Hosts store these in their projects, so they never change.
inline constexpr Steinberg::TUID processorClassId = INLINE_UID(0x9D1DCCF7, 0x918A436F, 0xA3CDD711, 0x5D8B193B);
inline constexpr Steinberg::TUID controllerClassId = INLINE_UID(0x834FAECF, 0x779A4ACB, 0xB5543AE6, 0x1AE1F79E);

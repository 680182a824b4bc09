#pragma once

#include "dsp/filters/AnalogFilterPrototype.h"
#include "dsp/filters/BiquadCoefficients.h"

/// The digital section whose magnitude follows that of `section`, a part of `prototype`, up to the
/// Nyquist frequency, where the bilinear transform would cramp it.
///
/// Five coefficients can meet the analog magnitude at five frequencies. One is DC; the others are
/// picked around the section's own features, by rules tuned for each shape.
[[nodiscard]] BiquadCoefficients matchSection(const AnalogFilterPrototype& prototype,
                                              const AnalogFilterPrototype::BiquadPrototype& section);

#pragma once

#include "dsp/sr/ConverterBase.h"

#include <memory>

namespace sr {

/// One oversampling design: it makes converters, which it must outlive, and tells them the factor.
/// Its environment is the one at the base rate.
class ConverterStyleBase : public wave::Component {
public:
    using Component::Component;
    ConverterStyleBase(const ConverterStyleBase&) = delete;
    ConverterStyleBase& operator=(const ConverterStyleBase&) = delete;
    virtual ~ConverterStyleBase() = default;

    virtual std::unique_ptr<ConverterBase> createDecimator() = 0;
    virtual std::unique_ptr<ConverterBase> createInterpolator() = 0;

    /// The base-rate samples that one interpolator and one decimator add together.
    virtual int latency(int factor) const = 0;
    virtual int maxFactor() const = 0;

    /// The factor in force. Not const, because a style may bring its design up to date to find it.
    virtual int currentFactor() = 0;
};

} // namespace sr

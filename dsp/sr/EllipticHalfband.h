#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace sr {

/// An elliptic half-band low-pass as the mean of two chains of first-order all-pass sections,
/// H(z) = (A0(z^2) + A1(z^2) / z) / 2. Both chains run at the lower of its two rates.
class EllipticHalfband {
public:
    static constexpr int maxOrder = 13;
    static constexpr std::size_t maxCoefficients = (maxOrder - 1) / 2;

    EllipticHalfband() = default;

    /// `order` is odd. The pass band ends at `passbandEdge`, in radians per sample of the higher rate.
    EllipticHalfband(int order, double passbandEdge);

    /// In rising order. They belong to A0 and A1 in turn.
    [[nodiscard]] std::span<const float> coefficients() const { return {values.data(), count}; }

private:
    std::array<float, maxCoefficients> values{};
    std::size_t count = 0;
};

/// The Jacobi elliptic sine sn(u | m), for a parameter m in [0, 1).
[[nodiscard]] double ellipticSn(double u, double m);

} // namespace sr

#pragma once

/// One digital second-order section: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2.
///
/// In double precision, because the poles of a low cut-off lie closer to 1 than a float can say.
struct BiquadCoefficients {
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;

    bool operator==(const BiquadCoefficients&) const = default;
};

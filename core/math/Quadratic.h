#pragma once

#include <array>
#include <complex>

/// The roots (-b + s) / 2a and (-b - s) / 2a of a x^2 + b x + c, where s is the discriminant's principal square root.
/// `a` is not 0.
std::array<std::complex<double>, 2> solveQuadraticComplex(double a, std::complex<double> b, double c);

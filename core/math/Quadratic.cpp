#include "core/math/Quadratic.h"

std::array<std::complex<double>, 2> solveQuadraticComplex(double a, std::complex<double> b, double c) {
    std::complex<double> discriminant(b.real() * b.real() - b.imag() * b.imag() - 4 * a * c, 2 * b.real() * b.imag());
    if (discriminant.imag() == 0)
        discriminant.imag(0.0); // a negative zero would pick the other side of the branch cut
    const std::complex<double> root = std::sqrt(discriminant);
    const double scale = 1 / (2 * a);
    return {(-b + root) * scale, (-b - root) * scale};
}

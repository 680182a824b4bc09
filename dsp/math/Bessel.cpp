/*
 * Sums the power series of the function until a term is negligible beside the sum.
 */
#include "dsp/math/Bessel.h"

double besselI0(double x) {
    constexpr double tolerance = 1e-9;
    double sum = 1.0;
    double term = 1.0;
    for (int k = 2; term > sum * tolerance; k += 2) {
        // Builds each term from the last: x = 2 gives 1, 1, 0.25 and so on.
        term *= (x / k) * (x / k);
        sum += term;
    }
    return sum;
}

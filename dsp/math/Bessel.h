#pragma once

/// The modified Bessel function of the first kind and order 0, to a relative 1e-9: the Kaiser window's shape.
double besselI0(double x);

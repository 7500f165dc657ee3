#include "audio/KaiserWindow.h"

#include <cmath>

namespace {

// The zeroth-order modified Bessel function, by its power series, which converges
// in a few dozen terms for the arguments of a window.
double BesselI0(double x) {
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 100 && term > 1e-17 * sum; ++k) {
        const double half = x / (2.0 * k);
        term *= half * half;
        sum += term;
    }
    return sum;
}

}  // namespace

double KaiserWindow(double x, double beta) {
    if (x <= -1.0 || x >= 1.0) return 0.0;
    return BesselI0(beta * std::sqrt(1.0 - x * x)) / BesselI0(beta);
}

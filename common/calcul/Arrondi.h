#pragma once
// Rounding of amounts and surfaces to a number of decimals, shared by the
// engines and by the screens (Formatage.h brings it to the Qt side).
//
// No Qt, no database.

#include <cmath>

namespace tavo {

// Rounds x to n decimals: multiply by ten to the n (the power built by
// multiplying by ten n times), round to the nearest integer with ties to the
// even one (the processor's default rounding), divide back.
// 0.125 -> 0.12, 1.875 -> 1.88.
inline double ArrondiDecimales(int n, double x)
{
    double p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return std::nearbyint(x * p) / p;
}

// Same rounding with the arguments of the quote tools: Arrondir(x, d).
inline double Arrondir(double x, int d)
{
    return ArrondiDecimales(d, x);
}

} // namespace tavo

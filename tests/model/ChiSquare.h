#pragma once

#include <cmath>

// The chi-square value above which a uniform draw lands once in a thousand,
// for these degrees of freedom (Wilson and Hilferty's approximation).
inline double chiSquareLimit(int freedom) {
    const double k = freedom;
    const double z = 3.09; // the normal quantile of 0.999
    return k * std::pow(1 - 2 / (9 * k) + z * std::sqrt(2 / (9 * k)), 3);
}

#pragma once
// Arithmetic guard for the calculation engines.
//
// The engines are plain routines on doubles that return a success flag: a
// division by zero, an invalid operation (square root of a negative, 0/0) or an
// overflow inside a routine must reject the candidate instead of reaching the
// user. IEEE arithmetic never traps, so a routine opens a GardeCalcul, computes,
// and asks ok() with its results: the floating-point status flags raised since
// the guard opened and any non-finite result both count as a fault.
//
// No Qt, no database: this header is shared by every engine library.

#include <cfenv>
#include <cmath>
#include <initializer_list>

namespace tavo {

class GardeCalcul {
public:
    GardeCalcul() noexcept
    {
        // Reading the flags is much cheaper than clearing them: clear only when needed.
        if (std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW))
            std::feclearexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
    }

    // True when no fault was raised since construction and every value given is finite.
    [[nodiscard]] bool ok(std::initializer_list<double> resultats = {}) const noexcept
    {
        if (std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW))
            return false;
        for (double v : resultats)
            if (!std::isfinite(v))
                return false;
        return true;
    }
};

// True when every value is finite (for checks without a guard).
[[nodiscard]] inline bool tousFinis(std::initializer_list<double> valeurs) noexcept
{
    for (double v : valeurs)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace tavo

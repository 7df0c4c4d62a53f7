#pragma once
// Hat steel (aciers de chapeau) over the supports of a beam: the text that tells
// the site which bars to lay and how long, from the section As (cm²) and the
// length ℓ (m). Shared by the stock beams and the industrial beams, so it lives
// in its own header with nothing but the standard library behind it.

#include <string>

namespace tavo::poutres {

// Bar limits (cm²): below each limit the two bars of the row suffice.
inline constexpr double LimiteHA10 = 1.57; // 2 HA 10
inline constexpr double LimiteHA12 = 2.26; // 2 HA 12
inline constexpr double LimiteHA14 = 3.07; // 2 HA 14
inline constexpr double LimiteHA16 = 4.02; // 2 HA 16

// A number with two decimals after two leading blanks, as the bar texts print
// it: "  1,10" (pattern "  #####0.00"). Rounds the exact value half away from
// zero, as every printed figure of the suite.
[[nodiscard]] std::string FormaterAcier(double valeur, char separateurDecimal);

// Text of one hat steel: "erreur" for a negative section, two bars of the first
// size whose limit the section stays under, or the section itself beyond 2 HA 16.
// `separateurDecimal` is the user's decimal separator.
[[nodiscard]] std::string TexteAcierChapeau(double As, double longueur, char separateurDecimal);

} // namespace tavo::poutres

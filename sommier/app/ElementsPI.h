#pragma once
// The three elements that can bear on the industrial beam, shared by the
// study, the drawing and the printed page.

#include <array>

namespace tavo::sommier {

enum class ElementPI : int { PlancherGauche = 0, PlancherDroite, ChargeLineaire };
inline constexpr int NbElementsPI = 3;

using PresenceElements = std::array<bool, NbElementsPI>;

} // namespace tavo::sommier

#pragma once
// The three elements that can bear on the industrial beam, shared by the
// study, the drawing and the printed page.

#include <QString>

#include <array>

namespace tavo::sommier {

enum class ElementPI : int { PlancherGauche = 0, PlancherDroite, ChargeLineaire };
inline constexpr int NbElementsPI = 3;

using PresenceElements = std::array<bool, NbElementsPI>;

// The name of an element, on its box, its drawing and its printed block.
inline QString NomElement(ElementPI e)
{
    switch (e) {
    case ElementPI::PlancherGauche:
        return QStringLiteral("Plancher à gauche");
    case ElementPI::PlancherDroite:
        return QStringLiteral("Plancher à droite");
    case ElementPI::ChargeLineaire:
        return QStringLiteral("Charge linéaire");
    }
    return {};
}

} // namespace tavo::sommier

#pragma once
// Portane's engine: the slab engine of ../dalle/engine (moments, shear,
// deflections, acceptance of a catalogue row) applied to the wide slabs, 0.60 m
// wide, whose rows carry "PN" in their type; and the limits of the product,
// which the slab study applies as Portane's input rules. Plain C++.

#include "UCalculDA.h"

namespace tavo::portane {

// The family of rows and the width the slab engine takes for Portane.
inline constexpr dalle::Famille FamillePortane = dalle::Famille::Portanes;
static_assert(dalle::LargeurPortane == 0.6);

// Longest span offered (m): above it, the design office is consulted.
inline constexpr double PorteeMaxiPortane = 8.5;

// The only topping offered on the wide slabs (cm).
inline constexpr int EpaisseurTablePortane = 5;

} // namespace tavo::portane

#pragma once
// Values that no floor or beam of the suite ever reaches. A number beyond them
// is a slip (a unit mistaken, a digit held down), never a case to compute: the
// tools refuse it where it enters (an edit left, a command-line flag, an import
// line) rather than search with it and report "no solution" as a success.
// Plain values, no Qt: the studies, the command lines and the import share them.

namespace tavo {

// Spans, lengths and wall heights, in m.
inline constexpr double LongueurSaisieMaxi = 100.0;
// Loads spread over a floor (permanent, imposed, own weight), in daN/m².
inline constexpr double ChargeSurfaciqueMaxi = 100000.0;
// Loads along a beam, in daN/ml.
inline constexpr double ChargeLineiqueMaxi = 1000000.0;
// Thicknesses and heights of a section, in cm.
inline constexpr double EpaisseurSaisieMaxi = 1000.0;
// Any number stored in a catalogue table (moments, inertias, prices…): far
// above the largest value of a real catalogue, far below what a spreadsheet
// cell that overflowed holds.
inline constexpr double ValeurCatalogueMaxi = 1e9;

} // namespace tavo

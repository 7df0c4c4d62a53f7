#pragma once
// Stock beams (poutres de stock): can one of the two precast stock beams carry,
// over its span, what the small building drawn above it brings down, working
// together with the beam-and-block floor cast around it?
//
// Units: spans and heights in m; section dimensions, depths and lever arms in cm;
// surface loads in daN/m²; line loads in daN/ml; moments in daN·m; forces in daN;
// steel sections in cm². Every routine returns true on success and gives its
// results through its output parameters; an arithmetic fault inside a routine
// (division by zero, invalid operation, overflow) makes it return false.
//
// The formulas are written up beside this file in FORMULES.md.

#include <string>

namespace tavo::poutres {

// --- Constants of the material and of the structure --------------------------

inline constexpr double PoidsMur = 300.0;              // daN/m² of wall, so 300 × H daN/ml
inline constexpr double CoefPermanentes = 1.35;        // on G and the beam's self-weight
inline constexpr double CoefExploitation = 1.5;        // on Q
inline constexpr double Fbu = 141.66;                  // concrete design stress, daN/cm²
inline constexpr double EffortParFil = 5701.85 / 1.15; // force of one unit of bottom steel, daN
inline constexpr double ContrainteChapeau = 4350.0;    // design stress of the hat steel, daN/cm²

// --- The two beams and the four associated floors ----------------------------

enum class TypePoutre {
    Aucune,        // nothing selected yet
    PR2020,        // "PR 20 x 20 SS", one beam
    PR7515Jumelees // "PR 7.5 x 15 SS", two beams side by side
};

// Index of the associated floor (position in the screen's radio group).
enum TypePlancher : int {
    PlancherAucun = -1,
    PlancherBeton12_4 = 0,  // "Hourdis Béton 12+4"
    PlancherBeton16_4 = 1,  // "Hourdis Béton 16+4"
    PlancherPolyst12_5 = 2, // "Hourdis polyst. 12+5"
    PlancherPolyst15_5 = 3  // "Hourdis polyst. 15+5"
};

// Name of the beam as the screen shows it once chosen ("PR 20 x 20 SS" …); empty for none.
[[nodiscard]] const char *NomPoutre(TypePoutre poutre);

// --- The structure above the beam --------------------------------------------

// A floor or a roof slope: span (m), self-weight, permanent and imposed loads (daN/m²).
struct PlancherPS {
    bool present = false;
    double portee = 0;
    double poidsPropre = 0;
    double charge = 0;    // G
    double surcharge = 0; // Q
};

struct MurPS {
    bool present = false;
    double hauteur = 0; // m
};

// The elements in the order of the load take-down. `murUnique` is the single
// wall that stands in for walls 1 and 2 when there is no intermediate floor.
struct StructurePS {
    PlancherPS plancher1;   // ground floor, left
    PlancherPS plancher2;   // ground floor, right
    MurPS mur1;             // wall on the beam
    PlancherPS plancher3;   // intermediate floor, left
    PlancherPS plancher4;   // intermediate floor, right
    MurPS mur2;             // upper wall
    PlancherPS couverture5; // roof slope, left
    PlancherPS couverture6; // roof slope, right
    MurPS murUnique;        // single wall
};

// Which drawings of the structure can exist: the rules of the house drawing
// (a wall stands on a ground floor, the second level on wall 1, a roof on an
// upper wall, the single wall alone). Returns true when the structure can be
// drawn; otherwise `message` holds the French reason.
[[nodiscard]] bool StructureDessinable(const StructurePS &s, std::string &message);

// --- The calculation record --------------------------------------------------

struct CalculPS {
    // Inputs
    double Portee = 0; // L (m)
    TypePoutre poutre = TypePoutre::Aucune;
    int typePlancher = PlancherAucun;
    StructurePS structure;

    // Beam properties (CaracteristiquesPoutre)
    double b = 0, h = 0, n = 0, dp = 0, k = 0, Vr = 0;
    // Load take-down (CalculGQTotal)
    double G = 0, Q = 0, L1 = 0, L2 = 0;
    // Design actions (CalculSollicitant)
    double pu = 0, M = 0, V = 0;
    // Compression table (CalculLargeurTable) and bottom steel (CalculEffortAcier)
    double e = 0, t = 0, beff = 0, F = 0;
    // Resisting moment; absent when the section fails
    bool momentResistantExiste = false;
    double Mr = 0;
    // Hat steel over the edge supports and over continuity
    double AsRive = 0, lRive = 0, AsCont = 0, lCont = 0;
    // Verdict
    bool convient = false;
};

// --- Routines ----------------------------------------------------------------

// Fixed section properties of the beam for the span L. False for no beam.
bool CaracteristiquesPoutre(TypePoutre poutre, double L, double &b, double &h, double &n, double &dp, double &k,
                            double &Vr);

// Line loads brought down onto the beam by the elements present, and the spans
// of the two ground floors beside it (0 when absent).
bool CalculGQTotal(const StructurePS &s, double &G, double &Q, double &L1, double &L2);

// Ultimate line load, moment and shear of the simply supported beam.
bool CalculSollicitant(double L, double b, double h, double G, double Q, double &pu, double &M, double &V);

// Depth of the floor, thickness of its compression table and effective width
// of the table working with the beam. False for an unknown floor.
bool CalculLargeurTable(int typePlancher, double L, double b, double L1, double L2, double &e, double &t, double &beff);

// Force of the bottom steel for n units of steel.
bool CalculEffortAcier(double n, double &F);

// Resisting moment (daN·m) of the T-section formed by the beam (width b,
// height h, steel centroid dp above its underside, depth term k) and the
// floor (total depth e, table thickness t, effective width beff), the bottom
// steel pulling with F. False when the compressed zone leaves the section:
// then no resisting moment exists.
bool CalculMomentResistant(double beff, double b, double t, double h, double e, double dp, double k, double F,
                           double &Mr);

// Hat steel from the moment M: sections (cm²) and lengths (m). False for an
// unknown beam or floor.
bool SectionAcier(double M, double L, TypePoutre poutre, int typePlancher, double &AsRive, double &lRive,
                  double &AsCont, double &lCont);

// The strict verdict: the beam suits when Vr > V and a resisting moment exists with Mr > M.
[[nodiscard]] bool PoutreConvient(double Vr, double V, bool momentResistantExiste, double Mr, double M);

// Runs the load take-down, the actions, the hat steel, the table, the steel
// force, the resisting moment and the verdict on the record (whose beam
// properties are already set). Returns the verdict. When a step fails, the
// record keeps what was computed before it and the beam does not suit.
bool VerifierPoutre(CalculPS &c);

// The whole calculation as the screen runs it: CaracteristiquesPoutre with the
// record's span, then VerifierPoutre. Returns the verdict.
bool CalculerPoutre(CalculPS &c);

// --- Texts of the result ------------------------------------------------------

// Propping of the beam during construction.
[[nodiscard]] std::string EtaiementPoutre(TypePoutre poutre, double L);

// The two lines on the propping of the associated floor; the first is a single
// blank for the polystyrene 12+5 floor, which takes no lowered blocks.
[[nodiscard]] std::string EtaiementPlancherLigne1(int typePlancher);
[[nodiscard]] std::string EtaiementPlancherLigne2();

} // namespace tavo::poutres

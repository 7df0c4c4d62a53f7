#pragma once
// Industrial beams (poutres industrielles): a precast beam made to measure,
// whose downstand (retombée) hangs below the floor it carries and which works
// together with that floor. For a span, the line loads brought by a floor on
// each side and a linear load on top, and the kind of associated floor, the
// rows of the beam catalogue are tried in table order and the first beam that
// passes the resisting moment, the shear and (without a compression table) the
// service check is kept; then its hat steel and its propping are stated.
//
// Units: span in m; section dimensions and thicknesses in cm; surface loads in
// daN/m²; line loads in daN/ml; moments in daN·m; forces in daN; steel
// sections in cm². Every routine returns true on success and gives its results
// through its output parameters; an arithmetic fault (division by zero,
// invalid operation, overflow) makes it return false, which rejects the row.
//
// The formulas are written up beside this file in FORMULES.md.

#include <functional>
#include <string>
#include <vector>

namespace tavo::sommier {

// --- Constants -----------------------------------------------------------------

inline constexpr double FbuBeton = 141.66;       // concrete design stress of the beam with its floor, daN/cm²
inline constexpr double FbuSansPlancher = 255.0; // the beam alone, daN/cm²
inline constexpr double CoefServiceAlveolee = 1.5;
inline constexpr double CoefServiceSansPlancher = 2.0;
inline constexpr double ContrainteCisaillement = 30.0; // daN/cm² on 0.9 × useful depth × width
inline constexpr double RetombeeParDefaut = 20.0;      // HP before any row is read
inline constexpr double LargeurParDefaut = 20.0;       // BP before any row is read
// Propping of the beam: two props from this span on (m).
inline constexpr double PorteeDeuxEtais = 5.0;

// --- The associated floor ------------------------------------------------------

// Index of the floor kind, fixed by the order of the screen's radio buttons.
enum TypePlancherPI : int {
    PlancherNonChoisi = -1,
    HourdisBeton = 0,       // "Hourdis Béton "
    HourdisPolystyrene = 1, // "Hourdis Polystyrène"
    DallePleine = 2,        // "Dalle pleine ou prédalle"
    AlveoleeSansTable = 3,  // "Dalles alvéolée sans table"
    AlveoleeAvecTable = 4,  // "Dalle alvéolée avec table de 5 cm"
    SansPlancher = 5        // "Pas de planchers associés"
};
inline constexpr int NbTypesPlancher = 6;

[[nodiscard]] bool TypePlancherValide(int type);
// Types 3 and 5 have no compression table: the beam works as a rectangle and
// must also pass the service check.
[[nodiscard]] bool SectionRectangulaire(int type);

// --- Loads on the beam ---------------------------------------------------------

// A floor bearing on the beam: span (m), self-weight, permanent and imposed loads (daN/m²).
struct PlancherPI {
    bool present = false;
    double portee = 0;
    double poidsPropre = 0;
    double charge = 0;    // G
    double surcharge = 0; // Q
};

// The linear load on top of the beam (drawn as a wall), already in daN/ml.
struct ChargeLineairePI {
    bool present = false;
    double charge = 0;    // G
    double surcharge = 0; // Q
};

struct ElementsPI {
    PlancherPI gauche;
    PlancherPI droite;
    ChargeLineairePI lineaire;
};

// --- Catalogue rows ------------------------------------------------------------

// One beam of the catalogue table Poutre.
struct LignePoutre {
    int NbFils = 0; // number of wires of the bottom steel
    double HA = 0;  // height of the wires' centroid above the underside (cm)
    double HF = 0;  // depth term of the compression-zone limits (cm)
    double HP = 0;  // downstand below the floor (cm)
    double BP = 0;  // width (cm)
};

enum class DimensionImposee { Aucune, Retombee, Largeur };

// --- The calculation record ------------------------------------------------------

struct CalculPI {
    // Inputs
    double Portee = 0; // L (m)
    int typePlancher = PlancherNonChoisi;
    double EpPlancher = 0; // thickness typed for the floor (cm), 0 when none
    ElementsPI elements;
    DimensionImposee dimension = DimensionImposee::Aucune;
    double valeurImposee = 0; // value chosen in the list (cm)

    // Load take-down (CalculGQTotal)
    double G = 0, Q = 0, L1 = 0, L2 = 0;

    // Row being examined (ValoriserVariable, then ChargerLigne)
    int NbFils = 0;
    double HA = 0, HF = 0, HP = 0, BP = 0;

    // Working values of the row (CalculCandidat, CandidatAccepte)
    double e = 0; // thickness used for the row: 0 without associated floor
    double t = 0, beff = 0, M = 0, F = 0;
    bool momentResistantExiste = false;
    double Mr = 0, Vr = 0, V = 0;
    double Mser = 0, R = 0; // service check (types 3 and 5)

    // Hat steel of the chosen row (SectionAcier)
    double AsRive = 0, lRive = 0, AsCont = 0, lCont = 0;
};

// --- Routines --------------------------------------------------------------------

// Line loads brought onto the beam by the floors and the linear load, and the
// spans of the floors present (0 for an absent floor).
bool CalculGQTotal(const ElementsPI &el, double &G, double &Q, double &L1, double &L2);

// Values before any row is read: thickness of the floor (0 without associated
// floor), HP and BP at 20 cm, the imposed one replaced by its value.
void ValoriserVariable(CalculPI &c);

// Puts a catalogue row in the record (the values of ValoriserVariable give way).
void ChargerLigne(CalculPI &c, const LignePoutre &ligne);

// Thickness of the compression table and effective width of the table working
// with the beam of width BP. For the floor without associated floor, e becomes
// 0. False for an unknown floor kind, or for a floor too thin to leave any
// compression table (t ≤ 0 for a floor that has one).
bool CalculLargeurTable(int type, double L, double BP, double L1, double L2, double &e, double &t, double &beff);

// Ultimate moment of the simply supported beam, its self-weight counted over
// its downstand plus the floor's thickness.
bool CalculMomentUltime(double L, double BP, double HP, double e, double G, double Q, double &M);

// Resisting moment: the T-section of the stock beams for types 0, 1, 2, 4; the
// rectangle of width beff for types 3 and 5. False when the compressed zone
// leaves the section (no resisting moment).
bool CalculMomentResistantPI(int type, double beff, double BP, double t, double HP, double e, double HA, double HF,
                             double F, double &Mr);

// Admissible and ultimate shear forces.
bool CalculTranchantAdmissible(double HP, double e, double BP, double &Vr);
bool CalculTranchantUltime(double L, double BP, double HP, double e, double G, double Q, double &V);

// The computations of the loaded row, in order: table, ultimate moment, steel
// force, resisting moment, admissible shear, ultimate shear. Stops with false
// at the first that fails; the record keeps what was computed before.
bool CalculCandidat(CalculPI &c);

// Service check of the sections without compression table: Mser and R in the
// record; true when R ≥ Mser (equality passes).
bool VerifierMomentService(CalculPI &c);

// The acceptance of the row: Mr > M, then Vr > V (both strict), then the
// service check for types 3 and 5.
[[nodiscard]] bool CandidatAccepte(CalculPI &c);

// Hat steel of the chosen row: sections (cm²) and lengths (m).
bool SectionAcier(double M, double L, double HP, double e, double &AsRive, double &lRive, double &AsCont,
                  double &lCont);

// The search over the rows as the catalogue delivers them: `ligneSuivante`
// gives the next row (false when there is none left, or when reading failed;
// the caller keeps the reason); `entreLignes`, when given, runs after each
// rejected row (the screen lets its window events run there). True with the
// chosen row loaded in the record and its working values; false when no row
// passes (the record then holds the last row examined).
bool ChoixPoutre(CalculPI &c, const std::function<bool(LignePoutre &)> &ligneSuivante,
                 const std::function<void()> &entreLignes = {});
// The same over a list of rows in table order.
bool ChoixPoutre(CalculPI &c, const std::vector<LignePoutre> &lignes);

// The whole calculation without catalogue access: load take-down, start
// values, search, and the hat steel of the chosen row.
bool CalculerSommier(CalculPI &c, const std::function<bool(LignePoutre &)> &ligneSuivante,
                     const std::function<void()> &entreLignes = {});

// --- Texts of the result ---------------------------------------------------------

// Propping of the beam during construction.
[[nodiscard]] std::string EtaiementPoutre(int type, double L);
// Propping of the associated floor; empty without associated floor.
[[nodiscard]] std::string EtaiementPlancher(int type);

// "BP x HP (Retombée)": 25 x 30 (Retombée).
[[nodiscard]] std::string Designation(double BP, double HP, char separateurDecimal);

} // namespace tavo::sommier

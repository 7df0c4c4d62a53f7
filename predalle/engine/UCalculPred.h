#pragma once
// Pre-sizing of a floor on prédalles (6 cm precast plank + cast-in-place upper layer).
//
// From the span, the loads over a strip 1 m wide and the continuity over the
// supports, the search raises the total floor thickness one centimetre at a time,
// from the thickness the user wishes, until bending, shear and deflection pass.
// The formulas are written up in FORMULES.md beside this file.
//
// Units: span L in m, loads in daN/m², thickness h in cm, moments in daN·m,
// shear in daN, deflection in cm. Plain C++ on doubles: no Qt, no database.

namespace tavo::predalle {

// Constant of the resisting moment and of the camber term of the deflection.
inline constexpr double ConstanteF = 84000.0;

// Thickness above which the search gives up and sends the user to the design office.
inline constexpr double EpaisseurMaxi = 35.0;

// Continuity over the supports, as chosen on the screen.
enum Continuite : int {
    ContinuiteAucune = 0,   // "Non"
    ContinuiteUnCote = 1,   // "D'un coté"
    ContinuiteDeuxCotes = 2 // "Des 2 cotés"
};

// The seven formulas. Each writes its result through the output parameter and
// returns false when a division by zero, an invalid operation or an overflow
// occurred (the result is then meaningless).
bool CalculM0(double h, double G, double Q, double L, double &M0);
bool CalculAlpha(double h, double G, double Q, double &Alpha);
bool CalculMomentTravee(int Continuite, double M0, double a1, double a2, double Alpha, double &Mt);
bool CalculMomentResistant(double h, double F, double &Mr);
bool CalculEffortTranchant(double h, double G, double Q, double L, double &Vu);
bool CalculEffortResistant(double h, double &Vr);
bool CalculFleche(int Continuite, double a1, double a2, double F, double h, double G, double Q, double L, double &f);

// Admissible deflection in cm for a span L in m: L/500 up to 5 m, 0.5 cm + L/1000 beyond.
double LimiteFleche(double L);

// Number of propping lines under the prédalles: 3 from 7.00 m of span, 2 below.
int NombreFilesEtaiement(double L);

// Working values of one calculation, shared by the screen, the printed sheet and
// the command line so that all three show the same numbers.
struct ValeursPred {
    double L = 0.0; // span between supports, m
    double G = 0.0; // permanent load, daN/m²
    double Q = 0.0; // imposed load, daN/m²
    double h = 0.0; // thickness under test, then thickness found, cm
    int Continuite = ContinuiteAucune;
    double a1 = 0.0; // support coefficients of the continuity
    double a2 = 0.0;
    int NbFiles = 2; // propping lines

    // Intermediate results of the last checks run.
    double M0 = 0.0;
    double Alpha = 0.0;
    double Mt = 0.0;
    double Mr = 0.0;
    double Vu = 0.0;
    double Vr = 0.0;
    double f = 0.0;
};

// Sets a1, a2 from the continuity: none 0/0, one side 0.5/0, both sides 0.5/0.5.
// Any other value leaves them as they are.
void AffecterContinuite(ValeursPred &v);

// The three checks at the current thickness; equality passes. A check in which a
// formula meets an arithmetic fault does not pass.
bool VerifierFlexion(ValeursPred &v);         // Mt <= Mr
bool VerifierEffortTranchant(ValeursPred &v); // Vu <= Vr
bool VerifierFleche(ValeursPred &v);          // f <= LimiteFleche(L)

enum class IssueRecherche {
    Trouvee,     // v.h is the first thickness that passes the three checks
    TropEpaisse, // the thickness went past 35 cm without passing
    Echec        // the starting thickness is not a usable number (negative or not a number)
};

// Raises v.h one centimetre at a time from its current value until the three
// checks pass, or until it goes past 35 cm. The continuity coefficients must
// already be set (AffecterContinuite).
IssueRecherche RechercherEpaisseur(ValeursPred &v);

} // namespace tavo::predalle

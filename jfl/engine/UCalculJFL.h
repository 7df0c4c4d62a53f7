#pragma once
// Beam-and-block floor engine: decides whether one build-up of the catalogue
// (a joist type, single or twin joists, a block and a topping, with the row's
// resistances) carries the user's floor, and computes what the result shows:
// rows of props, joist spacing and hat steel over the supports.
//
// Plain C++ on doubles. Every routine returns true on success and false when
// its arithmetic fails (division by zero, invalid operation, overflow or a
// non-finite result); a false result rejects the candidate and is never shown.
// The formulas, symbols and units are written up in FORMULES.md beside this file.

#include <string>
#include <string_view>

namespace tavo::jfl {

// The case entered on the floor screen.
struct CasPlancher {
    std::string textePortee;      // span as typed; an empty text rejects every row
    double L = 0.0;               // span between supports, m
    double G = 0.0;               // added permanent load, daN/m²
    double Q = 0.0;               // imposed load, daN/m²
    double lb = 0.0;              // block width between joist heels, cm
    int cont = 0;                 // continuity: 0 none, 1 one side, 2 both sides
    double pL = 0.0;              // left support moment, % of M0
    double pR = 0.0;              // right support moment, % of M0
    double c = 50.0;              // construction load, daN/ml of joist (50 storey floor, 30 crawl space)
    bool etaiement = true;        // propped floor
    bool acoustique = false;      // acoustic build-up family
    bool nonPolystyrene = true;   // any family but the polystyrene one
    char separateurDecimal = ','; // decimal separator of the texts shown to the user
};

// One row of a build-up table.
struct LigneMontage {
    int numOrdre = 0;
    std::string entrevous; // block designation
    double epTable = 0.0;  // topping thickness, cm
    std::string poutrelle; // joist designation
    int nbPoutrelle = 1;   // joists per rib
    int etais = 0;         // 1 propped build-up, 0 unpropped
    double G1 = 0, G2 = 0; // self-weight: joists and blocks / topping, daN/m²
    double Hm = 0;         // floor depth, cm
    double MRB7 = 0;       // construction-stage resisting moment of one joist, daN·m
    double Mra = 0;        // ultimate resisting moment of the rib, daN·m
    double Mfl = 0;        // service resisting moment, daN·m
    double Mr_et = 0;      // resisting moment over the props, daN·m
    double Vu_mini = 0;    // shear resistance, daN
    double Fa = 0;         // second shear resistance, daN
    double M = 0;          // moment term of the deflection, daN·m
    double Fp = 0;         // prestress force term of the deflection, daN
    double E = 0;          // prestress eccentricity term of the deflection, cm
    double Fbup = 0;       // concrete design strength for the hat steel, MPa
    double B = 0;          // width of the section for the hat steel, cm
    double Im = 0;         // second moment of area for the deflection, cm⁴
    double Mb = 0;         // resisting moment of the second service check, daN·m
    double Alpha = 0;      // self-weight coefficient of the service moment and of the props
    double D = 0;          // depth used in the reduced shear, cm
};

// Working values of one evaluated row: what the screen, the report and the
// command line read after a search.
struct ValeursMontage {
    int r = 0;                 // rows of props
    double G50 = 0, Gx = 0;    // first 50 daN/m² of G, and the excess
    double Gt = 0;             // total permanent load, daN/m²
    double MraC = 0;           // Mra scaled to the load mix, daN·m
    double a = 0;              // joist spacing, m
    double M0 = 0;             // ultimate simple-span moment per rib, daN·m
    double alpha = 0;          // share of the imposed load
    double ct = 0;             // span moment coefficient
    double Mt = 0;             // ultimate span moment, daN·m
    double k1 = 0, k2 = 0;     // propping coefficients
    double Ms0 = 0, Ms = 0;    // service moment, simple span and in span, daN·m
    double Mbs = 0;            // service moment compared with Mb, daN·m
    double MrC = 0;            // resistance at construction stage, daN·m
    double l = 0;              // distance between props, m
    double MC = 0;             // construction-stage moment, daN·m
    double ME = 0;             // moment over the props, daN·m
    double V = 0, Vr = 0;      // shear force and shear reduced for continuity, daN
    double kh = 0, kE = 0;     // height and modulus coefficients
    double kc = 0;             // continuity coefficient of the deflection
    double w = 0;              // load per rib for the deflection, daN/ml
    double f = 0, fadm = 0;    // deflection and allowable deflection, cm
    double Acont = 0;          // hat steel over a continuous support, cm²
    double Aend = 0;           // hat steel over an end support, cm²
    bool acontDefinie = false; // false when the section cannot carry 0.5·M0 (no real root)
    bool aendDefinie = false;  // false when the section cannot carry 0.15·M0
    std::string texteGauche;   // hat steel text, left support
    std::string texteDroite;   // hat steel text, right support
};

// Which variant of the propping coefficient is asked for.
enum class ModeEtaiement {
    AvecPartDeCharge, // k1: with the share of the topping carried before the props are removed
    SansPartDeCharge, // k2
};

// Both hat steel areas of a rib; an area is undefined when the section
// cannot carry its moment (the quadratic has no real root).
struct AiresChapeaux {
    double Acont = 0, Aend = 0;
    bool acontDefinie = false, aendDefinie = false;
};

// ---- Routines, in the order of the evaluation ----

bool NombreFilesEtais(std::string_view textePortee, double L, bool etaiement, bool acoustique, int &r);
bool RepartirChargePermanente(double G, double &G50, double &Gx);
bool ChargePermanenteTotale(double Mra, double Q, double G1, double G2, double G50, double Gx, double &Gt,
                            double &MraC);
bool Entraxe(std::string_view poutrelle, int n, double lb, double &a);
bool MomentIsostatique(double Q, double Gt, double L, double a, double &M0);
bool RapportAlpha(double Q, double Gt, double &alpha);
bool CoefficientTravee(double alpha, double pL, double pR, double &ct);
bool MomentTravee(double ct, double M0, double &Mt);
bool CoefficientEtaiement(int r, ModeEtaiement mode, double Alpha, double G1, double G2, double G50, double Gx,
                          double Q, double &k);
bool MomentServiceIsostatique(double Alpha, double G1, double G2, double G50, double Gx, double k1, double Q, double a,
                              double L, double &Ms0);
bool MomentServiceTravee(double Ms0, double ct, double &Ms);
bool MomentServiceMb(double G2, double G50, double Gx, double k2, double Q, double a, double L, double &Mbs);
bool MomentResistantChantier(int n, double MRB7, double G1, double G2, double c, double a, double &MrC);
bool DistanceEtais(int r, double L, double &l);
bool MomentChantier(double c, double G1, double G2, double l, double a, double &MC);
bool MomentSurEtais(int r, double G2, double a, double l, double G1, double L, double &ME);
bool EffortTranchant(double Gt, double Q, double a, double L, double M0, double pL, double pR, double &V);
bool EffortTranchantReduit(double V, double M0, double pL, double pR, double D, double &Vr);
bool CoefficientHauteur(double Hm, double &kh);
bool CoefficientModule(bool nonPolystyrene, double kh, double &kE);
bool CoefficientContinuiteFleche(int cont, double pR, double pL, double alpha, double &kc);
bool ChargeFleche(double G1, double G2, double G50, double Gx, double Q, double a, double &w);
bool Fleche(double L, double kE, double Im, double w, double kc, double M, double Fp, double E, double &f);
bool FlecheAdmissible(double L, double &fadm);

// Smaller root of a·x² + b·x + c = 0; false when the discriminant is not positive.
bool RacineQuadratique(double a, double b, double c, double &x);
// Bending steel of a rectangular section with a rectangular stress block:
// moment M (daN·m), steel stress sigmaS (MPa), width b (cm), concrete strength
// fbu (MPa), height h (cm). Gives the area A (cm²) and the depth of the block (cm).
bool SectionAcierFlexion(double M, double sigmaS, double b, double fbu, double h, double &A, double &profondeur);
// Hat steel over a continuous support (0.5·M0) and over an end support (0.15·M0).
// True when both areas are defined; the flags of `aires` tell which one is.
bool SectionChapeaux(double Fbup, double B, double Hm, double M0, AiresChapeaux &aires);
bool DesignationBarres(double A, char separateur, std::string &texte);
bool LongueurChapeau(bool appuiContinu, double L, char separateur, std::string &texte);
bool ArrondiDecimales(int n, double x, double &arrondi);
bool TextesChapeaux(int cont, double L, double Acont, double Aend, char separateur, std::string &texteGauche,
                    std::string &texteDroite);

// The values of a case that no row changes (span typed, rows of props, the
// split of G, the props' spacing, the allowable deflection…), computed once
// before a search walks its rows. Each one is computed with the very
// operations the evaluation of a row makes, so that a row evaluated with them
// gives the same digits as with the case itself.
struct CasPrepare {
    bool porteeSaisie = false; // false: no span typed, every row is rejected
    bool faute = false;        // an arithmetic fault in these values: every row is rejected
    int cont = 0;
    bool nonPolystyrene = true;
    bool momentsAppuis = false; // a support moment is given (pL or pR not zero)
    double L = 0, Q = 0, c = 0, pL = 0, pR = 0;
    int r = 0;                  // 1. rows of props
    double G50 = 0, Gx = 0;     // 2.
    double lb100 = 0;           // 4. lb / 100
    double demiSommeAppuis = 0; // 7. and 22. (pL / 100 + pR / 100) / 2
    double k2 = 0;              // 12.
    double l = 0;               // 15.
    double ll135 = 0;           // 16. l·l·1.35
    double MCchantier = 0;      // 16. l·l·1.5·c / 4
    double LcLc = 0;            // 24. (100·L)²
    double LcLcSur96 = 0;       // 24. (100·L)² / 9.6
    double fadm = 0;            // 25.
};
void PreparerCas(const CasPlancher &cas, CasPrepare &p);

// All the values of one row, in order; false as soon as a step fails, and
// false when a hat steel area that the result shows cannot be computed.
bool EvaluerMontage(const CasPlancher &cas, const LigneMontage &ligne, ValeursMontage &v);
// The same without the hat steel texts: what a search computes for each row it
// walks through. The texts are written afterwards for the row it accepts only
// (EcrireTextesChapeaux); until then v.texteGauche and v.texteDroite are left
// as they were.
bool EvaluerValeurs(const CasPlancher &cas, const LigneMontage &ligne, ValeursMontage &v);
// The same with the case prepared once for the whole search.
bool EvaluerValeurs(const CasPrepare &cas, const LigneMontage &ligne, ValeursMontage &v);
// What a search makes of each row it walks through: EvaluerValeurs and
// VerifierMontage together, with the same answer. The values of a row that
// fails a check are left incomplete (the hat steel areas are not computed).
bool EvaluerEtVerifier(const CasPrepare &cas, const LigneMontage &ligne, ValeursMontage &v);
// The hat steel texts of values computed by EvaluerValeurs for the same case.
void EcrireTextesChapeaux(const CasPlancher &cas, ValeursMontage &v);
// The eight strict comparisons of the row's resistances with the computed values.
bool VerifierMontage(const ValeursMontage &v, const LigneMontage &ligne);

// A number with the mask "#####0.00": two decimals, at least one integer
// digit, the given decimal separator, halves rounded away from zero.
std::string FormaterDeuxDecimales(double x, char separateur);
void FormaterDeuxDecimales(double x, char separateur, std::string &sortie);

} // namespace tavo::jfl

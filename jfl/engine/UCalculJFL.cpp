#include "UCalculJFL.h"

#include "CalculSur.h"
#include "Decimales.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>
#endif

namespace tavo::jfl {

namespace {

// Guard of the row evaluation, with the meaning of tavo::GardeCalcul, for the
// hot path of a search: clearing the fault flags costs some twenty times more
// than testing them, and almost every row starts with none raised, so they are
// cleared only when a previous computation left one behind.
constexpr int kFautes = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

// The fault flags of double arithmetic. On x86-64 the doubles are computed by
// the SSE unit, whose flags are read in one instruction; fetestexcept would
// also read the x87 unit's, which this code never uses, at several times the
// cost, and a row reads the flags four times.
inline int fautesLevees() noexcept
{
#if defined(__x86_64__) && defined(__SSE2__) && FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08
    // MXCSR holds the flags in the same bits as <fenv.h> names them.
    return static_cast<int>(_mm_getcsr()) & kFautes;
#else
    return std::fetestexcept(kFautes);
#endif
}

class GardeLigne {
public:
    GardeLigne() noexcept
    {
        if (fautesLevees())
            std::feclearexcept(kFautes);
    }
    [[nodiscard]] bool ok(std::initializer_list<double> resultats = {}) const noexcept
    {
        return !fautesLevees() && tavo::tousFinis(resultats);
    }
};

// ---- Plain formulas, without the arithmetic guard ----
// The public routines wrap each of them in its own guard; the evaluation of a
// whole row runs them under a single guard (see EvaluerMontage).

constexpr double kChargeUltimeG = 1.35;
constexpr double kChargeUltimeQ = 1.5;

inline bool videApresTrim(std::string_view texte)
{
    // Blanks and control characters do not count as a span.
    for (unsigned char ch : texte)
        if (ch > ' ')
            return false;
    return true;
}

inline bool filesEtais(std::string_view textePortee, double L, bool etaiement, bool acoustique, int &r)
{
    if (videApresTrim(textePortee))
        return false;
    if (!etaiement)
        r = 0;
    else if (acoustique)
        r = L < 2.65 ? 1 : 2;
    else
        r = L < 5.5 ? 1 : 2;
    return true;
}

inline void repartirG(double G, double &G50, double &Gx)
{
    if (G >= 50.0) {
        G50 = 50.0;
        Gx = G - 50.0;
    } else {
        G50 = G;
        Gx = 0.0;
    }
}

inline void chargeTotale(double Mra, double Q, double G1, double G2, double G50, double Gx, double &Gt, double &MraC)
{
    Gt = G1 + G2 + G50 + Gx;
    MraC = Mra * (kChargeUltimeG * Gt + kChargeUltimeQ * Q) / (1.5 * Gt + 2.0 * Q);
}

inline double talon(std::string_view poutrelle)
{
    // The "137" and "158" joists have a 13.5 cm heel, the others 10 cm: in one
    // pass over a designation of a few characters.
    const char *p = poutrelle.data();
    for (std::size_t i = 0; i + 3 <= poutrelle.size(); ++i)
        if (p[i] == '1' && ((p[i + 1] == '3' && p[i + 2] == '7') || (p[i + 1] == '5' && p[i + 2] == '8')))
            return 0.135;
    return 0.10;
}

inline double entraxe(std::string_view poutrelle, int n, double lb)
{
    return lb / 100.0 + talon(poutrelle) * n;
}

inline double momentIsostatique(double Q, double Gt, double L, double a)
{
    return L * L * (kChargeUltimeG * Gt + kChargeUltimeQ * Q) * a / 8.0;
}

inline double rapportAlpha(double Q, double Gt)
{
    const double alpha = Q / (Gt + Q);
    return alpha < 1.0 / 6.0 ? 1.0 / 6.0 : alpha;
}

inline double coefficientTravee(double alpha, double pL, double pR)
{
    if (pL != 0.0 || pR != 0.0)
        return 1.0 + 0.3 * alpha - (pL / 100.0 + pR / 100.0) / 2.0;
    return 1.0;
}

inline double coefficientEtaiement(int r, ModeEtaiement mode, double Alpha, double G1, double G2, double G50, double Gx,
                                   double Q)
{
    switch (r) {
    case 0:
        return 0.0;
    case 1:
        if (mode == ModeEtaiement::SansPartDeCharge)
            return 1.25;
        return 1.25 * (1.0 - 5.0 * (Alpha - 1.0) * G2 / (16.0 * (Alpha * (G1 + G2) + G50 + Gx + Q)));
    default:
        return 1.063;
    }
}

inline double momentServiceIsostatique(double Alpha, double G1, double G2, double G50, double Gx, double k1, double Q,
                                       double a, double L)
{
    return L * L * a * ((G1 + G2) * Alpha - (Alpha - 1.0) * k1 * G2 + G50 + Gx + Q) / 8.0;
}

inline double momentServiceMb(double G2, double G50, double Gx, double k2, double Q, double a, double L)
{
    return L * L * a * (k2 * G2 + G50 + Gx + Q) / 8.0;
}

inline double momentResistantChantier(int n, double MRB7, double G1, double G2, double c, double a)
{
    const double g = a * (G1 + G2);
    return n * MRB7 * (1.35 * g + 3.0 * c) / (1.5 * g + 4.0 * c);
}

inline double distanceEtais(int r, double L)
{
    return L / (r + 1);
}

inline double momentChantier(double c, double G1, double G2, double l, double a)
{
    return l * l * 1.35 * a * (G1 + G2) / 8.0 + l * l * 1.5 * c / 4.0;
}

inline double momentSurEtais(int r, double G2, double a, double l, double G1, double L)
{
    switch (r) {
    case 0:
        return 0.0;
    case 1:
        return 1.35 * (l * l * a * G2 / 8.0 - L * L * a * G1 / 8.0);
    default:
        return 1.35 * (l * l * a * G2 / 10.0 - L * L * a * G1 / 8.0);
    }
}

inline double ecartMomentsAppuis(double M0, double pL, double pR)
{
    return std::fabs(M0 * pL / 100.0 - M0 * pR / 100.0);
}

inline double effortTranchant(double Gt, double Q, double a, double L, double M0, double pL, double pR)
{
    const double V0 = (kChargeUltimeG * Gt + kChargeUltimeQ * Q) * a * L / 2.0;
    const double dM = ecartMomentsAppuis(M0, pL, pR);
    if (M0 / 2.0 >= dM)
        return V0;
    return dM / L + V0;
}

inline double effortTranchantReduit(double V, double M0, double pL, double pR, double D)
{
    const double dM = ecartMomentsAppuis(M0, pL, pR);
    if (M0 / 2.0 >= dM)
        return V;
    const double Mappui = std::fmax(M0 * pL / 100.0, M0 * pR / 100.0);
    const double Vr = V - Mappui / (0.9 * D);
    return Vr < V / 2.0 ? V / 2.0 : Vr;
}

inline double coefficientHauteur(double Hm)
{
    if (Hm <= 20.0)
        return 1.0;
    if (Hm <= 30.0)
        return 1.2 - 0.01 * Hm;
    return 0.9;
}

inline double coefficientModule(bool nonPolystyrene, double kh)
{
    return nonPolystyrene ? 1.2 * kh : kh;
}

inline double coefficientContinuiteFleche(int cont, double pR, double pL, double alpha)
{
    if (cont != 0)
        return 1.0 - 1.2 * ((pR / 100.0 + pL / 100.0) / 2.0 - 0.3 * alpha);
    return 1.0;
}

inline double chargeFleche(double G1, double G2, double G50, double Gx, double Q, double a)
{
    return (0.1 * G1 + 0.5 * G2 + 0.67 * G50 + 1.0 * Gx + 0.33 * Q) * a;
}

inline double fleche(double L, double kE, double Im, double w, double kc, double M, double Fp, double E)
{
    const double Lc = 100.0 * L; // span in cm
    return Lc * Lc / (8.0 * kE * 10.0 * 13000.0 * Im)
        * (Lc * Lc / 9.6 * (w / 100.0) * kc + 0.33 * M * 3.0 * 10.0 - 0.1 * Fp * E);
}

inline double flecheAdmissible(double L)
{
    // Fragile finishes: L/500 up to 5 m, 0.5 cm + L/1000 beyond (L in m, f in cm).
    return L >= 5.0 ? L / 10.0 + 0.5 : L / 5.0;
}

inline bool racineQuadratique(double a, double b, double c, double &x)
{
    const double delta = b * b - 4.0 * a * c;
    if (!(delta > 0.0))
        return false;
    x = (-b - std::sqrt(delta)) / (2.0 * a);
    return true;
}

inline bool sectionAcier(double M, double sigmaS, double b, double fbu, double h, double &A, double &profondeur)
{
    const double fsu = 10.0 * sigmaS / 1.15; // daN/cm²
    const double d = h - 3.0;                // effective depth, cm
    const double coef = fsu * fsu / (20.0 * b * fbu);
    if (!racineQuadratique(coef, -d * fsu, 100.0 * M, A))
        return false;
    profondeur = A * sigmaS / (1.15 * b * fbu);
    return true;
}

// Each area under its own guard, so that a fault met while computing an area
// that the result does not show cannot reject the other one.
void sectionChapeaux(double Fbup, double B, double Hm, double M0, AiresChapeaux &aires)
{
    double profondeur = 0.0;
    {
        GardeLigne garde;
        aires.acontDefinie = sectionAcier(0.5 * M0, 500.0, B, Fbup, Hm, aires.Acont, profondeur)
            && garde.ok({aires.Acont, profondeur});
    }
    {
        GardeLigne garde;
        aires.aendDefinie
            = sectionAcier(0.15 * M0, 500.0, B, Fbup, Hm, aires.Aend, profondeur) && garde.ok({aires.Aend, profondeur});
    }
}

inline double arrondiDecimales(int n, double x)
{
    double puissance = 1.0;
    for (int i = 0; i < n; ++i)
        puissance *= 10.0;
    // nearbyint follows the processor's rounding mode: to nearest, ties to even.
    return std::nearbyint(x * puissance) / puissance;
}

void ajouterDeuxDecimales(std::string &sortie, double x, char separateur)
{
    tavo::AjouterDecimales(sortie, x, 2, separateur);
}

void ajouterBarres(std::string &sortie, double A, char separateur)
{
    if (A <= 0.28)
        sortie += "1 HA 6";
    else if (A <= 0.50)
        sortie += "1 HA 8";
    else if (A <= 0.78)
        sortie += "1 HA 10";
    else if (A <= 1.13)
        sortie += "1 HA 12";
    else if (A <= 1.57)
        sortie += "2 HA 10";
    else if (A <= 2.26)
        sortie += "2 HA 12";
    else {
        ajouterDeuxDecimales(sortie, A, separateur);
        sortie += " cm2";
    }
}

void ajouterLongueur(std::string &sortie, bool appuiContinu, double L, char separateur)
{
    sortie += " L=";
    if (appuiContinu) {
        ajouterDeuxDecimales(sortie, arrondiDecimales(2, L / 2.0 + 0.2), separateur);
        sortie += " m";
    } else {
        ajouterDeuxDecimales(sortie, arrondiDecimales(2, L / 5.0), separateur);
        sortie += " + 0.15 m";
    }
}

void textesChapeaux(int cont, double L, double Acont, double Aend, char separateur, std::string &gauche,
                    std::string &droite)
{
    gauche.clear();
    droite.clear();
    switch (cont) {
    case 0:
        ajouterBarres(gauche, Aend, separateur);
        ajouterLongueur(gauche, false, L, separateur);
        droite = gauche;
        break;
    case 1:
        ajouterBarres(gauche, Aend, separateur);
        ajouterLongueur(gauche, false, L, separateur);
        ajouterBarres(droite, Acont, separateur);
        ajouterLongueur(droite, true, L, separateur);
        break;
    default:
        ajouterBarres(gauche, Acont, separateur);
        ajouterLongueur(gauche, true, L, separateur);
        droite = gauche;
        break;
    }
}

} // namespace

// ---- Public routines: each one traps its own arithmetic fault ----

bool NombreFilesEtais(std::string_view textePortee, double L, bool etaiement, bool acoustique, int &r)
{
    tavo::GardeCalcul garde;
    int rows = 0;
    if (!filesEtais(textePortee, L, etaiement, acoustique, rows) || !garde.ok())
        return false;
    r = rows;
    return true;
}

bool RepartirChargePermanente(double G, double &G50, double &Gx)
{
    tavo::GardeCalcul garde;
    double a = 0, b = 0;
    repartirG(G, a, b);
    if (!garde.ok({a, b}))
        return false;
    G50 = a;
    Gx = b;
    return true;
}

bool ChargePermanenteTotale(double Mra, double Q, double G1, double G2, double G50, double Gx, double &Gt, double &MraC)
{
    tavo::GardeCalcul garde;
    double gt = 0, mrac = 0;
    chargeTotale(Mra, Q, G1, G2, G50, Gx, gt, mrac);
    if (!garde.ok({gt, mrac}))
        return false;
    Gt = gt;
    MraC = mrac;
    return true;
}

// Runs one formula under its own guard and writes the result only on success.
#define JFL_ROUTINE(sortie, expression)                                                                                \
    do {                                                                                                               \
        tavo::GardeCalcul garde;                                                                                       \
        const double resultat_ = (expression);                                                                         \
        if (!garde.ok({resultat_}))                                                                                    \
            return false;                                                                                              \
        sortie = resultat_;                                                                                            \
        return true;                                                                                                   \
    } while (false)

bool Entraxe(std::string_view poutrelle, int n, double lb, double &a)
{
    JFL_ROUTINE(a, entraxe(poutrelle, n, lb));
}

bool MomentIsostatique(double Q, double Gt, double L, double a, double &M0)
{
    JFL_ROUTINE(M0, momentIsostatique(Q, Gt, L, a));
}

bool RapportAlpha(double Q, double Gt, double &alpha)
{
    JFL_ROUTINE(alpha, rapportAlpha(Q, Gt));
}

bool CoefficientTravee(double alpha, double pL, double pR, double &ct)
{
    JFL_ROUTINE(ct, coefficientTravee(alpha, pL, pR));
}

bool MomentTravee(double ct, double M0, double &Mt)
{
    JFL_ROUTINE(Mt, ct * M0);
}

bool CoefficientEtaiement(int r, ModeEtaiement mode, double Alpha, double G1, double G2, double G50, double Gx,
                          double Q, double &k)
{
    JFL_ROUTINE(k, coefficientEtaiement(r, mode, Alpha, G1, G2, G50, Gx, Q));
}

bool MomentServiceIsostatique(double Alpha, double G1, double G2, double G50, double Gx, double k1, double Q, double a,
                              double L, double &Ms0)
{
    JFL_ROUTINE(Ms0, momentServiceIsostatique(Alpha, G1, G2, G50, Gx, k1, Q, a, L));
}

bool MomentServiceTravee(double Ms0, double ct, double &Ms)
{
    JFL_ROUTINE(Ms, Ms0 * ct);
}

bool MomentServiceMb(double G2, double G50, double Gx, double k2, double Q, double a, double L, double &Mbs)
{
    JFL_ROUTINE(Mbs, momentServiceMb(G2, G50, Gx, k2, Q, a, L));
}

bool MomentResistantChantier(int n, double MRB7, double G1, double G2, double c, double a, double &MrC)
{
    JFL_ROUTINE(MrC, momentResistantChantier(n, MRB7, G1, G2, c, a));
}

bool DistanceEtais(int r, double L, double &l)
{
    JFL_ROUTINE(l, distanceEtais(r, L));
}

bool MomentChantier(double c, double G1, double G2, double l, double a, double &MC)
{
    JFL_ROUTINE(MC, momentChantier(c, G1, G2, l, a));
}

bool MomentSurEtais(int r, double G2, double a, double l, double G1, double L, double &ME)
{
    JFL_ROUTINE(ME, momentSurEtais(r, G2, a, l, G1, L));
}

bool EffortTranchant(double Gt, double Q, double a, double L, double M0, double pL, double pR, double &V)
{
    JFL_ROUTINE(V, effortTranchant(Gt, Q, a, L, M0, pL, pR));
}

bool EffortTranchantReduit(double V, double M0, double pL, double pR, double D, double &Vr)
{
    JFL_ROUTINE(Vr, effortTranchantReduit(V, M0, pL, pR, D));
}

bool CoefficientHauteur(double Hm, double &kh)
{
    JFL_ROUTINE(kh, coefficientHauteur(Hm));
}

bool CoefficientModule(bool nonPolystyrene, double kh, double &kE)
{
    JFL_ROUTINE(kE, coefficientModule(nonPolystyrene, kh));
}

bool CoefficientContinuiteFleche(int cont, double pR, double pL, double alpha, double &kc)
{
    JFL_ROUTINE(kc, coefficientContinuiteFleche(cont, pR, pL, alpha));
}

bool ChargeFleche(double G1, double G2, double G50, double Gx, double Q, double a, double &w)
{
    JFL_ROUTINE(w, chargeFleche(G1, G2, G50, Gx, Q, a));
}

bool Fleche(double L, double kE, double Im, double w, double kc, double M, double Fp, double E, double &f)
{
    JFL_ROUTINE(f, fleche(L, kE, Im, w, kc, M, Fp, E));
}

bool FlecheAdmissible(double L, double &fadm)
{
    JFL_ROUTINE(fadm, flecheAdmissible(L));
}

bool ArrondiDecimales(int n, double x, double &arrondi)
{
    JFL_ROUTINE(arrondi, arrondiDecimales(n, x));
}

#undef JFL_ROUTINE

bool RacineQuadratique(double a, double b, double c, double &x)
{
    tavo::GardeCalcul garde;
    double racine = 0;
    if (!racineQuadratique(a, b, c, racine) || !garde.ok({racine}))
        return false;
    x = racine;
    return true;
}

bool SectionAcierFlexion(double M, double sigmaS, double b, double fbu, double h, double &A, double &profondeur)
{
    tavo::GardeCalcul garde;
    double aire = 0, prof = 0;
    if (!sectionAcier(M, sigmaS, b, fbu, h, aire, prof) || !garde.ok({aire, prof}))
        return false;
    A = aire;
    profondeur = prof;
    return true;
}

bool SectionChapeaux(double Fbup, double B, double Hm, double M0, AiresChapeaux &aires)
{
    sectionChapeaux(Fbup, B, Hm, M0, aires);
    return aires.acontDefinie && aires.aendDefinie;
}

bool DesignationBarres(double A, char separateur, std::string &texte)
{
    if (!std::isfinite(A))
        return false;
    texte.clear();
    ajouterBarres(texte, A, separateur);
    return true;
}

bool LongueurChapeau(bool appuiContinu, double L, char separateur, std::string &texte)
{
    tavo::GardeCalcul garde;
    if (!std::isfinite(L))
        return false;
    std::string resultat;
    ajouterLongueur(resultat, appuiContinu, L, separateur);
    if (!garde.ok())
        return false;
    texte = std::move(resultat);
    return true;
}

bool TextesChapeaux(int cont, double L, double Acont, double Aend, char separateur, std::string &texteGauche,
                    std::string &texteDroite)
{
    tavo::GardeCalcul garde;
    // Only the areas that the texts show have to be numbers.
    const bool acontUtile = cont != 0;
    const bool aendUtile = cont != 2;
    if (!std::isfinite(L) || (acontUtile && !std::isfinite(Acont)) || (aendUtile && !std::isfinite(Aend)))
        return false;
    textesChapeaux(cont, L, Acont, Aend, separateur, texteGauche, texteDroite);
    return garde.ok();
}

std::string FormaterDeuxDecimales(double x, char separateur)
{
    std::string texte;
    ajouterDeuxDecimales(texte, x, separateur);
    return texte;
}

void FormaterDeuxDecimales(double x, char separateur, std::string &sortie)
{
    sortie.clear();
    ajouterDeuxDecimales(sortie, x, separateur);
}

// ---- The evaluation of one row ----

bool EvaluerMontage(const CasPlancher &cas, const LigneMontage &ligne, ValeursMontage &v)
{
    if (!EvaluerValeurs(cas, ligne, v))
        return false;
    EcrireTextesChapeaux(cas, v);
    return true;
}

void EcrireTextesChapeaux(const CasPlancher &cas, ValeursMontage &v)
{
    // 27. Hat steel texts.
    textesChapeaux(cas.cont, cas.L, v.Acont, v.Aend, cas.separateurDecimal, v.texteGauche, v.texteDroite);
}

void PreparerCas(const CasPlancher &cas, CasPrepare &p)
{
    p = CasPrepare();
    p.cont = cas.cont;
    p.nonPolystyrene = cas.nonPolystyrene;
    p.momentsAppuis = cas.pL != 0.0 || cas.pR != 0.0;
    p.L = cas.L;
    p.Q = cas.Q;
    p.c = cas.c;
    p.pL = cas.pL;
    p.pR = cas.pR;
    // Every value below is one that each row computes whatever its data (the
    // half sum of the support moments only when a support moment is given or
    // with continuity, and it cannot fault otherwise): a fault here is the
    // fault of every row.
    GardeLigne garde;
    p.porteeSaisie = filesEtais(cas.textePortee, cas.L, cas.etaiement, cas.acoustique, p.r); // 1
    if (!p.porteeSaisie)
        return;
    repartirG(cas.G, p.G50, p.Gx);                                                       // 2
    p.lb100 = cas.lb / 100.0;                                                            // 4
    p.demiSommeAppuis = (cas.pL / 100.0 + cas.pR / 100.0) / 2.0;                         // 7, 22
    p.k2 = coefficientEtaiement(p.r, ModeEtaiement::SansPartDeCharge, 0, 0, 0, 0, 0, 0); // 12 (r alone)
    p.l = distanceEtais(p.r, cas.L);                                                     // 15
    p.ll135 = p.l * p.l * 1.35;                                                          // 16
    p.MCchantier = p.l * p.l * 1.5 * cas.c / 4.0;                                        // 16
    const double Lc = 100.0 * cas.L;                                                     // 24
    p.LcLc = Lc * Lc;
    p.LcLcSur96 = p.LcLc / 9.6;
    p.fadm = flecheAdmissible(cas.L); // 25
    p.faute = !garde.ok();
}

namespace {

// Steps 2 to 25 of a row, without looking at the fault flags. The formulas are
// those of the routines above, written out with the case's own values taken
// from the prepared case: every operation is the same, in the same order.
[[gnu::always_inline]] inline void calculerEtapes(const CasPrepare &p, const LigneMontage &ligne, ValeursMontage &v)
{
    const double L = p.L, Q = p.Q;
    const double G1 = ligne.G1, G2 = ligne.G2;
    const int n = ligne.nbPoutrelle;

    v.r = p.r;                                                                                              // 1
    v.G50 = p.G50;                                                                                          // 2
    v.Gx = p.Gx;                                                                                            //
    chargeTotale(ligne.Mra, Q, G1, G2, v.G50, v.Gx, v.Gt, v.MraC);                                          // 3
    v.a = p.lb100 + talon(ligne.poutrelle) * n;                                                             // 4
    v.M0 = momentIsostatique(Q, v.Gt, L, v.a);                                                              // 5
    v.alpha = rapportAlpha(Q, v.Gt);                                                                        // 6
    v.ct = p.momentsAppuis ? 1.0 + 0.3 * v.alpha - p.demiSommeAppuis : 1.0;                                 // 7
    v.Mt = v.ct * v.M0;                                                                                     // 8
    v.k1 = coefficientEtaiement(p.r, ModeEtaiement::AvecPartDeCharge, ligne.Alpha, G1, G2, v.G50, v.Gx, Q); // 9
    v.Ms0 = momentServiceIsostatique(ligne.Alpha, G1, G2, v.G50, v.Gx, v.k1, Q, v.a, L);                    // 10
    v.Ms = v.Ms0 * v.ct;                                                                                    // 11
    v.k2 = p.k2;                                                                                            // 12
    v.Mbs = momentServiceMb(G2, v.G50, v.Gx, v.k2, Q, v.a, L);                                              // 13
    v.MrC = momentResistantChantier(n, ligne.MRB7, G1, G2, p.c, v.a);                                       // 14
    v.l = p.l;                                                                                              // 15
    v.MC = p.ll135 * v.a * (G1 + G2) / 8.0 + p.MCchantier;                                                  // 16
    v.ME = momentSurEtais(p.r, G2, v.a, p.l, G1, L);                                                        // 17

    // 18 and 19. A support moment of zero is the product alone: zero, or not a
    // number when M0 is not one, which a division by 100 leaves as it is.
    const double mL = p.pL != 0.0 ? v.M0 * p.pL / 100.0 : v.M0 * p.pL;
    const double mR = p.pR != 0.0 ? v.M0 * p.pR / 100.0 : v.M0 * p.pR;
    const double dM = std::fabs(mL - mR);
    const double V0 = (kChargeUltimeG * v.Gt + kChargeUltimeQ * Q) * v.a * L / 2.0;
    if (v.M0 / 2.0 >= dM) {
        v.V = V0;
        v.Vr = V0;
    } else {
        v.V = dM / L + V0;
        const double Vr = v.V - std::fmax(mL, mR) / (0.9 * ligne.D);
        v.Vr = Vr < v.V / 2.0 ? v.V / 2.0 : Vr;
    }

    v.kh = coefficientHauteur(ligne.Hm);                                        // 20
    v.kE = coefficientModule(p.nonPolystyrene, v.kh);                           // 21
    v.kc = p.cont != 0 ? 1.0 - 1.2 * (p.demiSommeAppuis - 0.3 * v.alpha) : 1.0; // 22
    v.w = chargeFleche(G1, G2, v.G50, v.Gx, Q, v.a);                            // 23
    v.f = p.LcLc / (8.0 * v.kE * 10.0 * 13000.0 * ligne.Im)                     // 24
        * (p.LcLcSur96 * (v.w / 100.0) * v.kc + 0.33 * ligne.M * 3.0 * 10.0 - 0.1 * ligne.Fp * ligne.E);
    v.fadm = p.fadm; // 25
}

inline bool finie(double x)
{
    return std::isfinite(x);
}

inline bool valeursFinies(const ValeursMontage &v)
{
    // Without a branch per value, nor a copy: they are all finite on almost every row.
    return finie(v.G50) & finie(v.Gx) & finie(v.Gt) & finie(v.MraC) & finie(v.a) & finie(v.M0) & finie(v.alpha)
        & finie(v.ct) & finie(v.Mt) & finie(v.k1) & finie(v.Ms0) & finie(v.Ms) & finie(v.k2) & finie(v.Mbs)
        & finie(v.MrC) & finie(v.l) & finie(v.MC) & finie(v.ME) & finie(v.V) & finie(v.Vr) & finie(v.kh) & finie(v.kE)
        & finie(v.kc) & finie(v.w) & finie(v.f) & finie(v.fadm);
}

inline bool verifier(const ValeursMontage &v, const LigneMontage &ligne)
{
    // All eight compared, without a branch for each: which one fails changes
    // from row to row, and a wrong guess costs more than a comparison.
    return (v.MraC > v.Mt)      // 1. ultimate bending in span
        & (ligne.Mfl > v.Ms)    // 2. service bending
        & (ligne.Mb > v.Mbs)    // 3. second service bending
        & (v.MrC > v.MC)        // 4. construction stage
        & (ligne.Mr_et > v.ME)  // 5. over the props
        & (ligne.Vu_mini > v.V) // 6. shear
        & (ligne.Fa > v.Vr)     // 7. reduced shear
        & (v.f < v.fadm);       // 8. deflection
}

// 26. Hat steel. The end-support area is always shown; the continuous-support
// area only with continuity. An area the result shows but the section cannot
// carry rejects the row, as a failed check would.
inline bool garderAires(int cont, const AiresChapeaux &aires, ValeursMontage &v)
{
    v.Acont = aires.Acont;
    v.Aend = aires.Aend;
    v.acontDefinie = aires.acontDefinie;
    v.aendDefinie = aires.aendDefinie;
    return v.aendDefinie && (cont == 0 || v.acontDefinie);
}

} // namespace

bool EvaluerValeurs(const CasPlancher &cas, const LigneMontage &ligne, ValeursMontage &v)
{
    CasPrepare p;
    PreparerCas(cas, p);
    return EvaluerValeurs(p, ligne, v);
}

namespace {

// Hat steel areas, fault flags and finiteness of a row whose steps are in v.
// Both hat steel areas of a row, without a guard of their own (the row's
// flags are read afterwards): the operations of sectionAcier, for 0.5·M0 and
// 0.15·M0.
inline void airesSansGarde(double M0, const LigneMontage &ligne, AiresChapeaux &aires)
{
#if defined(__x86_64__) && defined(__SSE2__)
    // Both areas at once, one in each half of a register: each operation is
    // rounded as it is alone, so the digits are those of sectionAcier. A root
    // whose discriminant is not positive is not kept, and its half takes 1
    // meanwhile so as to raise no fault that sectionAcier would not raise.
    const double fsu = 10.0 * 500.0 / 1.15;
    const double d = ligne.Hm - 3.0;
    const double a = fsu * fsu / (20.0 * ligne.B * ligne.Fbup);
    const double b = -d * fsu;
    const __m128d c = _mm_mul_pd(_mm_set1_pd(100.0), _mm_mul_pd(_mm_set_pd(0.15, 0.5), _mm_set1_pd(M0)));
    const __m128d delta = _mm_sub_pd(_mm_set1_pd(b * b), _mm_mul_pd(_mm_set1_pd(4.0 * a), c));
    const __m128d positif = _mm_cmpgt_pd(delta, _mm_setzero_pd());
    const __m128d deltaSur = _mm_or_pd(_mm_and_pd(positif, delta), _mm_andnot_pd(positif, _mm_set1_pd(1.0)));
    const __m128d A = _mm_div_pd(_mm_sub_pd(_mm_set1_pd(-b), _mm_sqrt_pd(deltaSur)), _mm_set1_pd(2.0 * a));
    alignas(16) double racines[2];
    _mm_store_pd(racines, A);
    const int reelles = _mm_movemask_pd(positif);
    // The depth of the stress block, A·500 / (1.15·B·fbu), only has to be a
    // number whose division raises no fault. It is sure to when |A| is under
    // both 1e305 and 1e305·|1.15·B·fbu| (the quotient then stays under 5e307,
    // the divisor is not zero): that comparison is much shorter than the
    // division, which is made only for an area that does not pass it.
    const double diviseur = 1.15 * ligne.B * ligne.Fbup;
    const double borne = std::fabs(diviseur) > 1.0 ? 1e305 : std::fabs(diviseur) * 1e305;
    int finies = _mm_movemask_pd(_mm_cmplt_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), A), _mm_set1_pd(borne)));
    if ((finies & reelles) != reelles) {
        alignas(16) double profondeurs[2];
        _mm_store_pd(profondeurs, _mm_div_pd(_mm_mul_pd(A, _mm_set1_pd(500.0)), _mm_set1_pd(diviseur)));
        finies = (finie(racines[0]) & finie(profondeurs[0])) | (finie(racines[1]) & finie(profondeurs[1])) << 1;
    }
    if (reelles & 1) {
        aires.Acont = racines[0];
        aires.acontDefinie = (finies & 1) != 0;
    }
    if (reelles & 2) {
        aires.Aend = racines[1];
        aires.aendDefinie = (finies & 2) != 0;
    }
#else
    double profondeur = 0.0;
    aires.acontDefinie = sectionAcier(0.5 * M0, 500.0, ligne.B, ligne.Fbup, ligne.Hm, aires.Acont, profondeur)
        && tavo::tousFinis({aires.Acont, profondeur});
    aires.aendDefinie = sectionAcier(0.15 * M0, 500.0, ligne.B, ligne.Fbup, ligne.Hm, aires.Aend, profondeur)
        && tavo::tousFinis({aires.Aend, profondeur});
#endif
}

// The row again from clear flags, when a fault was raised by this row or left
// by an earlier computation: the steps under one guard and each hat steel area
// under its own, so that a fault met while computing an area that the result
// does not show cannot reject the row. Seldom run: kept out of the hot path.
[[gnu::noinline]] bool recalculerSousGarde(const CasPrepare &p, const LigneMontage &ligne, ValeursMontage &v)
{
    GardeLigne garde;
    calculerEtapes(p, ligne, v);
    if (!garde.ok() || !valeursFinies(v))
        return false;
    AiresChapeaux aires;
    sectionChapeaux(ligne.Fbup, ligne.B, ligne.Hm, v.M0, aires);
    return garderAires(p.cont, aires, v);
}

// The end of a row whose steps are in v and hat steel areas in `aires`: the
// fault flags read once, then the finiteness of the values and the areas the
// result shows.
inline bool terminerLigne(const CasPrepare &p, const LigneMontage &ligne, ValeursMontage &v, const AiresChapeaux &aires)
{
    if (!fautesLevees())
        return valeursFinies(v) && garderAires(p.cont, aires, v);
    return recalculerSousGarde(p, ligne, v);
}

} // namespace

bool EvaluerValeurs(const CasPrepare &p, const LigneMontage &ligne, ValeursMontage &v)
{
    if (!p.porteeSaisie)
        return false;
    calculerEtapes(p, ligne, v);
    if (p.faute)
        return false;
    // The fault flags are sticky and the steps have no effect but their
    // outputs, so a fault raised by any step is still seen at the end. Almost
    // no row raises one: the whole row, hat steel included, is computed first
    // and the flags read once. Reading them waits for every computation in
    // flight, and costs more than the row itself when done at each step.
    AiresChapeaux aires;
    airesSansGarde(v.M0, ligne, aires);
    return terminerLigne(p, ligne, v, aires);
}

bool EvaluerEtVerifier(const CasPrepare &p, const LigneMontage &ligne, ValeursMontage &v)
{
    if (!p.porteeSaisie)
        return false;
    calculerEtapes(p, ligne, v);
    // The checks read only the values of the steps, which come out the same
    // whether or not a fault is then found (the row computed again under its
    // guard gives the same digits): a row that fails a check is rejected
    // without its hat steel nor a look at the fault flags.
    if (p.faute || !verifier(v, ligne))
        return false;
    AiresChapeaux aires;
    airesSansGarde(v.M0, ligne, aires);
    return terminerLigne(p, ligne, v, aires);
}

bool VerifierMontage(const ValeursMontage &v, const LigneMontage &ligne)
{
    return verifier(v, ligne);
}

} // namespace tavo::jfl

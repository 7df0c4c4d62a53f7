#include "UCalculPred.h"

#include "CalculSur.h"

#include <cmath>

namespace tavo::predalle {

namespace {
// Self-weight of the floor in the checks: 24 daN/m² per centimetre of thickness.
constexpr double PoidsParCm = 24.0;
} // namespace

bool CalculM0(double h, double G, double Q, double L, double &M0)
{
    tavo::GardeCalcul garde;
    // Isostatic moment at mid-span of the 1 m strip under 1.5 x (self-weight + G) + 2 x Q.
    M0 = L * L * (1.5 * (PoidsParCm * h + G) + 2.0 * Q) / 8.0;
    return garde.ok({M0});
}

bool CalculAlpha(double h, double G, double Q, double &Alpha)
{
    tavo::GardeCalcul garde;
    // Share of the imposed load in the total load, never taken below 0.16.
    Alpha = Q / (Q + G + PoidsParCm * h);
    if (Alpha <= 0.16)
        Alpha = 0.16;
    return garde.ok({Alpha});
}

bool CalculMomentTravee(int Continuite, double M0, double a1, double a2, double Alpha, double &Mt)
{
    tavo::GardeCalcul garde;
    if (Continuite == ContinuiteAucune)
        Mt = M0;
    else
        // Flat-rate method: the support moments relieve the span moment.
        Mt = M0 * (1.0 + 0.3 * Alpha - (a1 + a2) / 2.0);
    return garde.ok({Mt});
}

bool CalculMomentResistant(double h, double F, double &Mr)
{
    tavo::GardeCalcul garde;
    Mr = F * (h - 2.5 - F / 45000.0) / 100.0;
    return garde.ok({Mr});
}

bool CalculEffortTranchant(double h, double G, double Q, double L, double &Vu)
{
    tavo::GardeCalcul garde;
    Vu = (PoidsParCm * h + G + 1.2 * Q) * L / 2.0;
    return garde.ok({Vu});
}

bool CalculEffortResistant(double h, double &Vr)
{
    tavo::GardeCalcul garde;
    Vr = 100.0 * h * 3.5 / 1.2;
    return garde.ok({Vr});
}

bool CalculFleche(int Continuite, double a1, double a2, double F, double h, double G, double Q, double L, double &f)
{
    tavo::GardeCalcul garde;
    const double Lc = 100.0 * L; // span in cm
    // Load acting on the deflection, daN/cm over the 1 m strip.
    const double w = ((PoidsParCm * h - 150.0) * 0.5 + 15.0 + 0.67 * G / 3.0 + 2.0 * G / 3.0 + 0.33 * Q) / 100.0;
    // Continuity factor; the share of imposed load has no lower bound here.
    double c = 1.0;
    if (Continuite != ContinuiteAucune)
        c = 1.0 - 1.2 * ((a1 + a2) / 2.0 - 0.3 * Q / (Q + G + PoidsParCm * h));
    const double EI = 9.6e7 * h * h * h / 12.0;
    f = (Lc * Lc / EI)
        * (Lc * Lc * w * c / 9.6 + 0.33 * (300.0 * (h - 6.0)) * 30.0 - (F / 1.4) * 0.1 * (h / 2.0 - 2.5));
    return garde.ok({w, c, EI, f});
}

double LimiteFleche(double L)
{
    // L in m, limit in cm: L/500 up to 5 m, 0.5 cm + L/1000 beyond.
    if (L > 5.0)
        return 0.5 + L / 10.0;
    return L / 5.0;
}

int NombreFilesEtaiement(double L)
{
    return L >= 7.0 ? 3 : 2;
}

void AffecterContinuite(ValeursPred &v)
{
    switch (v.Continuite) {
    case ContinuiteAucune:
        v.a1 = 0.0;
        v.a2 = 0.0;
        break;
    case ContinuiteUnCote:
        v.a1 = 0.5;
        v.a2 = 0.0;
        break;
    case ContinuiteDeuxCotes:
        v.a1 = 0.5;
        v.a2 = 0.5;
        break;
    default:
        break;
    }
}

bool VerifierFlexion(ValeursPred &v)
{
    if (!CalculM0(v.h, v.G, v.Q, v.L, v.M0))
        return false;
    if (!CalculAlpha(v.h, v.G, v.Q, v.Alpha))
        return false;
    if (!CalculMomentTravee(v.Continuite, v.M0, v.a1, v.a2, v.Alpha, v.Mt))
        return false;
    if (!CalculMomentResistant(v.h, ConstanteF, v.Mr))
        return false;
    return v.Mt <= v.Mr;
}

bool VerifierEffortTranchant(ValeursPred &v)
{
    if (!CalculEffortTranchant(v.h, v.G, v.Q, v.L, v.Vu))
        return false;
    if (!CalculEffortResistant(v.h, v.Vr))
        return false;
    return v.Vu <= v.Vr;
}

bool VerifierFleche(ValeursPred &v)
{
    if (!CalculFleche(v.Continuite, v.a1, v.a2, ConstanteF, v.h, v.G, v.Q, v.L, v.f))
        return false;
    const double limite = LimiteFleche(v.L);
    return std::isfinite(limite) && v.f <= limite;
}

IssueRecherche RechercherEpaisseur(ValeursPred &v)
{
    // A thickness that is not a number, or below zero, would never reach 35 cm
    // one centimetre at a time: there is nothing to search from.
    if (std::isnan(v.h) || v.h < 0.0)
        return IssueRecherche::Echec;
    for (;;) {
        if (v.h > EpaisseurMaxi)
            return IssueRecherche::TropEpaisse;
        if (VerifierFlexion(v) && VerifierEffortTranchant(v) && VerifierFleche(v))
            return IssueRecherche::Trouvee;
        v.h += 1.0;
    }
}

} // namespace tavo::predalle

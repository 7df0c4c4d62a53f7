/*
 * Implements the slab engine's checks for one catalogue row and the walk over the rows. Each
 * Calcul routine derives one action from the span L, the slab width b and the loads, hands what it
 * computed to tavo::tousFinis and writes its output parameters only when that accepts them, so a
 * refused routine leaves its outputs as they were. EffectuerLesCalculs chains the routines with &&
 * in a fixed order, so the first refusal skips the rest. VoirSiLaDalleEstBonne compares the filled
 * ValeursDalle with the row's resistances, and RechercherLaDalle repeats both per row, copying the
 * values out only for the first row that passes.
 */
#include "UCalculDA.h"

#include "CalculSur.h"

#include <cmath>

namespace tavo::dalle {

double LargeurDe(Famille famille) noexcept
{
    return famille == Famille::Portanes ? LargeurPortane : LargeurDalleAlveolee;
}

double PuissanceDix(double x, int n)
{
    // Used to turn MPa into Pa (n = 6) and cm4 into m4 (n = -8) in the stiffness products below.
    return x * std::pow(10.0, n);
}

void CoefficientsDifferes(double G, double G1, double G2, double Psi2, double Q, double &k0, double &k1, double &k2)
{
    // k0 depends on no input: 14 / (7 + sqrt 54) is about 0.97571, so the second pair gives k1
    // about 1.26843 and k2 about 0.65857.
    k0 = 14.0 / (7.0 + std::sqrt(54.0));
    // When the superimposed permanent load is a small share of the quasi-permanent
    // load, it creeps like the self-weight; otherwise it is loaded later and creeps more.
    if ((G + G1 + G2 + Psi2 * Q) / 4.0 > G) {
        k1 = k0;
        k2 = 1.0;
    } else {
        k1 = 1.3 * k0;
        k2 = (k0 + 1.0) / 3.0;
    }
}

bool CalculMu(double L, double b, double Q, double G, double G1, double G2, double &Mu)
{
    // Example: L = 7.2, b = 1.2, G = 150, G1 + G2 = 280, Q = 250 gives 51.84 x 1.2 x (580.5 + 375)
    // / 8 = 7429.968.
    const double r = L * L * b * (1.35 * (G + G1 + G2) + 1.5 * Q) / 8.0;
    if (!tavo::tousFinis({r}))
        return false;
    Mu = r;
    return true;
}

bool CalculMe(double L, double b, double EpTable, double G1, double G2, double &Me)
{
    // Site load while the slab is laid: heavier when a topping is poured on it.
    const double chantier = EpTable == 0.0 ? 50.0 : 100.0;
    // Example without topping, same slab: 62.208 x (336 + 50) / 8 = 3001.536.
    const double r = L * L * b * (1.2 * (G1 + G2) + chantier) / 8.0;
    if (!tavo::tousFinis({r}))
        return false;
    Me = r;
    return true;
}

bool CalculMra(double L, double b, double Q, double G, double G1, double G2, double AlphaE, double AlphaI, double &MraS,
               double &MraE, double &MraI)
{
    // MraS leaves the self-weight out; the other two weigh G1 + G2 by AlphaE and AlphaI.
    const double s = L * L * b * (G + Q) / 8.0;
    const double e = L * L * b * (AlphaE * (G1 + G2) + G + Q) / 8.0;
    const double i = L * L * b * (AlphaI * (G1 + G2) + G + Q) / 8.0;
    if (!tavo::tousFinis({s, e, i}))
        return false;
    MraS = s;
    MraE = e;
    MraI = i;
    return true;
}

bool CalculMfr(double L, double b, double Q, double G, double G1, double G2, double AlphaE, double Psi1, double &Mfr)
{
    const double r = L * L * b * (AlphaE * (G1 + G2) + G + Psi1 * Q) / 8.0;
    if (!tavo::tousFinis({r}))
        return false;
    Mfr = r;
    return true;
}

bool CalculMqp(double L, double b, double Q, double G, double G1, double G2, double AlphaE, double Psi2, double &Mqp)
{
    const double r = L * L * b * (AlphaE * (G1 + G2) + G + Psi2 * Q) / 8.0;
    if (!tavo::tousFinis({r}))
        return false;
    Mqp = r;
    return true;
}

bool CalculMp(double L, double b, double G, double G1, double G2, double AlphaE, double &Mp)
{
    const double r = L * L * b * (AlphaE * (G1 + G2) + G) / 8.0;
    if (!tavo::tousFinis({r}))
        return false;
    Mp = r;
    return true;
}

bool CalculFlecheExploitation(double L, double b, double Q, double EpTable, double Evd, double Evm, double Id,
                              double Im, double &f1)
{
    // The factor 10 turns daN into N, so q is in N/m.
    const double q = 10.0 * Q * b; // N/m
    const double L4 = L * L * L * L;
    double r;
    double EI;
    if (EpTable == 0.0) {
        // Without topping only Evd and Id are read, so a zero Evm or Im does not reject the row.
        // Example: EI = 13000e6 x 55000e-8 = 7.15e6, q = 3000, L = 7.2 give f1 about 0.0048940.
        EI = PuissanceDix(Evd, 6) * PuissanceDix(Id, -8);
        r = 5.0 * q * L4 / (3.0 * 384.0 * EI);
    } else {
        EI = PuissanceDix(Evm, 6) * PuissanceDix(Im, -8);
        r = q * L4 / (256.0 * EI);
    }
    // A zero modulus or second moment makes EI zero; rejecting the row then rests on tousFinis.
    if (!tavo::tousFinis({r, EI}))
        return false;
    f1 = r;
    return true;
}

bool CalculFlecheDifferee(double L, double b, double Q, double G, double G1, double G2, double Psi2, double EpTable,
                          double Evd, double Evm, double Id, double Im, double Fe, double M, double &f2)
{
    double k0, k1, k2;
    CoefficientsDifferes(G, G1, G2, Psi2, Q, k0, k1, k2);

    const double L2 = L * L;
    // EId is built in both branches, so a zero Evd or Id rejects the row even with a topping.
    const double EId = PuissanceDix(Evd, 6) * PuissanceDix(Id, -8);
    const double K = L2 / (8.0 * EId);
    const double A = L2 / 9.6;
    // The imposed load is split in halves: the long-lasting half is scaled by k2, the short half
    // is divided by 3 and counted only without topping. Fe and, below, M are not multiplied by b,
    // so they do not scale with the slab width.
    const double poidsPropre = 10.0 * (G1 + G2) * k0 / 3.0;
    const double permanentes = 10.0 * G * k1 / 3.0;
    const double exploitationDuree = 10.0 * (Q / 2.0) * k2;
    double r;
    double K2 = 0.0;
    double R = 1.0;
    if (EpTable == 0.0) {
        const double exploitationCourte = 10.0 * (Q - Q / 2.0) / 3.0;
        r = K * (A * b * (poidsPropre + permanentes + exploitationDuree + exploitationCourte) - (k0 / 3.0) * Fe);
    } else {
        // The loads laid after the topping bend the composite section: their share of
        // the bare-slab curvature is scaled by R, and the composite adds its own term.
        R = 2.0 * Id / (Im + Id);
        const double EIm = PuissanceDix(Evm, 6) * PuissanceDix(Im, -8);
        K2 = L2 / (8.0 * EIm);
        r = K * (A * b * (poidsPropre + R * (permanentes + exploitationDuree)) - (k0 / 3.0) * Fe)
            + K2 * (L2 * 10.0 * b * Q / 28.8 + M);
    }
    if (!tavo::tousFinis({r, EId, K, K2, R}))
        return false;
    f2 = r;
    return true;
}

bool CalculFlecheAdmissible(double L, double Kf, double &fadm)
{
    // Both formulas give Kf x 0.01 at L = 5 m, which takes the second branch; 7.2 m with Kf = 1
    // gives (0.72 + 0.5) / 100 = 0.0122.
    if (L > 5.0)
        fadm = Kf * (L / 10.0 + 0.5) / 100.0;
    else
        fadm = Kf * (L / 5.0) / 100.0;
    // Never refuses: no division is made.
    return true;
}

bool CalculVu(double L, double b, double Q, double G, double G1, double G2, double &Vu)
{
    // Example: 1.2 x 955.5 x 7.2 / 2 = 4127.76.
    const double r = b * (1.35 * (G + G1 + G2) + 1.5 * Q) * L / 2.0;
    if (!tavo::tousFinis({r}))
        return false;
    Vu = r;
    return true;
}

bool EffectuerLesCalculs(const DonneesDalle &d, const CaractDA &l, double b, ValeursDalle &v)
{
    const double L = d.Portee, G = d.G, Q = d.Q;
    // The creep coefficients are written into v before any routine runs, so they are there even
    // when a later routine refuses; CalculFlecheDifferee recomputes them on its own.
    CoefficientsDifferes(G, l.G1, l.G2, d.Psi2, Q, v.k0, v.k1, v.k2);
    return CalculMu(L, b, Q, G, l.G1, l.G2, v.Mu) && CalculMe(L, b, d.EpTable, l.G1, l.G2, v.Me)
        && CalculMra(L, b, Q, G, l.G1, l.G2, l.AlphaE, l.AlphaI, v.MraS, v.MraE, v.MraI)
        && CalculMfr(L, b, Q, G, l.G1, l.G2, l.AlphaE, d.Psi1, v.Mfr)
        && CalculMqp(L, b, Q, G, l.G1, l.G2, l.AlphaE, d.Psi2, v.Mqp) && CalculMp(L, b, G, l.G1, l.G2, l.AlphaE, v.Mp)
        && CalculFlecheExploitation(L, b, Q, d.EpTable, l.Evd, l.Evm, l.Id, l.Im, v.f1)
        && CalculFlecheDifferee(L, b, Q, G, l.G1, l.G2, d.Psi2, d.EpTable, l.Evd, l.Evm, l.Id, l.Im, l.Fe, l.M, v.f2)
        && CalculFlecheAdmissible(L, d.Kf, v.fadm) && CalculVu(L, b, Q, G, l.G1, l.G2, v.Vu);
}

bool VoirSiLaDalleEstBonne(const DonneesDalle &d, const CaractDA &l, const ValeursDalle &v, Famille famille)
{
    // A plain case-sensitive substring test: "DAPN" counts as a wide slab, "pn 16-4" does not.
    const bool estPortane = l.Type.find(MarqueurPortane) != std::string::npos;
    if (estPortane != (famille == Famille::Portanes))
        return false;
    // Exact comparison of doubles: a row made for 5 cm never matches an input of 7 cm.
    if (l.Ep_Table != d.EpTable)
        return false;
    // Every test is strict, so a resistance equal to its action refuses the row.
    return l.MuR > v.Mu && l.MeR > v.Me && l.MraRs > v.MraS && l.MraRe > v.MraE && l.MraRi > v.MraI && l.MfrR > v.Mfr
        && l.MqpR > v.Mqp && l.MpR > v.Mp && l.Vu2 > v.Vu && l.Vu3 > v.Vu && v.fadm > v.f1 && v.fadm > v.f2;
}

long RechercherLaDalle(const DonneesDalle &d, const std::vector<CaractDA> &lignes, Famille famille, ValeursDalle &v,
                       const EntreCandidats &entreCandidats)
{
    const double b = LargeurDe(famille);
    ValeursDalle courant;
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        // Not called before the first row; k is the index of the row about to be checked.
        if (i > 0 && entreCandidats)
            entreCandidats(i);
        // courant is reused from row to row; v is written only when a row passes, so a -1 result
        // leaves v untouched.
        if (EffectuerLesCalculs(d, lignes[i], b, courant) && VoirSiLaDalleEstBonne(d, lignes[i], courant, famille)) {
            v = courant;
            return static_cast<long>(i);
        }
    }
    return -1;
}

} // namespace tavo::dalle

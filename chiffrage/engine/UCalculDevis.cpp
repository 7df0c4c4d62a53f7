/*
 * Computes the figures of a quote: widths and spacings, weight and price per square metre, net
 * prices after a percent discount, linear line totals, tax amounts and floor areas by shape. The
 * functions share no state; CoteUtilisee names exactly the sides SurfaceForme reads for each
 * shape.
 */
#include "UCalculDevis.h"

namespace tavo::chiffrage {

namespace {
// The bearing constants and π are taken in extended precision.
constexpr long double Appui = 0.1L;      // 5 cm on each side
constexpr long double DemiAppui = 0.05L; // 5 cm on the radius
constexpr long double Pi = 3.141592653589793238462643383279502884L;
} // namespace

double LargeurPoutrelle(std::string_view type)
{
    // Any type containing "137" or "158" gives 13.5; every other type gives 10.0.
    return type.find("137") != std::string_view::npos || type.find("158") != std::string_view::npos ? 13.5 : 10.0;
}

double Entraxe(double n, double bp, double Le)
{
    // With n = 3, bp = 10 and Le = 64: 30 + 60 = 90.
    return n * bp + (Le - 4);
}

double PrixNet(double prix, double remise)
{
    return prix - prix * remise / 100;
}

bool PoidsM2(double n, double Wp, double We, double Ce, double E, double &poids)
{
    // A zero divisor returns false and leaves poids untouched, whereas PrixM2 and CoteEntrevousM2
    // return 0.
    if (Ce == 0 || E == 0)
        return false;
    poids = (n * Wp + We * 100 / Ce) * 100 / E;
    return true;
}

double PrixM2(double n, double Ppn, double Pen, double Ce, double E)
{
    if (Ce == 0 || E == 0)
        return 0;
    return (n * Ppn + Pen * 100 / Ce) * 100 / E;
}

double CoutEntrevousM2(double Pen, double Ce, double E)
{
    if (Ce == 0 || E == 0)
        return 0;
    return Pen * 100 / Ce * 100 / E;
}

void CalculerLigneLineaire(LigneLineaire &l)
{
    // The total length comes first, because price and weight both multiply by it.
    l.longueurTotale = l.longueur * l.nombre;
    l.puHT = l.pu - l.remise * l.pu / 100;
    l.prixHT = l.puHT * l.longueurTotale;
    l.poids = l.poidsUnitaire * l.longueurTotale;
}

MontantsDevis CalculerMontants(double G, double transport, double horsBeton, double TPF, double TVA)
{
    MontantsDevis m;
    // With G = 100.004, transport 10, TPF 0.5, TVA 20 and horsBeton 0, this gives HT 110.00, TPF
    // 0.50, TVA 22.10 and TTC 132.60; the TTC is a sum of rounded parts and is not rounded again.
    m.totalHT = Arrondir(transport + G, 2);
    m.montantTPF = Arrondir(TPF * (Arrondir(G, 2) - horsBeton) / 100, 2);
    m.montantTVA = Arrondir(TVA * (m.totalHT + m.montantTPF) / 100, 2);
    m.totalTTC = m.totalHT + m.montantTVA + m.montantTPF;
    return m;
}

bool CoteUtilisee(Forme f, int i)
{
    switch (f) {
    case Forme::Rectangle:
    case Forme::Parallelogramme:
        return i == 1 || i == 2;
    case Forme::Trapeze:
        return i >= 1 && i <= 3;
    case Forme::Triangle:
        return i == 2 || i == 3;
    case Forme::Cercle:
    case Forme::DemiCercle:
        return i == 3;
    case Forme::EnL:
        return i >= 1 && i <= 4;
    }
    return false;
}

double SurfaceForme(Forme f, double L1, double L2, double L3, double L4)
{
    switch (f) {
    case Forme::Rectangle:
        // Each used side gains Appui in long double before rounding: 4 by 3 gives 4.1 × 3.1 =
        // 12.71.
        return Arrondir(double((L1 + Appui) * (L2 + Appui)), 2);
    case Forme::Parallelogramme:
        // This shape's area alone is not rounded.
        return double((L1 + Appui) * (L2 + Appui));
    case Forme::Trapeze:
        return Arrondir(double((L3 + Appui + L1 + Appui) * (L2 + Appui) / 2), 2);
    case Forme::Triangle:
        return Arrondir(double((L2 + Appui) * (L3 + Appui) / 2), 2);
    case Forme::Cercle: {
        const long double r = L3 / 2.0L + DemiAppui;
        return Arrondir(double(r * r * Pi), 2);
    }
    case Forme::DemiCercle: {
        const long double r = L3 / 2.0L + DemiAppui;
        return Arrondir(double(r * r * Pi / 2), 2);
    }
    case Forme::EnL:
        // The strip L1 wide over L4, plus the remaining L3 − L1 over L2.
        return Arrondir(double((L1 + Appui) * (L4 + Appui) + (L3 - L1) * (L2 + Appui)), 2);
    }
    return 0;
}

ControleEnL ControlerEnL(double L1, double L2, double L3, double L4)
{
    ControleEnL c;
    // Equal sides are refused too.
    c.largeurRefusee = !(L3 > L1);
    c.hauteurRefusee = !(L4 > L2);
    return c;
}

} // namespace tavo::chiffrage

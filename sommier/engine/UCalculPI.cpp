/*
 * Picks the first catalogue beam line that carries the loads of a beam between floors.
 * CalculerSommier first totals the line loads handed over by the floors and the linear load, and
 * sets the starting dimensions. ChoixPoutre then loads catalogue lines one by one into the shared
 * CalculPI. For each line, CalculCandidat computes table width, ultimate moment, steel force,
 * resisting moment and shear, and CandidatAccepte compares them. Finally the hat steel of the
 * chosen line is computed. The helpers holding a GardeCalcul write their outputs only after the
 * guard accepts the computed values, and a false return stops the chain.
 */
#include "UCalculPI.h"

#include "AciersChapeau.h"
#include "CalculSur.h"
#include "Decimales.h"
#include "UCalculPS.h"

#include <algorithm>
#include <cstdio>

namespace tavo::sommier {

bool TypePlancherValide(int type)
{
    // Valid kinds run from 0 to NbTypesPlancher − 1. CalculLargeurTable and
    // CalculMomentResistantPI refuse any other kind before computing.
    return type >= 0 && type < NbTypesPlancher;
}

bool SectionRectangulaire(int type)
{
    // These two kinds are computed as plain rectangles and also pass the service-moment check; all
    // other kinds are T-sections.
    return type == AlveoleeSansTable || type == SansPlancher;
}

// Example: a left floor only, span 4, charge 100, self-weight 250, surcharge 150 gives G = 100·2 +
// 250·2 = 700, Q = 300, L1 = 4, L2 = 0.
bool CalculGQTotal(const ElementsPI &el, double &G, double &Q, double &L1, double &L2)
{
    GardeCalcul garde;
    double g = 0, q = 0, l1 = 0, l2 = 0;
    // Each floor hands half of its span over to the beam.
    if (el.gauche.present) {
        const PlancherPI &p = el.gauche;
        g = p.charge * p.portee / 2 + p.poidsPropre * p.portee / 2;
        q = p.surcharge * p.portee / 2;
        l1 = p.portee;
    }
    if (el.droite.present) {
        const PlancherPI &p = el.droite;
        g += p.charge * p.portee / 2 + p.poidsPropre * p.portee / 2;
        q += p.surcharge * p.portee / 2;
        l2 = p.portee;
    }
    // The linear load is already a load per metre of beam.
    if (el.lineaire.present) {
        g += el.lineaire.charge;
        q += el.lineaire.surcharge;
    }
    // Checked before anything is written, so on refusal G, Q, L1 and L2 keep their former values.
    if (!garde.ok({g, q, l1, l2}))
        return false;
    G = g;
    Q = q;
    L1 = l1;
    L2 = l2;
    return true;
}

void ValoriserVariable(CalculPI &c)
{
    c.e = c.typePlancher == SansPlancher ? 0 : c.EpPlancher;
    c.HP = RetombeeParDefaut;
    c.BP = LargeurParDefaut;
    if (c.dimension == DimensionImposee::Retombee)
        c.HP = c.valeurImposee;
    else if (c.dimension == DimensionImposee::Largeur)
        c.BP = c.valeurImposee;
}

// Each line overwrites HP and BP, so the defaults or imposed value set by ValoriserVariable are
// replaced before any candidate is computed.
void ChargerLigne(CalculPI &c, const LignePoutre &ligne)
{
    c.NbFils = ligne.NbFils;
    c.HA = ligne.HA;
    c.HF = ligne.HF;
    c.HP = ligne.HP;
    c.BP = ligne.BP;
}

bool CalculLargeurTable(int type, double L, double BP, double L1, double L2, double &e, double &t, double &beff)
{
    if (!TypePlancherValide(type))
        return false;
    GardeCalcul garde;
    double epaisseur = e;
    double table = 0;
    double largeur = BP;
    // Width of the table as far as the neighbouring floors reach: half of each span.
    const double demiPortees = (L1 + L2) * 100 / 2 + BP;
    switch (type) {
    case HourdisBeton:
        table = epaisseur - 8;
        largeur = std::min({20 * L + BP, 80 + BP, demiPortees, (epaisseur - 8) * 20 + BP});
        break;
    case HourdisPolystyrene:
        table = epaisseur - 12;
        largeur = std::min({20 * L + BP, 80 + BP, demiPortees, (epaisseur - 12) * 20 + BP});
        break;
    case DallePleine:
        table = epaisseur;
        largeur = std::min({20 * L + BP, 120 + BP, demiPortees, 20 * epaisseur + BP});
        break;
    case AlveoleeSansTable:
        table = 0;
        largeur = BP;
        break;
    case AlveoleeAvecTable:
        table = 5;
        largeur = std::min({20 * L + BP, 100 + BP, demiPortees, 100 + BP});
        break;
    case SansPlancher:
        epaisseur = 0;
        table = 0;
        largeur = BP;
        break;
    }
    if (!garde.ok({epaisseur, table, largeur}))
        return false;
    // A floor thinner than its blocks leaves no table to work with the beam:
    // the T-section would be computed on a negative flange.
    if (!SectionRectangulaire(type) && table <= 0)
        return false;
    // e is in and out: it comes in as the floor thickness and leaves as 0 for SansPlancher.
    e = epaisseur;
    t = table;
    beff = largeur;
    return true;
}

namespace {

// Ultimate line load: 1.35 on the permanent loads and the self-weight of the
// beam over its full height, 1.5 on the imposed loads.
double chargeUltime(double BP, double HP, double e, double G, double Q)
{
    return poutres::CoefPermanentes * (0.25 * BP * (HP + e) + G) + poutres::CoefExploitation * Q;
}

} // namespace

bool CalculMomentUltime(double L, double BP, double HP, double e, double G, double Q, double &M)
{
    GardeCalcul garde;
    // Simply supported span: a load of 1000 over L = 5 gives M = 25 · 1000 / 8 = 3125.
    const double m = L * L * chargeUltime(BP, HP, e, G, Q) / 8;
    if (!garde.ok({m}))
        return false;
    M = m;
    return true;
}

bool CalculMomentResistantPI(int type, double beff, double BP, double t, double HP, double e, double HA, double HF,
                             double F, double &Mr)
{
    if (!TypePlancherValide(type))
        return false;
    // T-sections go to the shared poutres routine; only the two rectangular kinds use the block
    // below.
    if (!SectionRectangulaire(type))
        return poutres::CalculMomentResistant(beff, BP, t, HP, e, HA, HF, F, Mr);

    // Rectangle of width beff: depth of the compressed block with the full
    // force, lever arm taken with 95 % of it.
    GardeCalcul garde;
    const double fbu = type == SansPlancher ? FbuSansPlancher : FbuBeton;
    const double x = F / (0.8 * fbu * beff);
    // The lever arm is the full height less HA and less half of the 0.8·x block depth, divided by
    // 100.
    const double m = 0.95 * F * (HP + e - HA - 0.8 * x / 2) / 100;
    if (!garde.ok({x, m}))
        return false;
    Mr = m;
    return true;
}

bool CalculTranchantAdmissible(double HP, double e, double BP, double &Vr)
{
    GardeCalcul garde;
    const double v = (HP + e - 5) * 0.9 * BP * ContrainteCisaillement;
    if (!garde.ok({v}))
        return false;
    Vr = v;
    return true;
}

bool CalculTranchantUltime(double L, double BP, double HP, double e, double G, double Q, double &V)
{
    GardeCalcul garde;
    // Half of the ultimate line load over the span, i.e. the reaction at each support.
    const double v = chargeUltime(BP, HP, e, G, Q) * L / 2;
    if (!garde.ok({v}))
        return false;
    V = v;
    return true;
}

bool CalculCandidat(CalculPI &c)
{
    // Reset so that a line rejected early keeps no resisting or service results from the previous
    // line. e is reset because CalculLargeurTable rewrites it.
    c.momentResistantExiste = false;
    c.Mr = 0;
    c.Mser = 0;
    c.R = 0;
    c.e = c.EpPlancher;
    if (!CalculLargeurTable(c.typePlancher, c.Portee, c.BP, c.L1, c.L2, c.e, c.t, c.beff))
        return false;
    if (!CalculMomentUltime(c.Portee, c.BP, c.HP, c.e, c.G, c.Q, c.M))
        return false;
    if (!poutres::CalculEffortAcier(c.NbFils, c.F))
        return false;
    c.momentResistantExiste
        = CalculMomentResistantPI(c.typePlancher, c.beff, c.BP, c.t, c.HP, c.e, c.HA, c.HF, c.F, c.Mr);
    if (!c.momentResistantExiste)
        return false;
    if (!CalculTranchantAdmissible(c.HP, c.e, c.BP, c.Vr))
        return false;
    if (!CalculTranchantUltime(c.Portee, c.BP, c.HP, c.e, c.G, c.Q, c.V))
        return false;
    return true;
}

bool VerifierMomentService(CalculPI &c)
{
    GardeCalcul garde;
    const double hauteur = c.HP + c.e;
    // Service moment on unfactored loads plus self-weight. W = BP·h²/6; for example h 50 and BP 20
    // give W ≈ 8333.
    const double mser = c.Portee * c.Portee * (c.G + c.Q + 0.25 * c.BP * hauteur) / 8;
    const double W = hauteur * hauteur * c.BP / 6;
    const double coef = c.typePlancher == SansPlancher ? CoefServiceSansPlancher : CoefServiceAlveolee;
    const double r = coef * W;
    if (!garde.ok({mser, W, r}))
        return false;
    c.Mser = mser;
    c.R = r;
    // Mser and R are stored even when the check fails.
    return r >= mser;
}

bool CandidatAccepte(CalculPI &c)
{
    // Written as !(a > b), so equal values and NaN results both reject the line.
    if (!c.momentResistantExiste || !(c.Mr > c.M))
        return false;
    if (!(c.Vr > c.V))
        return false;
    // T-sections are accepted on moment and shear alone.
    if (!SectionRectangulaire(c.typePlancher))
        return true;
    return VerifierMomentService(c);
}

bool SectionAcier(double M, double L, double HP, double e, double &AsRive, double &lRive, double &AsCont, double &lCont)
{
    GardeCalcul garde;
    const double rive = 15 * M / ((HP + e - 4) * 0.9 * poutres::ContrainteChapeau);
    // Example with span 5: the edge bars are 5/5 + 0.3 = 1.3 long and the continuity bars 2·(1.25
    // + 0.3) = 3.1. The continuity section is twice the edge section.
    const double longRive = L / 5 + 0.3;
    const double cont = 2 * rive;
    const double longCont = 2 * (L / 4 + 0.3);
    if (!garde.ok({rive, longRive, cont, longCont}))
        return false;
    AsRive = rive;
    lRive = longRive;
    AsCont = cont;
    lCont = longCont;
    return true;
}

bool ChoixPoutre(CalculPI &c, const std::function<bool(LignePoutre &)> &ligneSuivante,
                 const std::function<void()> &entreLignes)
{
    LignePoutre ligne;
    // The first accepted line wins, so catalogue order decides the choice. The callback runs only
    // after a rejected line.
    while (ligneSuivante(ligne)) {
        ChargerLigne(c, ligne);
        if (CalculCandidat(c) && CandidatAccepte(c))
            return true;
        if (entreLignes)
            entreLignes();
    }
    return false;
}

bool ChoixPoutre(CalculPI &c, const std::vector<LignePoutre> &lignes)
{
    size_t i = 0;
    // The index is captured by reference; reaching the end of the vector ends the search with
    // false.
    return ChoixPoutre(c, [&](LignePoutre &l) {
        if (i >= lignes.size())
            return false;
        l = lignes[i++];
        return true;
    });
}

bool CalculerSommier(CalculPI &c, const std::function<bool(LignePoutre &)> &ligneSuivante,
                     const std::function<void()> &entreLignes)
{
    if (!CalculGQTotal(c.elements, c.G, c.Q, c.L1, c.L2))
        return false;
    ValoriserVariable(c);
    if (!ChoixPoutre(c, ligneSuivante, entreLignes))
        return false;
    // Uses the moment and dimensions of the accepted line, which are still in c.
    return SectionAcier(c.M, c.Portee, c.HP, c.e, c.AsRive, c.lRive, c.AsCont, c.lCont);
}

std::string EtaiementPoutre(int type, double L)
{
    if (type == SansPlancher)
        return "Poutre sans étais, hors calages d'about";
    // At or above PorteeDeuxEtais the beam gets two props instead of one.
    if (L >= PorteeDeuxEtais)
        return "Poutre  étayée au 2/5 et 3/5 de la portée";
    return "Poutre avec un étai central";
}

std::string EtaiementPlancher(int type)
{
    switch (type) {
    case HourdisBeton:
    case HourdisPolystyrene:
    case DallePleine:
        return "plancher étayé au centre de sa portée";
    case AlveoleeSansTable:
    case AlveoleeAvecTable:
        return "plancher étayé en rive de poutre";
    default:
        return {};
    }
}

std::string Designation(double BP, double HP, char separateurDecimal)
{
    // Width first, then drop; BP 20 and HP 45 read "20 x 45 (Retombée)".
    return TexteCourtDecimal(BP, separateurDecimal) + " x " + TexteCourtDecimal(HP, separateurDecimal) + " (Retombée)";
}

} // namespace tavo::sommier

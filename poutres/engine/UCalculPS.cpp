/*
 * Checks a stock beam against the building drawn above it. CalculerPoutre fills the beam's fixed
 * properties, then VerifierPoutre chains the steps, each reading what the earlier ones wrote into
 * the CalculPS record: load take-down, design actions, hat steel, table width, steel force,
 * resisting moment, then the verdict. Each step writes its outputs only after its GardeCalcul
 * accepts the computed values, so a step that returns false leaves its outputs as they were.
 */
#include "UCalculPS.h"

#include "CalculSur.h"

#include <algorithm>
#include <cmath>

namespace tavo::poutres {

const char *NomPoutre(TypePoutre poutre)
{
    switch (poutre) {
    case TypePoutre::PR2020:
        return "PR 20 x 20 SS";
    case TypePoutre::PR7515Jumelees:
        return "PR 7.5 x 15 SS";
    case TypePoutre::Aucune:
        break;
    }
    return "";
}

namespace {

// Guards every index into Planchers: only 0 to 3 pass, so PlancherAucun (−1) and out-of-range
// values are rejected.
bool plancherValide(int typePlancher)
{
    return typePlancher >= PlancherBeton12_4 && typePlancher <= PlancherPolyst15_5;
}

// Total depth e (cm) of each associated floor and the thickness t (cm) of its
// compression table as the design office counts it: e − 8 over concrete blocks,
// e − 12 over polystyrene blocks.
struct Plancher {
    double e;
    double t;
};
// Indexed by TypePlancher, so the rows must follow that enum's order.
constexpr Plancher Planchers[] = {
    {16, 16 - 8},  // Hourdis Béton 12+4
    {20, 20 - 8},  // Hourdis Béton 16+4
    {17, 17 - 12}, // Hourdis polyst. 12+5
    {20, 20 - 12}, // Hourdis polyst. 15+5
};

// Example: span 4 m, self-weight 250, permanent load 150 and imposed load 150 daN/m². G gains
// 4×150/2 + 4×250/2 = 800 daN/ml, and Q gains 4×150/2 = 300 daN/ml.
void ajouterPlancher(const PlancherPS &p, double &G, double &Q)
{
    if (!p.present)
        return;
    // Half the span of the floor bears on the beam, whatever its level.
    G += p.portee * p.charge / 2 + p.portee * p.poidsPropre / 2;
    Q += p.portee * p.surcharge / 2;
}

void ajouterMur(const MurPS &m, double &G)
{
    // Example: a 2.5 m wall adds 300 × 2.5 = 750 daN/ml to G.
    if (m.present)
        G += PoidsMur * m.hauteur;
}

} // namespace

bool StructureDessinable(const StructurePS &s, std::string &message)
{
    // The rules are tried in order and only the first broken one sets the message. When the
    // function returns true, the message is empty.
    message.clear();
    const bool plancherBas = s.plancher1.present || s.plancher2.present;
    const bool niveau2 = s.plancher3.present || s.plancher4.present;
    if ((s.mur1.present || s.murUnique.present) && !plancherBas) {
        message = "il doit y avoir obligatoirement un plancher associé à la poutre";
        return false;
    }
    if (s.murUnique.present && (s.mur1.present || s.mur2.present || niveau2)) {
        message = "Le mur unique remplace les murs 1 et 2 quand il n'y a pas de plancher "
                  "intermédiaire : il ne peut pas être combiné avec un mur 1, un mur 2 "
                  "ou un plancher du 2ème niveau";
        return false;
    }
    if ((niveau2 || s.mur2.present) && !s.mur1.present) {
        message = "Le mur porteur doit être sélectionné avant de sélectionner un plancher du 2ème niveau";
        return false;
    }
    if ((s.couverture5.present || s.couverture6.present) && !s.mur2.present && !s.murUnique.present) {
        message = "Le mur porteur doit être sélectionné avant de sélectionner la couverture";
        return false;
    }
    return true;
}

bool CaracteristiquesPoutre(TypePoutre poutre, double L, double &b, double &h, double &n, double &dp, double &k,
                            double &Vr)
{
    // Example: a 20×20 beam over 3.5 m gets n = 6 and Vr = 11000, while over 4 m it gets n = 10
    // and Vr = 15000.
    switch (poutre) {
    case TypePoutre::PR2020:
        b = 20;
        h = 20;
        // The admissible shear grows with the span band; past 3.99 m the beam
        // is made with more bottom steel, lower in the section.
        if (L > 3.99) {
            n = 10;
            dp = 7.5;
            k = 12.3;
            Vr = 15000;
        } else {
            n = 6;
            dp = 5.31;
            k = 8.3;
            if (L <= 1.89)
                Vr = 8000;
            else if (L <= 2.89)
                Vr = 9000;
            else
                Vr = 11000;
        }
        return true;
    case TypePoutre::PR7515Jumelees:
        // Both beams together: their widths add up.
        b = 15;
        h = 15;
        n = 5.31;
        dp = 3.33;
        k = 6.5;
        Vr = 6600;
        return true;
    case TypePoutre::Aucune:
        break;
    }
    return false;
}

bool CalculGQTotal(const StructurePS &s, double &G, double &Q, double &L1, double &L2)
{
    GardeCalcul garde;
    double g = 0, q = 0;
    ajouterPlancher(s.plancher1, g, q);
    ajouterPlancher(s.plancher2, g, q);
    ajouterMur(s.mur1, g);
    ajouterPlancher(s.plancher3, g, q);
    ajouterPlancher(s.plancher4, g, q);
    ajouterMur(s.mur2, g);
    ajouterPlancher(s.couverture5, g, q);
    ajouterPlancher(s.couverture6, g, q);
    ajouterMur(s.murUnique, g);
    // Only the two ground floors give L1 and L2, because they are the ones that bound the table
    // width in CalculLargeurTable.
    const double l1 = s.plancher1.present ? s.plancher1.portee : 0;
    const double l2 = s.plancher2.present ? s.plancher2.portee : 0;
    if (!garde.ok({g, q, l1, l2}))
        return false;
    G = g;
    Q = q;
    L1 = l1;
    L2 = l2;
    return true;
}

bool CalculSollicitant(double L, double b, double h, double G, double Q, double &pu, double &M, double &V)
{
    GardeCalcul garde;
    // The term 0.25·b·h is the beam's own weight term, 100 for 20×20. Example: G = 800 and Q = 300
    // give p = 1.35 × 900 + 1.5 × 300 = 1665. Over L = 4 m this gives M = 1665 × 16 / 8 = 3330 and
    // V = 3330.
    const double p = CoefPermanentes * (0.25 * b * h + G) + CoefExploitation * Q;
    const double m = p * L * L / 8;
    const double v = p * L / 2;
    if (!garde.ok({p, m, v}))
        return false;
    pu = p;
    M = m;
    V = v;
    return true;
}

bool CalculLargeurTable(int typePlancher, double L, double b, double L1, double L2, double &e, double &t, double &beff)
{
    if (!plancherValide(typePlancher))
        return false;
    GardeCalcul garde;
    const Plancher &p = Planchers[typePlancher];
    // The last bound takes e − 8 for every floor, the polystyrene ones included.
    const double largeur = std::min({20 * L + b, 80 + b, (L1 + L2) * 100 / 2 + b, (p.e - 8) * 20 + b});
    if (!garde.ok({largeur}))
        return false;
    e = p.e;
    t = p.t;
    beff = largeur;
    return true;
}

bool CalculEffortAcier(double n, double &F)
{
    GardeCalcul garde;
    // Example: n = 6 gives about 6 × 4958.13 ≈ 29749 daN.
    const double f = n * 5701.85 / 1.15;
    if (!garde.ok({f}))
        return false;
    F = f;
    return true;
}

bool CalculMomentResistant(double beff, double b, double t, double h, double e, double dp, double k, double F,
                           double &Mr)
{
    GardeCalcul garde;
    // Example: h = 20, e = 16 and dp = 5.31 give d = 30.69 cm.
    const double d = h + e - dp; // effective depth from the top of the floor
    double resultat = 0;

    // Compressed depth if the whole force finds room in the table.
    const double x = 1.03 * F / (0.8 * Fbu * beff);
    if (!garde.ok({x}))
        return false;

    if (0.8 * x <= t) {
        // Rectangular block inside the table. The lever arm is d minus half the block depth, and
        // dividing by 100 turns daN·cm into daN·m. Continuing the example: 30641 × (30.69 − 1.08)
        // / 100 ≈ 9072 daN·m.
        resultat = 1.03 * F * (d - 0.8 * x / 2) / 100;
    } else {
        // A block deeper than the whole floor leaves no resisting moment.
        if (0.8 * x > e)
            return false;
        // T-section: the overhangs of the table carry their full thickness,
        // the rib of the beam the rest.
        auto profondeurNervure = [&](double force) { return (force - (beff - b) * t * Fbu) / (0.8 * Fbu * b); };
        auto bras = [&](double force, double xn) {
            // A/B is the depth of the centroid of the compressed area (the overhangs t deep plus
            // the rib block) below the top, so the lever arm is d − A/B.
            const double A = (beff - b) * t * t / 2 + (0.8 * xn / 2) * (0.8 * xn * b);
            const double B = (beff - b) * t + 0.8 * xn * b;
            return force * (d - A / B) / 100;
        };
        const double x2 = profondeurNervure(F);
        if (0.8 * x2 > h + e + k)
            return false;
        if (0.8 * x2 <= e) {
            resultat = bras(F, x2);
        } else {
            if (0.8 * x > e + h - (k + 5))
                return false;
            // When the rib block passes below the floor, the moment is taken with 0.92 F and its
            // own rib depth instead.
            const double F2 = 0.92 * F;
            const double x3 = profondeurNervure(F2);
            if (0.8 * x3 > h + e + k)
                return false;
            resultat = bras(F2, x3);
        }
    }
    if (!garde.ok({resultat}))
        return false;
    Mr = resultat;
    return true;
}

bool SectionAcier(double M, double L, TypePoutre poutre, int typePlancher, double &AsRive, double &lRive,
                  double &AsCont, double &lCont)
{
    if (!plancherValide(typePlancher))
        return false;
    double h = 0;
    switch (poutre) {
    case TypePoutre::PR2020:
        h = 20;
        break;
    case TypePoutre::PR7515Jumelees:
        h = 15;
        break;
    case TypePoutre::Aucune:
        return false;
    }
    GardeCalcul garde;
    const double e = Planchers[typePlancher].e;
    // Example: M = 3330, h = 20 and e = 16 give 15 × 3330 / (32 × 0.9 × 4350) ≈ 0.40 cm², hence 2
    // HA 10. Over L = 4 the lengths are 1.1 m at the edge supports and 2.6 m over continuity.
    const double rive = 15 * M / ((h + e - 4) * 0.9 * ContrainteChapeau);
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

bool PoutreConvient(double Vr, double V, bool momentResistantExiste, double Mr, double M)
{
    // The inequalities are strict, so Vr equal to V, or Mr equal to M, does not suit. Example: Vr
    // 11000 > V 3330 and Mr 9072 > M 3330 suits.
    return Vr > V && momentResistantExiste && Mr > M;
}

bool VerifierPoutre(CalculPS &c)
{
    // The verdict fields are reset first, so any early return leaves the beam unsuitable and Mr at
    // 0. The order of the steps matters: L1 and L2 from the take-down feed the table width.
    c.convient = false;
    c.momentResistantExiste = false;
    c.Mr = 0;
    if (!CalculGQTotal(c.structure, c.G, c.Q, c.L1, c.L2))
        return false;
    if (!CalculSollicitant(c.Portee, c.b, c.h, c.G, c.Q, c.pu, c.M, c.V))
        return false;
    if (!SectionAcier(c.M, c.Portee, c.poutre, c.typePlancher, c.AsRive, c.lRive, c.AsCont, c.lCont))
        return false;
    if (!CalculLargeurTable(c.typePlancher, c.Portee, c.b, c.L1, c.L2, c.e, c.t, c.beff))
        return false;
    if (!CalculEffortAcier(c.n, c.F))
        return false;
    // A failing resisting moment does not stop the run. It is recorded as absent, so the verdict
    // is still computed, and false.
    c.momentResistantExiste = CalculMomentResistant(c.beff, c.b, c.t, c.h, c.e, c.dp, c.k, c.F, c.Mr);
    if (!c.momentResistantExiste)
        c.Mr = 0;
    c.convient = PoutreConvient(c.Vr, c.V, c.momentResistantExiste, c.Mr, c.M);
    return c.convient;
}

bool CalculerPoutre(CalculPS &c)
{
    c.convient = false;
    c.momentResistantExiste = false;
    c.Mr = 0;
    if (!CaracteristiquesPoutre(c.poutre, c.Portee, c.b, c.h, c.n, c.dp, c.k, c.Vr))
        return false;
    return VerifierPoutre(c);
}

std::string EtaiementPoutre(TypePoutre poutre, double L)
{
    // The props move to 2/5 and 3/5 of the span from 2.5 m for the twin beams, and from 4.5 m for
    // every other value, no beam included.
    const double limite = poutre == TypePoutre::PR7515Jumelees ? 2.5 : 4.5;
    return L >= limite ? "poutre étayée au 2/5 et 3/5 de la portée" : "poutre étayée au centre de la portée";
}

std::string EtaiementPlancherLigne1(int typePlancher)
{
    if (typePlancher == PlancherPolyst12_5)
        return " ";
    return "avec 2 entrevous surbaissés de chaque coté de la poutre,";
}

std::string EtaiementPlancherLigne2()
{
    return "le plancher hourdis sera étayé.";
}

} // namespace tavo::poutres

#pragma once
// Arithmetic of a price study ("étude de prix") of a beam-and-block floor.
//
// A floor is priced per m² from the joists laid along its ribs and the blocks
// between them: the rib spacing E (cm) is the width of the joists of one rib
// plus the block width less 4 cm, so one m² takes 100 / E metres of rib, and a
// metre of rib takes 100 / Coupe blocks. Beams and lintels are priced per metre.
// Amounts of the header are rounded to the cent with ties to even; everything
// else keeps full precision.
//
// No Qt, no database.

#include "Arrondi.h"

#include <string_view>

namespace tavo::chiffrage {

// Width of a joist, cm: the wide joists "137" and "158" are 13.5 cm, every
// other type 10 cm.
double LargeurPoutrelle(std::string_view type);

// Rib spacing E, cm: n joists of width bp per rib and a block of width Le.
double Entraxe(double n, double bp, double Le);

// Net price after a discount in percent: prix − prix × remise / 100.
double PrixNet(double prix, double remise);

// Weight per m², daN/m²: (n × Wp + We × 100 / Ce) × 100 / E. False, and the
// weight left as it was, when Ce or E is 0 (no block known).
bool PoidsM2(double n, double Wp, double We, double Ce, double E, double &poids);

// Price per m² with the net joist price Ppn and net block price Pen:
// (n × Ppn + Pen × 100 / Ce) × 100 / E; 0 when Ce or E is 0.
double PrixM2(double n, double Ppn, double Pen, double Ce, double E);

// Cost of the blocks per m²: Pen × 100 / Ce × 100 / E; 0 when Ce or E is 0.
double CoutEntrevousM2(double Pen, double Ce, double E);

// A line of stock beams or lintels: lengths × count of one type.
struct LigneLineaire {
    double longueur = 0;      // one piece, m
    double nombre = 0;        // number of pieces
    double pu = 0;            // price per metre
    double remise = 0;        // discount, %
    double poidsUnitaire = 0; // weight per metre, daN/m
    // results
    double longueurTotale = 0;
    double puHT = 0;
    double prixHT = 0;
    double poids = 0;
};
void CalculerLigneLineaire(LigneLineaire &l);

// Amounts of the header, from the goods G (sum of the line prices) and the
// transport amount as it stood before this computation.
struct MontantsDevis {
    double totalHT = 0;    // Arrondir(transport + G, 2)
    double montantTPF = 0; // Arrondir(TPF × (Arrondir(G, 2) − horsBeton) / 100, 2)
    double montantTVA = 0; // Arrondir(TVA × (totalHT + montantTPF) / 100, 2)
    double totalTTC = 0;   // totalHT + montantTVA + montantTPF
};
// The levy is charged on the goods at the cent less the cost of the blocks
// that are not concrete; the transport never enters its base, whatever its mode.
MontantsDevis CalculerMontants(double G, double transport, double horsBeton, double TPF, double TVA);

// Shapes of the surface calculator, in the order of its choice group.
enum class Forme { Rectangle = 0, Parallelogramme, Trapeze, Triangle, Cercle, DemiCercle, EnL };
constexpr int NombreFormes = 7;

// Which of the four dimensions (L1 … L4) a shape uses.
bool CoteUtilisee(Forme f, int indice /* 1 … 4 */);

// Surface of a shape, m², every dimension enlarged by the 5 cm bearing on each
// side. Rounded to the cent (ties to even) except the parallelogram.
double SurfaceForme(Forme f, double L1, double L2, double L3, double L4);

// An L shape is drawn only when its overall width exceeds the upright leg
// (L3 > L1) and its overall height the bottom leg (L4 > L2).
struct ControleEnL {
    bool largeurRefusee = false; // L3 ≤ L1
    bool hauteurRefusee = false; // L4 ≤ L2
    bool admise() const { return !largeurRefusee && !hauteurRefusee; }
};
ControleEnL ControlerEnL(double L1, double L2, double L3, double L4);

} // namespace tavo::chiffrage

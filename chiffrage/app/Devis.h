#pragma once
// The records of a price study as the quote tables hold them: the header
// (Devis), the floor spans (DPoutrel), the stock beams (DPoutre), the lintels
// (DPrelint) and the shapes of the surface calculator (TmpForme).

#include <QString>
#include <QStringList>

#include <cmath>
#include <limits>

namespace tavo::chiffrage {

// Families of blocks, in the order of the window's buttons; the value is the
// one stored in DPoutrel.FamilleEntrevous.
enum class Famille { Beton = 0, Polystyrene = 1, Autre = 2 };
// Parameter table of a family: PENTBET, PENTPOL or PENTAUT.
QString TableFamille(Famille f);

// Transport modes of the header (TranspForfait).
enum ModeTransport { TransportAucun = 0, TransportForfait = 1, TransportTonne = 2 };

// Captions of the transport modes in the mode group ("Aucun", "Forfaitaire",
// "A la tonne") and as the "Choix" field shows them ("Aucun", "Forfait",
// "A la tonne"), by mode.
QStringList LibellesModeTransport();
QStringList ChoixModeTransport();

// The entry heading every product list, and the "none" of forfait and zone.
inline QString TexteAucune()
{
    return QStringLiteral("Aucune");
}
inline QString TexteAucun()
{
    return QStringLiteral("Aucun");
}

struct EnteteDevis {
    QString NumeroDevis;
    QString Chantier;
    QString Lieu;
    QString Entreprise;
    double TonnageReel = 0;
    int TranspForfait = TransportAucun;
    QString Forfait = TexteAucun();
    QString Zone = TexteAucun();
    double PrixTonneTransp = 0;
    double TotalTransp = 0;
    double MontantTPF = 0;
    double TotalHT = 0;
    double MontantTVA = 0;
    double TotalTTC = 0;
};

struct LigneTravee {
    QString NumeroDevis;
    int NumeroLigne = 0;
    QString NomTravee;
    double Surface = 0;
    QString TypePoutrelle;
    double PuPoutrelle = 0;
    double RemisePoutrelle = 0;
    QString TypeEntrevous;
    double PuEntrevous = 0;
    double RemiseEntrevous = 0;
    int Jumelee = 0;
    int EntrevousBeton = 1;
    double PrixUnitaire = 0;
    double PrixHT = 0;
    double PoidsM2 = 0;
    double PoidsTravee = 0;
    double PrixEntrevous = 0;
    Famille FamilleEntrevous = Famille::Beton;
    // Column "S/J": "J" for paired joists, "S" for single ones.
    QString Jum() const { return Jumelee != 0 ? QStringLiteral("J") : QStringLiteral("S"); }
};

// The fields of a floor line whose change the recalculation listens to.
enum class ChampTravee {
    NomTravee,
    Surface,
    TypePoutrelle,
    PuPoutrelle,
    RemisePoutrelle,
    TypeEntrevous,
    PuEntrevous,
    RemiseEntrevous,
    Jumelee,
    EntrevousBeton,
    PrixUnitaire,
    PrixHT,
    PoidsM2,
    PoidsTravee,
    PrixEntrevous,
    FamilleEntrevous
};

// Stock beams and lintels share one layout under their own field names.
enum class Lineaire { Poutre = 0, Prelinteau = 1 };

struct LigneLineaireDevis {
    QString NumeroDevis;
    int NumeroLigne = 0;
    double Longueur = 0;
    int Nombre = 0;
    double LongueurTotale = 0;
    QString Type;
    double Pu = 0;
    double Remise = 0;
    double PuHT = 0;
    double PrixHT = 0;
    double PoidsUnitaire = 0;
    double Poids = 0;
};

// Table and field names of a beam or lintel table, in the layout's order.
struct DescriptionLineaire {
    QString table;         // DPoutre, DPrelint
    QString tableProduits; // PPOUTRE, PPRELINT
    QString longueur, nombre, longueurTotale, type, pu, remise, puHT, prixHT, poidsUnitaire, poids;
    // The twelve stored fields, NumeroDevis and NumeroLigne first.
    QStringList champs() const;
};
const DescriptionLineaire &Description(Lineaire l);

// A shape of the surface calculator; the dimensions are kept as typed.
struct FormeTravee {
    QString NumDevis;
    int NumLigne = 0;
    int NumForme = 0;
    QString Forme;
    QString L[4] = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    double Surface = 0;
};

// One summary query: totals of a line table for a quote. An empty sum is 0; an
// average over a zero quantity is not a number (shown empty).
struct Recapitulatif {
    double PRIXTOTAL = 0;
    double PRIXMOYEN = std::numeric_limits<double>::quiet_NaN();
    double POIDSTOTAL = 0;
    double POIDSMOYEN = std::numeric_limits<double>::quiet_NaN();
    double QTE = 0;
};
enum IndiceRecap { RecapPlanchers = 0, RecapPoutres = 1, RecapPrelinteaux = 2 };

} // namespace tavo::chiffrage

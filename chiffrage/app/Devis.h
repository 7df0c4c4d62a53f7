#pragma once
// The records of a price study as the quote tables hold them: the header
// (Devis), the floor spans (DPoutrel), the stock beams (DPoutre), the lintels
// (DPrelint), the shapes of the surface calculator (TmpForme) and the
// outlines of the spans laid on a plan (DContour).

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

// The four tables of a quote: the header and its three kinds of lines.
enum class TableDevis { Entete, Travees, Poutres, Prelinteaux };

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

// The outline of a span laid on a plan: the document as JSON text (points,
// bearing side, openings, acoustic build-up, props; see ContourTravee.h).
struct ContourDeTravee {
    QString NumeroDevis;
    int NumeroLigne = 0;
    QString Contour;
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

// ---- what a quote accepts, whoever types it (the window, a document)

// The kinds of numbers typed into a quote, each with its range: a surface
// above 0 and at most 100 000 m² (no floor comes near it), a length above 0
// and at most 1 000 m (a beam, a lintel, a dimension of a shape), a discount
// from 0 to 100 %, a count of beams or lintels whole from 1 to 10 000, a
// transport price per tonne from 0 to 1 000 000 €. Within these ranges every
// amount of a quote stays a finite number.
enum class GenreNombre { Surface, Longueur, Remise, Nombre, PrixTonne };
// Why a value typed for a field is refused, naming the field as the user
// knows it (a caption of the window, a place in a document): empty when the
// value is accepted.
QString RefusNombre(GenreNombre genre, double valeur, const QString &champ);

// A number typed into a field: "," or "." as the decimal separator, blanks
// around it ignored; a count is a whole number. False for anything else.
bool LireChampNombre(const QString &texte, bool entier, double &valeur);
// Why such a text is no number, naming the field by its caption.
QString TexteChampIllisible(const QString &libelle, const QString &texte, bool entier);

// Widths of the text columns of the quote tables, in characters.
enum LargeurTexte : int {
    LargeurChantier = 255, // Chantier, Lieu, Entreprise
    LargeurNomTravee = 50,
    LargeurTypePoutrelle = 10,
    LargeurDesignation = 15, // block, beam and lintel types, forfait
    LargeurZone = 10
};
// Why a text cannot be stored in a field of that width as given: empty when
// it can. `avantMajuscules` is the text as typed when the field stores it in
// capitals ("ß" becomes "SS"), so that the message says why it grew.
QString RefusTexte(const QString &texte, int largeur, const QString &champ, const QString &avantMajuscules = {});

// A product, forfait or zone chosen from its list: "Aucune" / "Aucun" head the
// lists but choose nothing, and the text must fit its column. Empty when the
// choice may be looked up in the price base; `unProduit` says what is expected
// ("une poutrelle").
QString RefusChoixProduit(const QString &valeur, int largeur, const QString &champ, const QString &unProduit);
// The refusal of a designation the price base does not hold.
QString TexteProduitInconnu(const QString &valeur, const QString &champ);

// Lines of each kind in one quote, at most, and the largest amount or weight
// of one line: their sums stay far from the largest number.
constexpr int LignesParDevisMax = 10000;
constexpr double MontantLigneMax = 1e15;
// The refusal of one line more than a quote holds, for a table of lines.
QString TexteLignesMax(TableDevis table);

} // namespace tavo::chiffrage

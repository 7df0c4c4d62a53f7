#pragma once
// Catalogue side of jfl: the five build-up families and their tables, the
// candidate, list and stock queries, and the reading of a build-up row.
//
// Every statement is built with bound parameters; the only name pasted into
// SQL is a family table taken from the fixed list below, in the catalogue's own
// spelling.

#include "UCalculJFL.h"

#include "CurseurCatalogue.h"
#include "LignesCatalogue.h"

#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <array>

namespace tavo::jfl {

enum class Famille { AvecTable = 0, SansTable, TCI, Polystyrene, Acoustique };
inline constexpr int NombreFamilles = 5;

struct DescriptionFamille {
    Famille famille;
    QString table;        // build-up table of the catalogue
    QString libelle;      // caption of the option on the screen
    QString entete;       // heading of the printed page
    QString imageSimple;  // build-up picture with single joists
    QString imageJumelee; // build-up picture with twin joists
    QString cle;          // value of the command line's --famille
};

const DescriptionFamille &Description(Famille f);
const std::array<DescriptionFamille, NombreFamilles> &Familles();

// A block and topping the candidates are restricted to (kept or imposed).
struct Restriction {
    bool active = false;
    QString entrevous;
    int epTable = 0;
};

// A build-up row as the screen reads it: the engine's fields plus the texts.
struct LigneCatalogue {
    LigneMontage ligne;
    QString entrevous;
    QString poutrelle;
    int epTable = 0; // topping read as a whole number of centimetres
};

// The candidate query: rows of the family's table for the propping and the
// joist choice, restricted to one block and topping when asked, in Num_Ordre
// order.
class RequeteMontages {
public:
    bool ouvrir(Famille famille, bool etaiement, int nbPoutrelle, const Restriction &conserver,
                const Restriction &imposer, QString *erreur);
    // Moves to the next row and reads it; false past the last row, or when
    // the row cannot be used (a number the calculation needs is empty or not a
    // number) or the database fails: erreur() then says why.
    bool suivante(LigneCatalogue &ligne);
    const QString &erreur() const { return m_erreur; }
    void fermer();
    // The statement run (for the record and the tests).
    QString texteSql() const { return m_sql; }
    QList<QVariant> valeursLiees() const { return m_valeurs; }

private:
    bool nombre(int i, double &v);

    tavo::CurseurCatalogue m_curseur;
    QString m_sql;
    QList<QVariant> m_valeurs;
    int m_etais = 0;
    int m_nbPoutrelle = 1;
    QString m_poutrelle; // designation whose engine text the last row holds
    tavo::LectureLigne m_lecture{QString()};
    QString m_erreur;
};

// The impose list of a family: "Aucun", then "block + topping" for each
// distinct pair, by block designation. False with the database error.
bool RequeteListeMontages(Famille famille, QStringList &items, QString *erreur);

// Block and topping of a list item ("Béton16 + 4"). False with a message when
// the topping is not a whole number.
bool LireItemMontage(const QString &item, QString &entrevous, int &epTable, QString *erreur);

// Length looked for in the stock: the span raised by 5 cm and rounded up to the
// next decimetre (4.00 -> 4.1, 4.56 -> 4.7, 3.95 -> 4.0).
double LongueurStock(double L);
// The same length written with a point and the shortest digits ("4.1").
QString TexteLongueurStock(double L);

// Stock check of a joist designation: a usable stock joist of that designation
// (ignoring case) whose length range holds LongueurStock(L). The designations
// in stock for a length are read once, at the first check for that length; the
// later checks of the same search look them up without a query (a search
// starts with a fresh StockPoutrelles, so it sees the stock as it is then).
class StockPoutrelles {
public:
    bool PoutrelleEnStock(double L, const QString &poutrelle, bool &enStock, QString *erreur);
    // Reads the designations in stock for the span before a walk opens its
    // candidate query: a server connection delivers the rows of one query at a
    // time, so the look-ups made during the walk must need no query. A failure
    // is kept and given by the first look-up, as when the stock was read then.
    void Prelire(double L);

private:
    bool lire(double longueur, QString *erreur);

    bool m_echecPrelu = false;
    double m_longueurPrelue = 0.0;
    QString m_erreurPrelue;

    QSqlQuery m_q;
    bool m_prepare = false;
    bool m_lu = false;
    double m_longueur = 0.0;        // length whose designations are held
    QSet<QString> m_types;          // designations in stock, case-folded
    QString m_derniere;             // last designation looked up, and its answer
    bool m_derniereEnStock = false; // (consecutive candidates often share it)
};

// Splits a block designation for display: the material word ("Béton",
// "Polystyrene", "TCI"; unchanged when none occurs) and the rest of the text.
void SeparerEntrevous(const QString &entrevous, QString &materiau, QString &reste);

} // namespace tavo::jfl

#pragma once
// The quote tables in the catalogue: reading and writing the records, the
// quote numbering, the summary queries and the lookups in the parameter tables.
//
// Every value reaches SQL as a bound parameter; a table or field name that
// comes from data (a zone column of PTRANSP) is taken only from the
// catalogue's own list of fields. Errors come back as French texts.

#include "Devis.h"
#include "PrixDevis.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace tavo::chiffrage {

// One save: every write between its creation and valider() is kept, or none.
// On SQLite the write lock is taken at the start, so that two programs
// creating a quote at the same moment wait for each other instead of failing.
// Nested inside another one it is a savepoint: its writes are dropped alone on
// failure and kept with the outer save.
class TransactionDevis {
public:
    TransactionDevis();
    ~TransactionDevis(); // drops the writes unless validated
    TransactionDevis(const TransactionDevis &) = delete;
    TransactionDevis &operator=(const TransactionDevis &) = delete;

    // False, with the database error, when the save could not start.
    bool ouverte(QString *erreur) const;
    bool valider(QString *erreur);
    void annuler();

private:
    bool m_ouverte = false;
    bool m_finie = false;
    int m_niveau = 0;
    QString m_erreur;
};

// Statements prepared once and executed many times (the totals after every
// line saved, the writes of the lines). Owned by a study, forgotten when the
// catalogue is reopened; a statement that fails is prepared again once.
class CacheRequetes {
public:
    // The executed query, or null with the error; finish() it after reading.
    QSqlQuery *executer(const QString &sql, const QVariantList &valeurs, QString *erreur);
    void oublier() { m_requetes.clear(); }

private:
    QHash<QString, QSqlQuery> m_requetes;
};

// Number of a new quote: the largest number + 1 on 8 digits; from an empty
// table (or a largest number that is not a number) the date of today as YYMMDD
// followed by 01.
QString NumeroDevisSuivant(const QDate &aujourdhui = QDate::currentDate());

// Rate of a tax of PTAXES ("TVA", "TPF"), 0 when absent.
double LireTaux(const QString &code, QString *erreur = nullptr);
// A choice list: "Aucune" then the field of every row, in table order.
QStringList RemplirListe(const QString &table, const QString &champ, QString *erreur = nullptr);
// The zones: "Aucun", then "Zone n" for every field of PTRANSP whose name
// contains "Zone", in field order ("Prix_Zone3" gives "Zone 3").
QStringList RemplirZones(QString *erreur = nullptr);
// Price of a forfait for a zone ("Zone 3" reads Prix_Zone3); 0 when the
// forfait or the zone is unknown.
bool TarifTransport(const QString &forfait, const QString &zone, double &prix, QString *erreur);

// Reading of a stored quote; lines in the order of their numbers.
bool ChargerEntete(const QString &numero, EnteteDevis &entete, bool &trouve, QString *erreur);
bool ChargerTravees(const QString &numero, QList<LigneTravee> &lignes, QString *erreur);
bool ChargerLignes(Lineaire genre, const QString &numero, QList<LigneLineaireDevis> &lignes, QString *erreur);
// Shapes of one span (numLigne ≥ 1) or of the whole quote (numLigne 0), by
// span then shape number.
bool ChargerFormes(const QString &numero, int numLigne, QList<FormeTravee> &formes, QString *erreur);
// Outlines of one span (numLigne ≥ 1) or of the whole quote (numLigne 0), by span.
bool ChargerContours(const QString &numero, int numLigne, QList<ContourDeTravee> &contours, QString *erreur);
// Writes a span's outline over the one it had (an empty document deletes it).
bool EcrireContour(const ContourDeTravee &contour, QString *erreur);

// Headers of every quote, by number.
bool ListeDevis(QList<EnteteDevis> &entetes, QString *erreur);

// Writing. A new header keeps its number when free and otherwise takes the
// next free one (entete.NumeroDevis is updated).
bool InsererEntete(EnteteDevis &entete, QString *erreur);
bool MettreAJourEntete(const EnteteDevis &entete, QString *erreur, CacheRequetes *cache = nullptr);
// ancienNumero: the line's number in the table, 0 for a new line.
bool EcrireTravee(const LigneTravee &ligne, int ancienNumero, QString *erreur, CacheRequetes *cache = nullptr);
bool EcrireLigne(Lineaire genre, const LigneLineaireDevis &ligne, int ancienNumero, QString *erreur,
                 CacheRequetes *cache = nullptr);
bool EcrireForme(const FormeTravee &forme, bool nouvelle, QString *erreur);
bool SupprimerForme(const QString &numero, int numLigne, int numForme, QString *erreur);
// Deletes every shape of a span.
bool SupprimerFormesTravee(const QString &numero, int numLigne, QString *erreur);

// Deletes the lines of the three line tables, the calculator shapes and the
// outlines of a quote (run with the deletion of its header, in the same save).
bool SupprimerLignesDevis(const QString &numero, QString *erreur);
bool SupprimerEntete(const QString &numero, QString *erreur);
// Deletes line k of a line table (DPoutrel, DPoutre, DPrelint) of a quote
// (a span with its outline).
bool SupprimerLigne(const QString &table, const QString &numero, int k, QString *erreur);
// Closes the gap left by line k: lines k + 1, k + 2 … become k, k + 1 …
// (the spans' outlines with them)
bool RenumeroterLignes(const QString &table, const QString &numero, int k, QString *erreur);
// The same for the shapes of a span (on NumForme), and for the spans' shapes
// when span k is deleted (on NumLigne).
bool RenumeroterFormes(const QString &numero, int numLigne, int k, QString *erreur);
bool RenumeroterFormesDesTravees(const QString &numero, int k, QString *erreur);
// Total surface of a span's shapes, summed in shape order.
bool TotalFormes(const QString &numero, int numLigne, double &total, QString *erreur);

// ---- a whole quote and the price base at once

// Every row of the price base a quote may need (joists, the three block
// families, beams, lintels, forfaits with their zone prices, taxes): one
// statement per table, whatever the length of the quote.
bool LireTarif(Tarif &tarif, QString *erreur);
// A stored quote: header, lines in the order of their numbers, shapes, outlines.
bool ChargerDevis(const QString &numero, Devis &devis, bool &trouve, QString *erreur);
// Stores a quote as a new one, in one save: the header under its number, or
// the next free one when another program took it meanwhile (the quote and its
// lines are renumbered), then every line, shape and outline with one
// statement per table prepared once.
bool EnregistrerNouveauDevis(Devis &devis, QString *erreur);
// Writes the header and every line of a stored quote over their rows, in one
// save (the lines keep their numbers; shapes and outlines are left as they
// are).
bool RemplacerDevis(const Devis &devis, QString *erreur);

// Reads the first row of a parameter table whose key field equals a value,
// with one prepared query per table and field (the values are read again at
// every call). An empty record when no row matches.
class LecteurProduits {
public:
    bool lire(const QString &table, const QString &champ, const QString &valeur, QSqlRecord &ligne, QString *erreur);
    void oublier() { m_requetes.clear(); }

private:
    QHash<QString, QSqlQuery> m_requetes;
};

} // namespace tavo::chiffrage

#pragma once
// Taking over the data of an existing installation: the Paradox tables of its
// data folder are read and their rows written into the catalogue "DataOutils".
//
// Every table the suite knows is looked for in the folder (NAME.DB, whatever
// the case of its letters, with its memo file NAME.MB). Each table comes
// across in one transaction: it is written whole or not at all. A catalogue
// table that already holds rows is left alone unless the user asked to
// replace it. A file that is not a readable Paradox table, or that has a field
// the catalogue table lacks, is refused and nothing of it is written; the
// other tables still come across. A row holding a value its catalogue field
// cannot take is refused with the reason, and the rest of its table comes
// across. The quote tables (the headers "Devis" and the tables of their lines)
// come across together in one transaction: with the folder's quotes, the
// catalogue's quote lines are replaced too (by the folder's lines, or emptied
// when the folder has none), and a line whose quote the folder lacks is
// refused; lines without their quotes are not taken over. The window, the
// command line and the tests drive this one object.

#include "LectureSource.h"
#include "TableParadox.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace tavo::outils {

// The tables of the suite, in the order they are taken over.
QStringList TablesSuite();

// Converts one Paradox value for its catalogue field. An empty value becomes
// null. False, with the reason in French, when the field cannot take it.
bool ConvertirValeurParadox(const ChampTable &champ, const ValeurParadox &valeur, QVariant &resultat, QString *raison);

struct RefusLigne {
    int ligne = 0; // row of the file, from 1
    QString champ;
    QString raison;
};

struct BilanTable {
    enum class Etat {
        Reprise,            // rows written (some may have been refused)
        AbsenteDuDossier,   // no file for it in the folder
        AbsenteDuCatalogue, // a file, but the catalogue has no such table
        LaisseeNonVide,     // the catalogue table holds rows and replacing was not asked
        Refusee,            // the file or its fields refused: nothing written
        ErreurBase,         // the catalogue refused: nothing written
        Interrompue,        // stopped by the user: nothing written
        NonTraitee,         // not reached after an interruption
        Videe               // no file, emptied with the quotes its lines belonged to
    };
    QString table;   // the catalogue's spelling when it has the table, else the suite's
    QString fichier; // the .DB file, empty when absent
    QString memo;    // its .MB file, empty when none
    Etat etat = Etat::AbsenteDuDossier;
    int lignesExistantes = 0; // rows the catalogue table held
    bool remplacee = false;   // those rows were replaced
    int lignesLues = 0;
    int lignesEcrites = 0;
    int lignesRefusees = 0;
    QList<RefusLigne> refus;   // the first refused rows, with their reasons
    QString message;           // why the table was refused, failed or was left alone
    QStringList champsAbsents; // fields of the file the catalogue table lacks
};

enum class EchecReprise {
    Aucun,
    Entree, // the folder, a file or a value: the user can correct it
    Base    // the catalogue could not be reached or refused
};

struct BilanReprise {
    QString dossier;
    QList<BilanTable> tables;
    QStringList autresFichiers;               // Paradox tables of the folder the suite does not know
    QString erreur;                           // what stopped the whole takeover, empty otherwise
    EchecReprise echec = EchecReprise::Aucun; // of that error
    bool interrompue = false;

    int tablesReprises() const;
    int lignesEcrites() const;
    // Exit status of the command line: 0 every table found came across whole,
    // 2 a file, a table or rows were refused or left alone, 3 the catalogue failed.
    int codeSortie() const;
};

struct OptionsReprise {
    bool remplacer = false;
    // Called every `pas` rows and at the end of each table; false stops the
    // takeover (the table in progress is not written).
    std::function<bool(const QString &table, int faites, int total)> progression;
    int pas = 1000;
    // Extra rule on the values a table may receive: a non-empty reason refuses
    // the row (for instance an empty value in a field the tools read as a number).
    std::function<QString(const QString &table, const QString &champ, const QVariant &valeur)> verifierValeur;
    // Reasons kept per table in the summary.
    int refusGardes = 50;
};

class RepriseDonnees {
public:
    // Looks for the suite's tables in the folder. False with a French message
    // when the folder cannot be read.
    bool examiner(const QString &dossier, QString *erreur);
    QString dossier() const { return m_dossier; }

    // Tables found in the folder whose catalogue table already holds rows,
    // with that number of rows, and, with the folder's quotes, the catalogue's
    // quote tables that would be replaced with them (the catalogue must be open).
    QList<QPair<QString, int>> tablesNonVides(QString *erreur) const;

    // Takes the tables over (the catalogue must be open).
    void reprendre(const OptionsReprise &options, BilanReprise &bilan);

private:
    struct Fichiers {
        QString table;
        QString db;
        QString mb;
        QStringList doublons; // other files of the same name in another case
    };
    struct Preparation;
    void reprendreTable(const Fichiers &f, const OptionsReprise &options, BilanTable &b, bool &arret);
    void reprendreDevis(const QList<const Fichiers *> &groupe, const OptionsReprise &options, QList<BilanTable> &bilans,
                        bool &arret);
    // The catalogue's table and its rows; false with the state and message set.
    static bool examinerTable(const Fichiers &f, BilanTable &b);
    // The file opened and its fields matched with the catalogue table's.
    static bool ouvrirTable(const Fichiers &f, BilanTable &b, Preparation &p);
    // Rows written inside the caller's transaction. `devis`: the quote numbers
    // a line must name; `numeros` receives the quote numbers written.
    static bool ecrireTable(Preparation &p, const OptionsReprise &options, BilanTable &b, bool &arret,
                            const QSet<QString> *devis, QSet<QString> *numeros);

    QString m_dossier;
    QList<Fichiers> m_fichiers;
    QStringList m_autres;
};

// The summary as the window and the command line show it, one line per table.
QString TexteBilan(const BilanReprise &bilan);
// "PPOUTREL (8 lignes), HOURDIAT (864 lignes)".
QString TexteTablesNonVides(const QList<QPair<QString, int>> &tables);

} // namespace tavo::outils

#pragma once
// Loading of a catalogue table from a semicolon-separated text file.
//
// Each line of the file becomes a new record of the destination table, its
// values given to the table's fields in the table's own order. A value its
// field refuses as it stands gets a second chance once cleaned (NettoyerChamp);
// a value still refused, a line with more values than the table has fields, or
// a record the table refuses stops the import there with a message naming the
// line and the field, and the lines stored before it stay stored. The file is
// stored in one transaction, so that the programs reading the table at the
// same moment (a search on another workstation) see either the rows before the
// import or all of them; the window hears of the progress every batch of lines.

#include "LectureSource.h"

#include <QList>
#include <QSqlQuery>
#include <QString>

#include <functional>

namespace tavo::outils {

struct OptionsImport {
    int lignesParLot = 5000;
    // Called after each batch of lines, with the lines handled so far and the
    // lines of the file; returning false stops the import there (the lines
    // handled are stored).
    std::function<bool(int faites, int total)> progression;
    // Stores through Qt's query, one statement per line, even when SQLite's
    // own interface or a server's bulk sending is at hand (the slower path of
    // the builds without them).
    bool parRequeteQt = false;
};

enum class EchecImport {
    Aucun,
    Entree, // the file or the destination given: the user can correct it
    Base    // the catalogue refused or could not be reached
};

// What an import did, read by the window, the command line and the tests.
struct BilanImport {
    QString table;          // the catalogue's spelling of the destination
    QString source;         // the file, as given
    bool sourceLue = false; // the file was read: its encoding and lines are known
    Codage codage = Codage::Utf8;
    int lignesFichier = 0;
    int lignesEnregistrees = 0; // records stored (and committed)
    bool enteteIgnoree = false; // first line naming the table's fields, skipped
    bool interrompu = false;    // stopped by the user between two batches of lines
    EchecImport echec = EchecImport::Aucun;
    QString erreur;      // French message, empty when the import went through
    int ligneErreur = 0; // line of the file (from 1), 0 when none
    QString champErreur; // field named by the message, when there is one
};

// One sentence telling what was stored ("864 lignes enregistrées dans la table « HOURDIAT » …").
QString ResumeBilan(const BilanImport &bilan);

class ImportTable {
public:
    // Table name from the destination text: only its file-name part counts
    // ("D:\Data\HOURDIAT.DB" names HOURDIAT).
    static QString NomTableDestination(const QString &destination);

    // Finds the destination among the catalogue's own tables and reads its
    // fields. False with a French message when it is not a table of the
    // catalogue (nothing is written then) or when the catalogue is not open.
    bool ouvrirTable(const QString &destination, QString *erreur, EchecImport *echec = nullptr);
    // Reads and decodes the source file. False with a French message.
    bool ouvrirSource(const QString &chemin, QString *erreur);
    // Stores the lines of the source into the table.
    void importer(const OptionsImport &options, BilanImport &bilan);
    void fermer();

    QString table() const { return m_table; }
    const QList<ChampTable> &champs() const { return m_champs; }
    const TexteSource &source() const { return m_source; }

private:
    bool estEntete(const QList<QStringView> &valeurs) const;

    QString m_table;
    QList<ChampTable> m_champs;
    QList<bool> m_nombreRequis; // fields the calculations read as numbers: never left empty
    QString m_sql;
    QString m_envoi; // the same rows sent in bulk to a server
    QString m_cheminSource;
    TexteSource m_source;
    bool m_sourceOuverte = false;
};

// One import as the import window and the command line both run it: the
// table opened (said through the message seam, "La Table est Ouverte"), then
// the file, then its lines stored. A refused table or file is said through
// the message seam; a fault met while storing the lines is only kept in
// `bilan` (the caller says it once its own progress display is done).
// `debut` is called once the file is open, just before its lines are stored.
// Returns false when nothing could be read (the table or the file refused).
bool ImporterFichier(const QString &source, const QString &destination, const OptionsImport &options,
                     BilanImport &bilan, const std::function<void()> &debut = {});

} // namespace tavo::outils

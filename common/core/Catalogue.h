#pragma once
// The catalogue database "DataOutils" and the program's one connection to it.
//
// Each program that reads the catalogue owns one connection, named after the
// alias and reopened each time its main window is shown. The alias is looked up
// in the database engine configuration (moteur.ini): its driver PARADOX keeps
// every table of the alias in one SQLite file, "catalogue.sqlite", in the
// alias's folder PATH. When the configuration file does not exist yet, the
// first program that connects creates the embedded default catalogue (every
// table of the suite, filled with the demonstration catalogue) and the alias;
// an existing configuration is the user's and is never rewritten here. A
// catalogue whose file or folder is protected in writing is opened read-only.
//
// Tables and fields are addressed without regard to case. Every statement is
// built with bound parameters; a table or field name coming from outside is
// first checked against the catalogue's own lists.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

struct sqlite3;

namespace tavo {

class Catalogue {
public:
    // Closes the connection when open, then opens it again. True on success;
    // on failure derniereErreur() tells why, in French, and the first query of
    // the tool reports it (callers may ignore the result).
    static bool ConnecterCatalogue();
    static void Deconnecter();
    static bool estConnecte();
    static QSqlDatabase base();
    static QString derniereErreur();
    // File of the catalogue currently open (empty when none).
    static QString fichier();
    // The catalogue open is shared read-only (its file or folder cannot be
    // written): it was opened read-only and every writer must say so.
    static bool lectureSeule();
    // The alias names a database on a PostgreSQL server (several workstations).
    static bool serveur();

    // The schema version these programs read and write. The catalogue records
    // its own (table TavoVersion): a server is brought up to date by
    // scripts/preparer-serveur.sh (which installs the same version), the
    // embedded catalogue by the programs themselves.
    static int VersionSchema() { return 2; }
    // The version of the catalogue open: 1 for a catalogue made before the
    // suite recorded one, -1 for tables the suite did not make (never
    // checked) or no catalogue open.
    static int versionCatalogue();
    // Empty when these programs may write into the catalogue open; otherwise
    // the French message that refuses every writing (both versions and what
    // to do): a statement that writes outside a save, or the end of a save
    // (validerEcriture, the save undone). Reading stays possible.
    static QString MessageVersion();

    // The transaction of a save that writes and must not meet another one
    // half-way (quote numbering reads the largest number, then writes the
    // next): the embedded catalogue's write lock is taken at once, a busy
    // catalogue being tried again a few times; on the server the suite's
    // write lock is held to the end of the transaction, so that two
    // workstations take turns. False with the cause in *erreur.
    static bool debuterEcriture(QString *erreur);
    static bool validerEcriture(QString *erreur);
    static void annulerEcriture();
    // The message a program that writes gives when the catalogue is read-only.
    static QString MessageLectureSeule();

    // Prepares a query on the open catalogue; false with the database error (or
    // the connection error) in *erreur.
    static bool preparer(QSqlQuery &q, const QString &sql, QString *erreur);
    // The statement as the open catalogue runs it (on a server, names in the
    // server's spelling), after the checks every query makes first: a lost
    // server is opened again, a closed catalogue is said in *erreur. For a
    // reading that does not go through a QSqlQuery (CurseurCatalogue).
    static bool instructionPrete(const QString &sql, QString &instruction, QString *erreur);
    // The SQLite connection behind the embedded catalogue, for a long reading
    // or writing through SQLite's own interface (a search's walk, the import
    // of a long file): only when Qt's driver runs on the very SQLite library
    // this program is built with. Null otherwise (a server, a closed
    // catalogue, another library): then go through a QSqlQuery.
    static sqlite3 *connexionSqlite();
    // A server connection of its own that the server ended or that a bounded
    // wait cut (false for an embedded catalogue).
    static bool connexionPerdue(const QSqlDatabase &db);
    // Whether a driver's handle is a server connection of libpq (a PGconn*).
    static bool estConnexionServeur(const QVariant &poignee);
    // Executes a prepared query; false with the database error in *erreur.
    static bool executer(QSqlQuery &q, QString *erreur);

    // Tables of the catalogue (the suite's bookkeeping table excluded).
    static QStringList tables();
    // The catalogue's own spelling of a table name given in any case, or empty
    // when the catalogue has no such table. Use it before naming a table in SQL.
    static QString tableVerifiee(const QString &nom);
    // The table's own spelling of a field name, or empty.
    static QString champVerifie(const QString &table, const QString &champ);
    // Fields of a table in their order, the server's hidden ordering column left out.
    static QStringList champs(const QString &table);
    // Declared type of each field ("DOUBLE", "SMALLINT", "VARCHAR(15)", …), in
    // table order; empty with a message when the table is unknown.
    static QList<QPair<QString, QString>> typesChamps(const QString &table, QString *erreur);
    // The column in which rows keep the order they were written: SQLite's own
    // "rowid"; on a server, a hidden column of the same name that every table
    // of the suite receives. In a table keyed by an integer, it is that key on
    // both (the rows' key order). Queries that walk a table in its order say
    // "ORDER BY rowid".
    static QString ColonneOrdre() { return QStringLiteral("rowid"); }
    // What an INSERT adds for rangInsere() to give the new row's place in the
    // table's order (empty on SQLite), and that place once executed.
    static QString RetourRang();
    static qint64 rangInsere(QSqlQuery &q);
    // A statement of a schema script in the dialect of the database.
    static QString adapterInstruction(const QString &sql, const QSqlDatabase &db);
    // Double-quoted SQL identifier (for names already checked).
    static QString identifiant(const QString &nom);

    // Creates a catalogue file holding every table of the suite with its
    // demonstration rows. False with a message; nothing is left half-written.
    static bool creerCatalogueDemo(const QString &fichier, QString *erreur);
    // Adds to an open database the tables of the suite it does not have yet
    // (only for catalogues created by the suite itself).
    static bool completerSchema(QSqlDatabase &db, QString *erreur);

    // A connection of its own, named `nomConnexion`, on the database another
    // alias of the engine configuration names (either driver), for a program
    // that works on two catalogues at once (the copy of a catalogue onto a
    // server). Nothing is created nor completed there, except what the
    // connection above would also do: the embedded default catalogue is
    // rebuilt in its own folder when missing. `ecriture`: a folder alias whose
    // file does not exist yet receives an empty catalogue file (a copy's
    // destination); otherwise the file is opened read-only. `description`
    // names the database for messages. The caller removes the connection.
    enum class OuvertureAlias { Ouverte, AliasRefuse, BaseRefusee };
    static OuvertureAlias OuvrirAlias(const QString &alias, const QString &nomConnexion, bool ecriture,
                                      QString *description, QString *erreur);
    // Creates on such a database a table of the suite as its schema unit
    // declares it (types and indexes in the database's dialect), without the
    // demonstration rows. `nom` receives the table's spelling. False with a
    // message; false with an empty message when no unit declares the table.
    static bool creerTableSuite(QSqlDatabase &db, const QString &table, QString *nom, QString *erreur);
    // Makes a database that held no table of its own a catalogue of the suite
    // (its bookkeeping of the schema units whose tables are there), so that the
    // programs complete it with the units it lacks at their next connection.
    // `transactionPropre`: false when the caller's transaction holds the whole
    // work (a copy that must never look complete half-way).
    static bool marquerCatalogueSuite(QSqlDatabase &db, QString *erreur, bool transactionPropre = true);
    // The tables of a database of its own, without the suite's bookkeeping table.
    static QStringList tablesDe(const QSqlDatabase &db);

    // Name of the catalogue file inside an alias folder.
    static QString NomFichier() { return QStringLiteral("catalogue.sqlite"); }
    // Folder of the embedded default catalogue.
    static QString DossierParDefaut();

    // Password of the catalogue tables registered with the session after each
    // connection (never shown nor logged).
    static bool motDePasseEnregistre();
    // The password registered with the session (empty when none), for the
    // readers of an installation's protected tables; never shown nor logged.
    static QString motDePasseTables();
};

// What a database error means for the user.
enum class CauseBase {
    Autre,
    Occupee,      // locked by another program beyond the waiting time
    LectureSeule, // the file or its folder cannot be written
    PasUneBase,   // the file is not a database
    Endommagee,   // the database is damaged
    Inaccessible, // cannot be opened: missing, unreadable, a folder
    Contrainte,   // a record the table refuses (duplicate key, required field)
    DisquePlein,
    Injoignable, // the database server does not answer (stopped, network, access refused)
    Disque,      // a read or write error of the disk
    Droit        // the server refuses the operation to this user (permission denied)
};
// The cause of an error, from the database's own code (SQLite's numbers, the
// extended ones included) or, failing that, its text.
CauseBase CauseErreurBase(int codeNatif, const QString &texte);
// One translation of the database's causes into French sentences that say
// what happened and what to do; for a cause it does not know, the database's
// own text. `texte` is the database's text (a duplicate key names its field).
QString TexteCauseBase(int codeNatif, const QString &texte);
// Message for a database error, as shown to the user.
QString TexteErreurBase(const QSqlError &e);
CauseBase CauseErreurBase(const QSqlError &e);
// The same for a statement that failed, naming what it knows of it: the
// table it writes, the field and value a server refused (too long, required,
// duplicate key). The driver's own words follow as a detail ("Détail : …").
QString TexteErreurRequete(const QSqlQuery &q);

// A bounded wait on a server: while it lives, a statement (or the reading of
// its rows) on that connection that gets no answer within the alias's
// statement time ("STATEMENT TIMEOUT=" of moteur.ini, 60 s by default, and a
// little more) is cut, as if the server had stopped: the program gets the
// error at once instead of waiting for ever on a frozen server, and the next
// message names the server ("Le serveur … ne répond pas"). Nothing for an
// embedded catalogue.
class AttenteBornee {
public:
    explicit AttenteBornee(const QSqlDatabase &db);
    ~AttenteBornee();
    AttenteBornee(const AttenteBornee &) = delete;
    AttenteBornee &operator=(const AttenteBornee &) = delete;
    // Starts the wait again (a long walk: once per row).
    void relancer();
    // Puts the wait aside while the program works between two answers of
    // the server (relancer() starts it again).
    void suspendre();

private:
    int m_socket = -1;
    int m_millisecondes = 0;
    quint64 m_jeton = 0;
    QString m_serveur;
    int m_secondes = 0;
};
// The message for the last statement cut by a bounded wait ("Le serveur …
// ne répond pas …"), empty when none was cut since.
QString TexteServeurGele();

// Reading of the parameter tables: the first row whose field equals the value
// (the table and field are checked, the value is bound). An empty record when
// no row matches. False with a message on a database error or an unknown table.
bool LireLigneParametre(const QString &table, const QString &champ, const QString &valeur, QSqlRecord &ligne,
                        QString *erreur);
// A number of a row: 0 when the row is empty, the field missing, null or not a number.
double NombreDe(const QSqlRecord &ligne, const QString &champ);
QString TexteDe(const QSqlRecord &ligne, const QString &champ);

// The nine parameter tables, in their usual spelling.
QStringList TablesParametres();

} // namespace tavo

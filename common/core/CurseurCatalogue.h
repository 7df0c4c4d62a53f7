#pragma once
// A query of the catalogue read once, forward, row by row: the walk of a
// search over thousands of build-up rows.
//
// On the embedded catalogue the rows are read straight from SQLite, on the
// catalogue's own connection (same file, same transaction state, same wait
// for a busy file). Qt's driver would first turn every field of every row into
// a QVariant, and that conversion cost more than the search itself. On a
// server the rows come one at a time with their numbers in binary, on the
// catalogue's own connection too, instead of texts the driver turns back into
// numbers; a column of a type only the driver reads (numeric, single-precision)
// makes the cursor a forward-only query of the catalogue layer. While the rows
// come, the connection is the cursor's: the walk makes no other query, and the
// rows left are dropped when the cursor closes.
//
// Either way a field reads as Qt's driver gives it (valeur()), so the callers'
// readings and their messages on a bad value do not depend on the path; reel()
// is the cheap reading of the usual case, a real number stored as one.

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3_stmt;
struct pg_result;
struct pg_conn;

namespace tavo {

class AttenteBornee;

class CurseurCatalogue {
public:
    CurseurCatalogue() = default;
    ~CurseurCatalogue();
    CurseurCatalogue(const CurseurCatalogue &) = delete;
    CurseurCatalogue &operator=(const CurseurCatalogue &) = delete;
    // A search starting afresh replaces its cursor: the reading it held ends.
    CurseurCatalogue(CurseurCatalogue &&autre) noexcept;
    CurseurCatalogue &operator=(CurseurCatalogue &&autre) noexcept;

    // Prepares `sql` on the open catalogue and runs it with `valeurs` bound in
    // order (whole numbers, real numbers, texts, empty values). False with the
    // database or connection error in *erreur.
    bool ouvrir(const QString &sql, const QList<QVariant> &valeurs, QString *erreur);
    // Moves to the next row. False past the last row, and on a database error,
    // which erreur() then gives (the cursor is closed either way).
    bool suivante();
    const QString &erreur() const { return m_erreur; }
    // Ends the reading (the statement is given back to the database).
    void fermer();

    // A field of the current row, as Qt's driver gives it: whole numbers as
    // qlonglong, real numbers as double, texts as QString, empty fields as an
    // empty QString value.
    QVariant valeur(int i) const;
    // The field when it holds a finite real number stored as such; false for
    // anything else (read it with valeur() to say what is wrong).
    bool reel(int i, double &v) const;
    // The field as a text (valeur(i).toString()).
    QString texte(int i) const;

    // Whether the rows are read without the driver: straight from SQLite, or
    // from the server's binary answer (false for a column type only the
    // driver reads, and where the suite was built without the SQLite reading).
    bool lectureDirecte() const { return m_stmt != nullptr || m_connexion != nullptr; }
    // Whether this build reads the embedded catalogue that way.
    static bool lectureDirecteCompilee();

private:
    QSqlQuery m_q;
    sqlite3_stmt *m_stmt = nullptr;
    pg_conn *m_connexion = nullptr;    // the server sending the rows, one by one
    pg_result *m_resultat = nullptr;   // the current row, in binary
    bool m_premiereEnAttente = false;  // the first row, received at the opening
    std::vector<unsigned int> m_types; // the columns' types
    QString m_erreur;
    std::unique_ptr<AttenteBornee> m_attente; // a server's answers, each waited on within the alias's bound
};

} // namespace tavo
